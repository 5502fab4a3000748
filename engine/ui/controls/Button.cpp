/*
 * Sends left clicks and submits through one check in Press; a submit also shows the pressed state,
 * which a routine later takes back.
 */
#include "engine/ui/controls/Button.h"

#include "engine/core/RefRemap.h"

namespace engine {

void Button::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(onClick);
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  Press();
  // Asked again because an onClick listener may have disabled the button.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  DoStateTransition(SelectionState::Pressed, false);
  StartRoutine(FinishSubmit(colors().fadeDuration));
}

Routine Button::FinishSubmit(float duration) {
  co_await Wait::SecondsRealtime(duration);
  // The state is read after the wait, so the button settles into whatever applies by then.
  DoStateTransition(currentSelectionState(), false);
}

}  // namespace engine
