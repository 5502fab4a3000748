/*
 * Shows or hides a canvas group by comparing the learning resource's level mode with a configured
 * one. Awake finds the group and each enable applies the test, so a resource that changes while
 * the object stays enabled takes effect at the next enable or direct call of DisableObject.
 */
#include "ui/localization/LevelModeDisableObject.h"

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Globalization {

QV_REGISTER_TYPES(LevelModeDisableObject) {
  engine::RegisterClass<LevelModeDisableObject>("Quorvanta.Globalization.LevelModeDisableObject",
                                                kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("levelModeToDisable", &LevelModeDisableObject::levelModeToDisable)
      .Field("canvasGroup", &LevelModeDisableObject::canvasGroup);
}

void LevelModeDisableObject::Awake() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void LevelModeDisableObject::OnEnable() {
  DisableObject(ActivityContext::currentLearningResource());
}

void LevelModeDisableObject::DisableObject(
    const std::shared_ptr<WebPlatform::LearningResource>& resource) {
  engine::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  const bool hidden = resource != nullptr && resource->level_mode_enum() == levelModeToDisable;
  // Both outcomes write all three settings, so a group hidden earlier is fully restored. The scene
  // object itself stays active.
  group->alpha(hidden ? 0.0f : 1.0f);
  group->interactable(!hidden);
  group->blocksRaycasts(!hidden);
}

void LevelModeDisableObject::RemapRefs(const engine::RefRemap& remap) {
  remap(canvasGroup);
}

}  // namespace Quorvanta::Globalization
