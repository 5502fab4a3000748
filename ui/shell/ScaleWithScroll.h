#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

// An item of a scroll view drawn at 110 % on the view's centre line, shrinking to 90 % at
// 200 units from it.
class ScaleWithScroll : public engine::Behaviour {
 public:
  QV_CLONEABLE(ScaleWithScroll)

  static constexpr float kRange = 200.0f;

  engine::Ref<engine::ScrollRect> scrollRect;

  // Rescales the item from its distance to the viewport's centre line.
  void Rescale();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listening_ = false;
};

}  // namespace Quorvanta::UI
