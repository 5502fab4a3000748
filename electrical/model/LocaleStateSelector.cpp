/*
 * Forwards a state's entry and exit signals to the selector's two engine events. Attaching keeps a
 * weak handle to the state actually watched, and detaching works from that handle, so editing
 * locale or state in between does not misdirect the removal. The delegates capture this, which is
 * why a copy starts detached, a move registers again from the new address and the destructor
 * detaches.
 */
#include "electrical/model/LocaleStateSelector.h"

#include "electrical/model/Locale.h"
#include "electrical/model/State.h"

namespace Quorvanta::Electrical {

LocaleStateSelector::LocaleStateSelector(const LocaleStateSelector& other)
    : locale(other.locale),
      state(other.state),
      onEnterState(other.onEnterState),
      onExitState(other.onExitState) {}

LocaleStateSelector& LocaleStateSelector::operator=(const LocaleStateSelector& other) {
  if (this != &other) {
    DetachListeners();
    locale = other.locale;
    state = other.state;
    onEnterState = other.onEnterState;
    onExitState = other.onExitState;
  }
  return *this;
}

LocaleStateSelector::LocaleStateSelector(LocaleStateSelector&& other) noexcept
    : locale(other.locale),
      state(other.state),
      onEnterState(std::move(other.onEnterState)),
      onExitState(std::move(other.onExitState)) {
  // Must be read before DetachListeners, which resets localeState and would make this false every
  // time.
  const bool watching = !other.localeState.expired();
  other.DetachListeners();
  if (watching) AttachListeners();
}

LocaleStateSelector& LocaleStateSelector::operator=(LocaleStateSelector&& other) noexcept {
  if (this != &other) {
    DetachListeners();
    const bool watching = !other.localeState.expired();
    // The source detaches before its events are moved out, so no signal can reach it through
    // delegates that still point there.
    other.DetachListeners();
    locale = other.locale;
    state = other.state;
    onEnterState = std::move(other.onEnterState);
    onExitState = std::move(other.onExitState);
    if (watching) AttachListeners();
  }
  return *this;
}

LocaleStateSelector::~LocaleStateSelector() {
  DetachListeners();
}

void LocaleStateSelector::SetLocale(const std::shared_ptr<Locale>& loc) {
  if (!localeState.expired()) DetachListeners();
  locale = loc;
  AttachListeners();
}

void LocaleStateSelector::AttachListeners() {
  const std::shared_ptr<Locale> node = locale.lock();
  if (!node) return;
  const std::shared_ptr<State> watched = node->GetState(state);
  localeState = watched;
  entryListener = engine::Delegate<>([this] { onEnterState.Invoke(); });
  exitListener = engine::Delegate<>([this] { onExitState.Invoke(); });
  if (watched) {
    watched->OnEnterState.Add(entryListener);
    watched->OnExitState.Add(exitListener);
  }
}

void LocaleStateSelector::DetachListeners() {
  // When the state is already gone its signals went with it, and only the handle is left to reset.
  const std::shared_ptr<State> watched = localeState.lock();
  if (watched && !entryListener.empty() && !exitListener.empty()) {
    watched->OnEnterState.Remove(entryListener);
    watched->OnExitState.Remove(exitListener);
  }
  localeState.reset();
}

}  // namespace Quorvanta::Electrical
