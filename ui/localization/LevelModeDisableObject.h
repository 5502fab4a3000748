#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "platform/LearningResource.h"

namespace Quorvanta::Globalization {

// Hides its object's UI in one level mode (challenge by default).
class LevelModeDisableObject : public engine::Behaviour {
 public:
  QV_CLONEABLE(LevelModeDisableObject)

  WebPlatform::LevelMode levelModeToDisable = WebPlatform::LevelMode::challenge;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // Hidden (alpha 0, not interactable, not blocking) when the resource's level mode is
  // the one to disable; shown otherwise, also without a resource.
  void DisableObject(const std::shared_ptr<WebPlatform::LearningResource>& resource);

  void Awake() override;
  void OnEnable() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::Globalization
