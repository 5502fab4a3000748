#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Quorvanta::UI::ResourceUI {

class UIView;

// The one drag of an authored UI element by its edit handle: which view is dragged, what a
// move to a sibling index does, and what runs when the drag has ended and its picture has
// returned (0.2 s after Hide).
class DraggingWindowElement : public SingletonComponent<DraggingWindowElement> {
 public:
  QV_CLONEABLE(DraggingWindowElement)

  static constexpr float kReturnSeconds = 0.2f;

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

 private:
  engine::Routine ReturnThenHide(engine::Delegate<> hideCallback);

  engine::Ref<UIView> dragged_;
  engine::Delegate<int> moveToCallback_;
  engine::Delegate<> hideCallback_;
  engine::Ref<engine::CanvasGroup> contentCanvasGroup_;
  engine::Vector2 picture_;
};

}  // namespace Quorvanta::UI::ResourceUI
