#pragma once

#include <memory>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Delegate.h"
#include "engine/core/EngineEvent.h"

namespace Quorvanta::Electrical {

class Locale;
class State;

// Binds one state of a live node to a pair of events. After a rebuild of the model the
// owner calls SetLocale again with the new node. The events are engine events: scenes
// bind calls to them.
class LocaleStateSelector {
 public:
  LocaleStateSelector() = default;
  // A copy watches the same node and state but holds no listeners until SetLocale.
  LocaleStateSelector(const LocaleStateSelector& other);
  LocaleStateSelector& operator=(const LocaleStateSelector& other);
  // A move keeps the events' listeners (the scene's bound calls among them) and watches
  // the same state from the new place.
  LocaleStateSelector(LocaleStateSelector&& other) noexcept;
  LocaleStateSelector& operator=(LocaleStateSelector&& other) noexcept;
  ~LocaleStateSelector();

  std::weak_ptr<Locale> locale;
  StateName state = StateName::normal;
  // Scene bindings (stored calls) and code listeners; a copy keeps the stored calls.
  engine::EngineEvent<> onEnterState;
  engine::EngineEvent<> onExitState;

  // Detaches from the state watched so far, then watches `loc`'s state.
  void SetLocale(const std::shared_ptr<Locale>& loc);
  // Registers the listeners on the node's state (nothing when it lacks the state).
  void AttachListeners();
  void DetachListeners();

 private:
  std::weak_ptr<State> localeState;
  engine::Delegate<> entryListener;
  engine::Delegate<> exitListener;
};

}  // namespace Quorvanta::Electrical
