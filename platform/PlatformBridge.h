#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/net/HttpHeaders.h"
#include "engine/serial/FieldJson.h"
#include "platform/User.h"

namespace Quorvanta::WebPlatform {

// The generic client of the platform's REST service: the service root, the session and
// language headers, cache busting for single-record reads, and replies parsed into
// records. Outcomes arrive in the web callback order: on success the reply is applied,
// then onError("") and onProgress(1, true); on failure onError(text), then
// onProgress(1, true). The one automatic retry of the full request layer is not here.
class PlatformBridge {
 public:
  // The roots, absolute and without a trailing slash; `isProduction` picks one.
  static std::string& productionEndpointRoot();
  static std::string& stagingEndpointRoot();
  static bool& isProduction();
  static const std::string& endpointRoot();

  // GET of root + endpoint with cache busting; the reply is written over `object`
  // (fields the reply lacks keep their values; a reply that does not read changes
  // nothing and is reported as the error).
  template <class T>
  static void GetOverwrite(std::string_view endpoint, std::shared_ptr<T> object,
                           engine::Delegate<float, bool> onProgress,
                           engine::Delegate<std::string> onError) {
    SendGet(
        AppendRandom(endpoint),
        [object](const std::string& text, std::string& error) {
          return object && engine::FieldJson::FromJsonOverwrite(text, *object, {}, &error);
        },
        std::move(onProgress), std::move(onError));
  }
  // GET of root + endpoint; the reply, a JSON array, is read as a collection.
  template <class T>
  static void List(std::string_view endpoint,
                   engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                   engine::Delegate<float, bool> onProgress,
                   engine::Delegate<std::string> onError) {
    SendGet(
        std::string(endpoint),
        [onFinished](const std::string& text, std::string& error) {
          auto collection = std::make_shared<DatumCollection<T>>();
          if (!engine::FieldJson::FromJsonOverwrite("{\"Data\":" + text + "}", *collection, {},
                                                    &error)) {
            return false;
          }
          onFinished(collection);
          return true;
        },
        std::move(onProgress), std::move(onError));
  }

  // The endpoint followed by "?" (or "&" when it has a query), "random=" and a new GUID.
  static std::string AppendRandom(std::string_view endpoint);
  // "X-Session-Token" when the user has a token, then "X-Accept-Language".
  static engine::HttpHeaders ExtraHeaders();
  // Percent-encodes every byte outside the unreserved URI characters, so that a value
  // put into a path or query stays one value.
  static std::string EscapeDataString(std::string_view value);

 private:
  using ReplyHandler = std::function<bool(const std::string& text, std::string& error)>;
  static void SendGet(std::string endpoint, ReplyHandler onReply,
                      engine::Delegate<float, bool> onProgress,
                      engine::Delegate<std::string> onError);
};

}  // namespace Quorvanta::WebPlatform
