#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

// A themed toggle: the themed graphics of `stylableObjects` fade to `onColor` or
// `offColor` with its state; a non-interactable toggle shows half transparent in its off
// colours while keeping its state.
class StyledToggle : public engine::Behaviour {
 public:
  QV_CLONEABLE(StyledToggle)

  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  StyleColor offColor{"Grey"};
  StyleColor onColor{"Primary 1"};
  std::vector<engine::Ref<engine::SceneObject>> stylableObjects;

  void Toggle(bool isOn);
  bool interactable() const;
  void interactable(bool value);

  void Awake() override;
  void OnEnable() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI
