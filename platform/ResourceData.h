#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "platform/WebPlatformDatum.h"

namespace Quorvanta::WebPlatform {

// A caller waiting for the text of a resource data document.
struct ResourceDataCallback {
  ResourceDataCallback(engine::Delegate<std::string> finished,
                       engine::Delegate<float, bool> progress, engine::Delegate<std::string> error)
      : onFinished(std::move(finished)),
        onProgress(std::move(progress)),
        onError(std::move(error)) {}

  engine::Delegate<std::string> onFinished;
  engine::Delegate<float, bool> onProgress;
  engine::Delegate<std::string> onError;
};

// A typed JSON document stored on the platform for a scene or a learning resource.
class ResourceData : public WebPlatformDatum {
 public:
  ResourceData() = default;
  // A new document of the current app, authored by the logged-in user.
  ResourceData(std::string resourceType, std::string jsonText);

  // The documents of `documents` whose resource_type is `type`, in list order.
  static std::vector<std::shared_ptr<ResourceData>> OfType(
      const std::vector<std::shared_ptr<ResourceData>>& documents, const std::string& type);

  std::string entity_id;
  std::string app_id;
  std::string name;
  std::string resource_type;
  bool is_override = false;
  std::string json_text;
  std::string json_url;
  std::string author;
  std::string language;
  std::string region;
  int32_t version = 1;
  // Run-time state, never part of the JSON form: the callers waiting for `json_text` and
  // whether it has been fetched.
  std::vector<ResourceDataCallback> callbacks;
  bool jsonDataReceived = false;

  // Forgets the fetched text: `json_text` and `json_url` empty, no waiting callers, not
  // received.
  void Reset();
};

}  // namespace Quorvanta::WebPlatform
