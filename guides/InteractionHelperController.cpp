/*
 * Keeps, for each world, a queue of tour ids and a running flag that the first id queued raises.
 */
#include "guides/InteractionHelperController.h"

#include <algorithm>

#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

namespace {
struct State {
  std::deque<std::string> queue;
  bool running = false;
};
engine::PerWorld<State> state;
}  // namespace

std::deque<std::string>& InteractionHelperController::queue() {
  return state->queue;
}

bool InteractionHelperController::running() {
  return state->running;
}

void InteractionHelperController::StartInteractionHelperProcedure(const std::string& id) {
  auto& q = state->queue;
  // An id already waiting keeps its place: with B, A queued, asking for A changes nothing.
  if (std::find(q.begin(), q.end(), id) != q.end()) return;
  q.push_front(id);
  if (!state->running) state->running = true;
}

}  // namespace Quorvanta
