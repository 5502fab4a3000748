/*
 * Holds an on/off value, keeps it consistent with an optional group and fades a graphic to match.
 * Clicks and submits go through InternalToggle to Set, where the group may overrule the change.
 * The toggle is registered with its group only while enabled.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/core/RefRemap.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

namespace {
constexpr float kFadeDuration = 0.1f;
}

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      toggleTransition(other.toggleTransition),
      onValueChanged(other.onValueChanged),
      isOn_(other.isOn_),
      group_(other.group_),
      graphic_(other.graphic_) {}

void Toggle::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(group_);
  remap(graphic_);
  remap(onValueChanged);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    // An enabled toggle that is on wins over those already on in the group.
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
  }
  PlayEffect(true);
}

// Once unregistered, the toggle keeps its value but no longer counts for the group.
void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::group(ToggleGroup* value) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = value;
  // A disabled toggle only stores the group; OnEnable registers it later.
  if (value && isActiveAndEnabled()) {
    value->RegisterToggle(this);
    if (isOn_) value->NotifyToggleOn(this);
  }
  PlayEffect(true);
}

void Toggle::graphic(Graphic* value) {
  graphic_ = value;
  PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  const bool before = isOn_;
  // Stored before the group is asked: AnyTogglesOn must see the new value, and the others can
  // switch off only because this one is already on.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // Switching off the last one on is undone here; the value then equals `before`, so no event is
    // raised.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (sendCallback && isOn_ != before) onValueChanged.Invoke(isOn_);
}

// Only user input is checked for interactability; code can set isOn regardless.
void Toggle::InternalToggle() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  isOn(!isOn_);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic_.get()) {
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : kFadeDuration, true);
  }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
  InternalToggle();
}

}  // namespace engine
