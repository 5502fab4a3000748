/*
 * Registers App and its nested SceneID for reflection by field name; App's entry lists only scenes
 * and leaves the inherited fields to its ActivityItem base.
 */
#include "platform/App.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(App) {
  engine::RegisterStruct<App::SceneID>("Quorvanta.WebPlatform.App+SceneID", kSystemModule, registry)
      .Field("id", &App::SceneID::id)
      .Field("name", &App::SceneID::name);
  engine::RegisterClass<App>("Quorvanta.WebPlatform.App", kSystemModule, registry)
      .Base<ActivityItem>()
      .Field("scenes", &App::scenes);
}

}  // namespace Quorvanta::WebPlatform
