#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace Quorvanta::UI::ResourceUI {

// The edit-mode selection frame of an element view. Shown only while authoring; card
// views use it to move between cards with the arrow keys, and `onSelected` tells them
// one became highlighted.
class EditorCardSelectable : public engine::Selectable {
 public:
  EditorCardSelectable() = default;
  EditorCardSelectable(const EditorCardSelectable& other)
      : engine::Selectable(other), onSelected(other.onSelected) {}
  QV_CLONEABLE(EditorCardSelectable)

  // Raised when the frame enters the highlighted state.
  engine::EngineEvent<> onSelected;

  // Explicit navigation, no wrap-around, with the current four targets.
  engine::Navigation CloneNavigation() const;
  // Each replaces one target and leaves the other three; the navigation becomes explicit.
  void SelectOnUp(engine::Selectable* target);
  void SelectOnDown(engine::Selectable* target);
  void SelectOnLeft(engine::Selectable* target);
  void SelectOnRight(engine::Selectable* target);

  // Hovering only tints the frame: neither the state changes nor `onSelected` is raised.
  void OnPointerEnter(engine::PointerEventData& eventData) override;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace Quorvanta::UI::ResourceUI
