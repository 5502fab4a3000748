#include "platform/LearningResource.h"

#include "core/ActivityController.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(LearningResource) {
  const char* module = kSystemModule;
  engine::RegisterClass<Datum>("Quorvanta.WebPlatform.Datum", module, registry);
  engine::RegisterClass<WebPlatformDatum>("Quorvanta.WebPlatform.WebPlatformDatum", module,
                                          registry)
      .Base<Datum>()
      .Field("id", &WebPlatformDatum::id)
      .Field("created_at", &WebPlatformDatum::created_at)
      .Field("updated_at", &WebPlatformDatum::updated_at);
  engine::RegisterClass<ActivityItem>("Quorvanta.WebPlatform.ActivityItem", module, registry)
      .Base<WebPlatformDatum>()
      .Field("name", &ActivityItem::name)
      .Field("description", &ActivityItem::description)
      .Field("screenshot", &ActivityItem::screenshot);
  engine::RegisterEnum<LevelMode>("Quorvanta.WebPlatform.LevelMode", module, registry)
      .Value("training", LevelMode::training)
      .Value("challenge", LevelMode::challenge)
      .Value("assessment", LevelMode::assessment)
      .Value("none", LevelMode::none);
  engine::RegisterClass<LearningResource>("Quorvanta.WebPlatform.LearningResource", module,
                                          registry)
      .Base<ActivityItem>()
      .Field("learning_resource_version_id", &LearningResource::learning_resource_version_id)
      .Field("meta_data", &LearningResource::meta_data)
      .Field("level_mode", &LearningResource::level_mode)
      .Field("version", &LearningResource::version)
      .Field("scene_id", &LearningResource::scene_id)
      .Field("resource_data_ids", &LearningResource::resource_data_ids)
      .Field("loaded", &LearningResource::loaded);
}

void ActivityItem::Launch(UI::DialogLoading* /*loadingDialog*/) {}

LevelMode LearningResource::level_mode_enum() const {
  if (level_mode == "training") return LevelMode::training;
  if (level_mode == "challenge") return LevelMode::challenge;
  if (level_mode == "assessment") return LevelMode::assessment;
  return LevelMode::none;
}

void LearningResource::Launch(UI::DialogLoading* /*loadingDialog*/) {
  std::shared_ptr<LearningResource> self = weak_from_this().lock();
  if (self && ActivityController::currentLearningResource() != self) {
    ActivityController::currentLearningResource() = self;
  }
  // The launch content is present when the launch of the activity context set it; the
  // scenario loader that reads it joins here.
  if (meta_data.empty()) {
    engine::Log::WarningFormat("Learning resource {0} has no launch content yet", id);
    return;
  }
  engine::Log::InfoFormat("Launching learning resource {0}", id);
}

}  // namespace Quorvanta::WebPlatform
