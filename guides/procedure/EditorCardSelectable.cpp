/*
 * Extends the engine's selectable so that entering the highlighted state also raises an event,
 * after the base class has run its own transition.
 */
#include "guides/procedure/EditorCardSelectable.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(EditorCardSelectable) {
  engine::RegisterClass<EditorCardSelectable>("Quorvanta.UI.ResourceUI.EditorCardSelectable",
                                              kSystemModule, registry)
      .Base<engine::Selectable>();
}

void EditorCardSelectable::DoStateTransition(SelectionState state, bool instant) {
  engine::Selectable::DoStateTransition(state, instant);
  // Instant transitions raise it too, since `instant` is not looked at.
  if (state == SelectionState::Highlighted) onSelected.Invoke();
}

}  // namespace Quorvanta::UI::ResourceUI
