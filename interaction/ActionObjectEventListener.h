#pragma once

#include <string>

#include "engine/core/Delegate.h"

namespace Quorvanta::InteractionSystem {

class Interaction;

// Turns a named application event into a state change of an interaction; listens in
// every state except the one it leads to.
struct ActionObjectEventListener {
  std::string eventListenedFor;
  std::string stateToTransitionTo;
  // The subscribed callback; empty while not listening.
  engine::Delegate<> listener;

  void EnableListener(Interaction* interaction);
  void DisableListener();
};

}  // namespace Quorvanta::InteractionSystem
