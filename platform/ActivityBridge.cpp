/*
 * Builds the record paths and the version query for the request templates of ActivityBridge,
 * reading a version number held per world.
 */
#include "platform/ActivityBridge.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::WebPlatform {

namespace {
struct Version {
  int32_t value = ActivityBridge::kDefaultAppVersion;
};
engine::PerWorld<Version> version;
}  // namespace

int32_t& ActivityBridge::productAppVersion() {
  return version->value;
}

std::string ActivityBridge::Versioned(const std::string& path) {
  // At version 5, "/app/x" becomes "/app/x?version=5" and "/app/x?a=1" becomes
  // "/app/x?a=1&version=5".
  if (productAppVersion() == -1) return path;
  return path + (path.find('?') == std::string::npos ? "?version=" : "&version=") +
         std::to_string(productAppVersion());
}

std::string ActivityBridge::DocumentPath(const ResourceData* document) {
  // A null document still gives a path, with both ids left empty.
  if (document == nullptr) return "/app//resource_data/";
  return "/app/" + E(document->app_id) + "/resource_data/" + E(document->id);
}

std::string ActivityBridge::ScenePath(const Scene* scene) {
  if (scene == nullptr) return "/app//scene/";
  return "/app/" + E(scene->app_id) + "/scene/" + E(scene->id);
}

}  // namespace Quorvanta::WebPlatform
