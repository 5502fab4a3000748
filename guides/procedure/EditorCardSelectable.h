#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace Quorvanta::UI::ResourceUI {

// The edit-mode selection frame of an element view. Shown only while authoring; card
// views use it to move between cards, and `onSelected` tells them one became highlighted.
class EditorCardSelectable : public engine::Selectable {
 public:
  EditorCardSelectable() = default;
  EditorCardSelectable(const EditorCardSelectable& other)
      : engine::Selectable(other), onSelected(other.onSelected) {}
  QV_CLONEABLE(EditorCardSelectable)

  // Raised when the frame enters the highlighted state.
  engine::EngineEvent<> onSelected;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace Quorvanta::UI::ResourceUI
