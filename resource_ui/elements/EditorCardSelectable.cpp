/*
 * Lets single arrow-key targets of a selectable be replaced and reports when it becomes
 * highlighted. Each SelectOn method takes a rebuilt copy of the current navigation, changes one
 * target and sets the whole back, so targets set by earlier calls survive. Highlighting is
 * reported from the state transition, while hovering goes straight to the graphic and leaves the
 * state alone.
 */
#include "resource_ui/elements/EditorCardSelectable.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/graphics/Graphic.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(EditorCardSelectable) {
  engine::RegisterClass<EditorCardSelectable>("Quorvanta.UI.ResourceUI.EditorCardSelectable",
                                              kSystemModule, registry)
      .Base<engine::Selectable>();
}

engine::Navigation EditorCardSelectable::CloneNavigation() const {
  engine::Navigation current = navigation();
  // Starts from a new Navigation, so anything not assigned here has its default value instead of
  // the current one.
  engine::Navigation clone;
  clone.mode = engine::Navigation::Mode::Explicit;
  clone.wrapAround = false;
  clone.selectOnUp = current.selectOnUp;
  clone.selectOnDown = current.selectOnDown;
  clone.selectOnLeft = current.selectOnLeft;
  clone.selectOnRight = current.selectOnRight;
  return clone;
}

void EditorCardSelectable::SelectOnUp(engine::Selectable* target) {
  engine::Navigation next = CloneNavigation();
  next.selectOnUp = target;
  navigation(next);
}

void EditorCardSelectable::SelectOnDown(engine::Selectable* target) {
  engine::Navigation next = CloneNavigation();
  next.selectOnDown = target;
  navigation(next);
}

void EditorCardSelectable::SelectOnLeft(engine::Selectable* target) {
  engine::Navigation next = CloneNavigation();
  next.selectOnLeft = target;
  navigation(next);
}

void EditorCardSelectable::SelectOnRight(engine::Selectable* target) {
  engine::Navigation next = CloneNavigation();
  next.selectOnRight = target;
  navigation(next);
}

void EditorCardSelectable::OnPointerEnter(engine::PointerEventData& eventData) {
  (void)eventData;
  // The base handler is deliberately not called, as this override replaces its state change.
  // Without a target graphic nothing happens.
  if (engine::Graphic* graphic = targetGraphic())
    graphic->CrossFadeColor(colors().highlightedColor, colors().fadeDuration, true, true);
}

void EditorCardSelectable::DoStateTransition(SelectionState state, bool instant) {
  // The base goes first, so listeners of onSelected run after its transition.
  engine::Selectable::DoStateTransition(state, instant);
  if (state == SelectionState::Highlighted) onSelected.Invoke();
}

}  // namespace Quorvanta::UI::ResourceUI
