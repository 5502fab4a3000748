/*
 * Enforces that at most one registered toggle is on by switching the others through their own
 * setters. Those setters call back into AnyTogglesOn and allowSwitchOff, so the toggle that stays
 * on must be on before the rest are turned off.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include "engine/ui/UIState.h"
#include "engine/ui/controls/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (toggle) detail::AddOnce(toggles_, toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  detail::RemoveFrom(toggles_, toggle);
}

// Returns a separate list, so handlers that register or unregister toggles do not disturb a loop
// over it.
std::vector<Toggle*> ToggleGroup::toggles() const {
  return detail::LiveEntries(toggles_);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* t : toggles()) {
    if (t == toggle) continue;
    if (sendCallback) {
      t->isOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles()) {
    if (t->isOn()) return true;
  }
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles()) {
    if (t->isOn()) on.push_back(t);
  }
  return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  const std::vector<Toggle*> on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  // Lifted for the loop, since Toggle::Set would otherwise turn the last one straight back on.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) {
    if (sendCallback) {
      t->isOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> all = toggles();
  if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) {
    all.front()->isOn(true);
    NotifyToggleOn(all.front());
  }
  // Read again, as the step above may have turned one on. With A, B and C on, only A stays.
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    for (size_t i = 1; i < on.size(); ++i)
      on[i]->isOn(false);
  }
}

}  // namespace engine
