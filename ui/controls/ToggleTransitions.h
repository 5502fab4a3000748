#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

inline constexpr float kToggleTransitionSeconds = 0.5f;

// Turns an image about z with its own toggle: on to the z of `offRotation`, off to the z
// of `onRotation`.
class ToggleRotation : public engine::Behaviour {
 public:
  QV_CLONEABLE(ToggleRotation)

  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Transform> toggleImage;
  engine::Vector3 offRotation;
  engine::Vector3 onRotation;

  void Toggle(bool isOn);
  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

// Moves its rectangle: on to `startAnchor`, off to `endAnchor`.
class ToggleAnchor : public engine::Behaviour {
 public:
  QV_CLONEABLE(ToggleAnchor)

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vector2 startAnchor;
  engine::Vector2 endAnchor;

  void Toggle(bool isOn);
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

// Moves its rectangle's left edge: on to `startLeft`, off to `endLeft`.
class ToggleLeft : public engine::Behaviour {
 public:
  QV_CLONEABLE(ToggleLeft)

  engine::Ref<engine::RectTransform> rectTransform;
  float startLeft = 0.0f;
  float endLeft = 0.0f;

  void Toggle(bool isOn);
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

}  // namespace Quorvanta::UI
