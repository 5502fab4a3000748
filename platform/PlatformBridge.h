#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpHeaders.h"
#include "engine/serial/FieldJson.h"
#include "platform/Bridge.h"
#include "platform/User.h"

namespace Quorvanta::WebPlatform {

// The generic client of the platform's REST service: the service root, the session and
// language headers, cache busting for single-record reads, JSON bodies for writes, and
// replies parsed into records. Every request goes through Bridge, so it has the one
// retry and the web callback order. A reply that does not read as the record delivers
// nothing and ends as onError(<why>) in place of the empty success text.
class PlatformBridge {
 public:
  // The roots, absolute and without a trailing slash; `isProduction` picks one. They
  // start from the platform settings.
  static std::string& productionEndpointRoot();
  static std::string& stagingEndpointRoot();
  static bool& isProduction();
  static const std::string& endpointRoot();

  // GET with cache busting, parsed as a new T.
  template <class T>
  static void Get(std::string_view endpoint, engine::Delegate<std::shared_ptr<T>> onFinished,
                  ProgressCallback onProgress, ErrorCallback onError) {
    SendRead(AppendRandom(endpoint), NewRecord<T>(std::move(onFinished)), std::move(onProgress),
             std::move(onError));
  }
  // GET with cache busting, written over `object`: fields the reply lacks keep their values.
  template <class T>
  static void GetOverwrite(std::string_view endpoint, std::shared_ptr<T> object,
                           ProgressCallback onProgress, ErrorCallback onError) {
    SendRead(AppendRandom(endpoint), OverRecord<T>(std::move(object)), std::move(onProgress),
             std::move(onError));
  }
  // GET; the reply, a JSON array, is read as a new collection.
  template <class T>
  static void List(std::string_view endpoint,
                   engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                   ProgressCallback onProgress, ErrorCallback onError) {
    SendRead(
        std::string(endpoint),
        [onFinished](const std::string& text, std::string& error) {
          auto collection = std::make_shared<DatumCollection<T>>();
          if (!ReadList<T>(text, *collection, error)) return false;
          onFinished(collection);
          return true;
        },
        std::move(onProgress), std::move(onError));
  }
  // GET; the reply replaces the entries of `data`.
  template <class T>
  static void ListOverwrite(std::string_view endpoint, std::shared_ptr<DatumCollection<T>> data,
                            ProgressCallback onProgress, ErrorCallback onError) {
    SendRead(
        std::string(endpoint),
        [data](const std::string& text, std::string& error) {
          return data && ReadList<T>(text, *data, error);
        },
        std::move(onProgress), std::move(onError));
  }
  // POST of the record's JSON; the reply parsed as a new T.
  template <class T>
  static void Create(std::string_view endpoint, const std::shared_ptr<T>& data,
                     engine::Delegate<std::shared_ptr<T>> onFinished, ProgressCallback onProgress,
                     ErrorCallback onError) {
    SendWrite(engine::HttpMethod::Post, endpoint, Body(data), NewRecord<T>(std::move(onFinished)),
              std::move(onProgress), std::move(onError));
  }
  // POST of the record's JSON; the reply written over it.
  template <class T>
  static void CreateOverwrite(std::string_view endpoint, const std::shared_ptr<T>& data,
                              ProgressCallback onProgress, ErrorCallback onError) {
    SendWrite(engine::HttpMethod::Post, endpoint, Body(data), OverRecord<T>(data),
              std::move(onProgress), std::move(onError));
  }
  // PUT of the record's JSON; the reply parsed as a new T only when onFinished is given.
  template <class T>
  static void Update(std::string_view endpoint, const std::shared_ptr<T>& data,
                     engine::Delegate<std::shared_ptr<T>> onFinished, ProgressCallback onProgress,
                     ErrorCallback onError) {
    ReplyHandler reply;
    if (onFinished) reply = NewRecord<T>(std::move(onFinished));
    SendWrite(engine::HttpMethod::Put, endpoint, Body(data), std::move(reply),
              std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void UpdateOverwrite(std::string_view endpoint, const std::shared_ptr<T>& data,
                              ProgressCallback onProgress, ErrorCallback onError) {
    SendWrite(engine::HttpMethod::Put, endpoint, Body(data), OverRecord<T>(data),
              std::move(onProgress), std::move(onError));
  }
  static void Delete(std::string_view endpoint, ProgressCallback onProgress, ErrorCallback onError);
  // POST of the form; the reply text passed on unchanged.
  static void Form(std::string_view endpoint, engine::HttpForm form,
                   engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                   ErrorCallback onError);

  // The endpoint followed by "?" (or "&" when it has a query), "random=" and a new GUID.
  static std::string AppendRandom(std::string_view endpoint);
  // "X-Session-Token" when the user has a token, then "X-Accept-Language".
  static engine::HttpHeaders ExtraHeaders();
  // Percent-encodes every byte outside the unreserved URI characters, so that a value
  // put into a path or query stays one value.
  static std::string EscapeDataString(std::string_view value);
  // The absolute URL of root + endpoint: scheme and host in lower case, the scheme's
  // default port dropped, path and query kept.
  static std::string NormalizeUrl(std::string_view url);

 private:
  // Applies a successful reply; false (with the reason) when it does not read.
  using ReplyHandler = std::function<bool(const std::string& text, std::string& error)>;

  template <class T>
  static ReplyHandler NewRecord(engine::Delegate<std::shared_ptr<T>> onFinished) {
    return [onFinished](const std::string& text, std::string& error) {
      auto record = std::make_shared<T>();
      if (!engine::FieldJson::FromJsonOverwrite(text, *record, {}, &error)) return false;
      onFinished(record);
      return true;
    };
  }
  template <class T>
  static ReplyHandler OverRecord(std::shared_ptr<T> object) {
    return [object](const std::string& text, std::string& error) {
      if (!object) return true;
      return engine::FieldJson::FromJsonOverwrite(text, *object, {}, &error);
    };
  }
  template <class T>
  static std::vector<std::uint8_t> Body(const std::shared_ptr<T>& data) {
    const std::string json = data ? engine::FieldJson::ToJson(*data) : std::string("null");
    return std::vector<std::uint8_t>(json.begin(), json.end());
  }
  // Reads a JSON array into fresh entries; all or nothing.
  template <class T>
  static bool ReadList(const std::string& text, DatumCollection<T>& into, std::string& error) {
    std::vector<std::string> elements;
    if (!SplitArray(text, elements, error)) return false;
    std::vector<std::shared_ptr<T>> data;
    data.reserve(elements.size());
    for (const std::string& element : elements) {
      if (element == "null") {
        data.push_back(nullptr);
        continue;
      }
      auto record = std::make_shared<T>();
      if (!engine::FieldJson::FromJsonOverwrite(element, *record, {}, &error)) return false;
      data.push_back(std::move(record));
    }
    into.Data = std::move(data);
    return true;
  }
  // The texts of the elements of a JSON array.
  static bool SplitArray(const std::string& text, std::vector<std::string>& elements,
                         std::string& error);

  static void SendRead(std::string endpoint, ReplyHandler onReply, ProgressCallback onProgress,
                       ErrorCallback onError);
  static void SendWrite(engine::HttpMethod method, std::string_view endpoint,
                        std::vector<std::uint8_t> body, ReplyHandler onReply,
                        ProgressCallback onProgress, ErrorCallback onError);
};

}  // namespace Quorvanta::WebPlatform
