#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/controls/Button.h"

namespace engine {
class Button;
class CanvasGroup;
class Object;
class RectTransform;
class ScrollRect;
class Slider;
}  // namespace engine

namespace Quorvanta::UI {
class ScrollRectToTarget;
}

namespace Quorvanta::UI::ResourceUI {

class ProcedureGuideWindowView;

// The scrolled, zoomable area the author's card tree is drawn in: a masked viewport with a
// scroll view whose content is the tree, and the zoom slider at its lower right. The tree's
// content object is moved into the viewport when the frame is made.
class ProcedureGuideTreeFrame {
 public:
  // The slider's place on the viewport and its range.
  static constexpr float kSliderWidth = 10.0f;
  static constexpr float kSliderHeight = 120.0f;
  static constexpr float kSliderRight = 25.0f;
  static constexpr float kSliderBottom = 20.0f;
  static constexpr float kLeastZoom = 0.1f;
  static constexpr float kMenuWidth = 30.0f;
  static constexpr float kMenuHeight = 20.0f;

  // Makes the viewport beside the content (under the content's parent) once; `owner`
  // holds the slider's listener.
  void Ensure(engine::RectTransform* content, const engine::Object* owner);
  bool made() const { return viewport_ != nullptr; }
  // Shows the frame and takes clicks, or hides it; the content stays active either way.
  void Show(bool shown);
  // Follows the window: its scroll directions, the content's size and scale, the slider's
  // lower end and the viewport's size, which the window's zoom reads.
  void Follow(ProcedureGuideWindowView& window);
  // Scrolls so that the drawn card's box comes into sight.
  void ScrollTo(engine::RectTransform* box);

  engine::Slider* zoomSlider() const { return slider_.get(); }
  // The window's edit handle at the viewport's top left: it lists the guide window's menu.
  engine::Button* windowMenuButton() const { return menu_.get(); }
  engine::ScrollRect* scrollRect() const { return scroll_.get(); }
  engine::RectTransform* viewport() const { return viewport_.get(); }

 private:
  void OnZoom(float value);
  static void ShowWindowMenu();

  engine::Ref<engine::RectTransform> viewport_;
  engine::Ref<engine::RectTransform> content_;
  engine::Ref<engine::CanvasGroup> group_;
  engine::Ref<engine::ScrollRect> scroll_;
  engine::Ref<engine::Slider> slider_;
  engine::Ref<engine::Button> menu_;
  engine::Ref<ScrollRectToTarget> scroller_;
  // The slider's own writes (its lower end) are not zooms.
  bool syncing_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
