#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

// Scrolls its scroll view so that a target child comes into view, 5 units clear of the
// edge it stuck out of.
class ScrollRectToTarget : public engine::Behaviour {
 public:
  QV_CLONEABLE(ScrollRectToTarget)

  static constexpr float kScrollSeconds = 0.3f;

  engine::Ref<engine::ScrollRect> scrollRect;
  int32_t scrollTween = -1;

  // Only while active: next frame, tweens the content so that the target shows; `add`
  // is extra room on the vertical axis.
  void ScrollTo(engine::RectTransform* target, float delay, float add = 0.0f);

  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Routine ScrollRoutine(engine::Ref<engine::RectTransform> target, float delay, float add);
};

}  // namespace Quorvanta::UI
