#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

// A back-to-top button: shown once its scroll view is scrolled below 0.7, hidden again
// above 0.8; a click scrolls back to the top.
class ScrollToTop : public engine::Behaviour {
 public:
  QV_CLONEABLE(ScrollToTop)

  static constexpr float kShowBelow = 0.7f;
  static constexpr float kHideAbove = 0.8f;
  static constexpr float kSeconds = 0.5f;

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Button> button;
  bool shown = false;

  // Slides the button in (y 20, alpha 1) or out (y -60, alpha 0).
  void IsActive(bool active);
  void OnScrolled(engine::Vector2 position);
  void ScrollUp();

  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::CanvasGroup* Group();
  int32_t moveTween_ = -1, fadeTween_ = -1, scrollTween_ = -1;
};

}  // namespace Quorvanta::UI
