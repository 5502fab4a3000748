/*
 * Moves an interaction to a chosen state when a named event is raised, using the stored delegate
 * both as the subscription and as the sign that one exists.
 */
#include "interaction/ActionObjectEventListener.h"

#include "core/EventController.h"
#include "interaction/Interaction.h"

namespace Quorvanta::InteractionSystem {

void ActionObjectEventListener::EnableListener(Interaction* interaction) {
  if (!listener.empty() || interaction == nullptr) return;
  // Copied now, so later changes to stateToTransitionTo do not affect this subscription.
  const std::string state = stateToTransitionTo;
  // Bound to the interaction: it ends with it.
  listener = engine::Delegate<>(interaction,
                                [interaction, state] { interaction->TransitionToState(state); });
  Utilities::EventController::Instance()->Subscribe(eventListenedFor, listener);
}

void ActionObjectEventListener::DisableListener() {
  if (listener.empty()) return;
  if (auto* events = Utilities::EventController::Instance())
    events->Unsubscribe(eventListenedFor, listener);
  // Cleared so that EnableListener can subscribe again.
  listener = {};
}

}  // namespace Quorvanta::InteractionSystem
