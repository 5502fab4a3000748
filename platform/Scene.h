#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "platform/ResourceData.h"
#include "platform/WebPlatformDatum.h"

namespace Quorvanta::WebPlatform {

// A scene of the platform: its JSON description or the bundle it is packed in, and its
// documents.
class Scene : public WebPlatformDatum, public std::enable_shared_from_this<Scene> {
 public:
  // The loader object of a scene is named this prefix followed by the scene's id.
  static constexpr const char* kLoaderObjectPrefix = "SceneLoader: ";
  static constexpr const char* kNoSceneFile = "Could not find scene file.";

  Scene() = default;
  Scene(std::string nameValue, std::string appId, std::string authorValue)
      : app_id(std::move(appId)), author(std::move(authorValue)), name(std::move(nameValue)) {}

  std::string app_id;
  std::string assetbundle_url;
  std::string author;
  std::string name;
  std::string package_url;
  // The scene's name inside its bundle; empty: the scene is read from `scene_json`.
  std::string engine_scene_url;
  bool processed = false;
  std::string scene_json;
  std::string scene_version_id;
  std::string bundling_status;
  std::string scene_asset_version_id;
  std::string comment;
  int32_t appversion = 0;
  std::vector<std::string> resource_data_ids;
  std::vector<std::shared_ptr<ResourceData>> resource_data;
  std::string scene_asset_id;

  // Every document whose resource_type is `type`, in list order.
  std::vector<std::shared_ptr<ResourceData>> GetResourceDataOfType(const std::string& type) const;
  // The storage bucket root, "/" and the scene bundle folder of the running platform.
  std::string getPlatform() const;
  // Starts the scenario loader for this scene: a new object "SceneLoader: <id>" with a
  // loader whose load gets this scene and onProgress. A scene with neither a JSON
  // description nor a bundled scene gives onError("Could not find scene file.") and
  // nothing else. `Additive` changes nothing.
  void loadScene(bool Additive, engine::Delegate<float, bool> onProgress,
                 engine::Delegate<std::string> onError);
};

}  // namespace Quorvanta::WebPlatform
