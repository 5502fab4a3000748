#pragma once

#include <cstdint>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::ResourceUI {

class UIView;

// The one drag of an authored UI element by its edit handle: a picture of the element read
// from the screen follows the pointer above the whole UI while the element fades out; a
// move to a sibling index runs the drag's callback; at the end the picture returns (0.2 s),
// the hide callback runs, and the picture fades out and is cleared.
class DraggingWindowElement : public SingletonComponent<DraggingWindowElement> {
 public:
  QV_CLONEABLE(DraggingWindowElement)

  static constexpr float kReturnSeconds = 0.2f;
  static constexpr float kFadeInSeconds = 0.3f;
  static constexpr float kFadeOutDelay = 0.2f;
  static constexpr float kFadeOutSeconds = 0.2f;
  static constexpr int32_t kSortingOrder = 300;
  static constexpr const char* kBackgroundRoute = "Background";

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  // The image that shows the picture of the dragged element.
  engine::Ref<engine::Image> background;
  int32_t alphaTween = -1;
  int32_t moveTween = -1;

  // The drag picture of the scene, made on first use.
  static DraggingWindowElement* Ensure();

  // Starts a drag of `dragged`; null ends the drag state only.
  void Show(UIView* dragged, engine::Delegate<int> moveToCallback, engine::Delegate<> hideCallback,
            engine::CanvasGroup* contentCanvasGroup);
  // Where the picture is drawn: the pointer, 10 units to the left.
  void Drag(engine::Vector2 position);
  // Runs the drag's move-to callback with the sibling index; nothing without one.
  void MoveTo(int index);
  // Ends the drag: its hide callback runs once the picture has returned.
  void Hide();

  UIView* draggedView() const { return dragged_.get(); }
  engine::Vector2 picturePosition() const { return picture_; }
  // The picture's alpha (its fader's).
  float pictureAlpha() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;

 private:
  // At the end of the frame: reads the dragged element from the screen into the picture
  // (unless the picture still holds one) and fades it in while the element fades out.
  engine::Routine TakePicture();
  void SetPicture(const engine::Vector2& at);

  engine::Ref<UIView> dragged_;
  engine::Delegate<int> moveToCallback_;
  engine::Delegate<> hideCallback_;
  engine::Ref<engine::CanvasGroup> contentCanvasGroup_;
  engine::Vector2 picture_;
};

}  // namespace Quorvanta::UI::ResourceUI
