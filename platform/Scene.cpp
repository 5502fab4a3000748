/*
 * Describes a platform scene to the type registry and starts its loading. loadScene checks that
 * there is something to load, secures shared ownership of the scene and passes it to
 * ScenarioStages. The other methods are lookups: documents by type, and the bundle location for
 * the running platform.
 */
#include "platform/Scene.h"

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "platform/PlatformSettings.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(Scene) {
  engine::RegisterClass<Scene>("Quorvanta.WebPlatform.Scene", kSystemModule, registry)
      .Base<WebPlatformDatum>()
      .Field("app_id", &Scene::app_id)
      .Field("assetbundle_url", &Scene::assetbundle_url)
      .Field("author", &Scene::author)
      .Field("name", &Scene::name)
      .Field("package_url", &Scene::package_url)
      .Field("engine_scene_url", &Scene::engine_scene_url)
      .Field("processed", &Scene::processed)
      .Field("scene_json", &Scene::scene_json)
      .Field("scene_version_id", &Scene::scene_version_id)
      .Field("bundling_status", &Scene::bundling_status)
      .Field("scene_asset_version_id", &Scene::scene_asset_version_id)
      .Field("comment", &Scene::comment)
      .Field("appversion", &Scene::appversion)
      .Field("resource_data_ids", &Scene::resource_data_ids)
      .Field("resource_data", &Scene::resource_data)
      .Field("scene_asset_id", &Scene::scene_asset_id);
}

std::vector<std::shared_ptr<ResourceData>> Scene::GetResourceDataOfType(
    const std::string& type) const {
  return ResourceData::OfType(resource_data, type);
}

std::string Scene::getPlatform() const {
  std::string prefix;
  // The three desktop systems share one folder. The result ends in an underscore and is a prefix,
  // not a complete address: on Linux it is the bucket root followed by
  // "/scenebundle/StandAlone/StandAlone_".
  switch (engine::Application::platform()) {
    case engine::PlatformKind::Linux:
    case engine::PlatformKind::Windows:
    case engine::PlatformKind::MacOS:
      prefix = "scenebundle/StandAlone/StandAlone_";
      break;
    case engine::PlatformKind::IOS:
      prefix = "scenebundle/IOS/IOS_";
      break;
    case engine::PlatformKind::Android:
      prefix = "scenebundle/Android/Android_";
      break;
    case engine::PlatformKind::WebGL:
      prefix = "scenebundle/WebGL/WebGL_";
      break;
  }
  return PlatformSettings::current().storage_bucket_root + "/" + prefix;
}

void Scene::loadScene(bool /*Additive*/, engine::Delegate<float, bool> onProgress,
                      engine::Delegate<std::string> onError) {
  // Either source is enough; only a scene with both empty is refused, and then no loader is
  // started.
  if (scene_json.empty() && engine_scene_url.empty()) {
    onError(kNoSceneFile);
    return;
  }
  // The loader needs shared ownership. A scene that no shared_ptr owns, such as one on the stack,
  // yields null here and is copied instead; the loader then works on the copy and does not see
  // later changes to the original's own fields, though both share the same resource_data
  // documents.
  std::shared_ptr<Scene> self = weak_from_this().lock();
  if (!self) self = std::make_shared<Scene>(*this);
  // The loader object is named kLoaderObjectPrefix followed by the scene id.
  ScenarioStages::Load(std::move(self), std::move(onProgress));
}

}  // namespace Quorvanta::WebPlatform
