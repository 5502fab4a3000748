#pragma once

#include <deque>
#include <string>

namespace Quorvanta {

// The queue of guided tours to run. Tours themselves come later: until then a queued
// tour waits in the queue, and the first one counts as running.
class InteractionHelperController {
 public:
  InteractionHelperController() = delete;

  // Queues the tour with that resource-data id at the front (ignored when already
  // queued) and starts processing when none runs.
  static void StartInteractionHelperProcedure(const std::string& id);
  // The queued tours, the running one first.
  static std::deque<std::string>& queue();
  // Whether a tour is being processed.
  static bool running();
};

}  // namespace Quorvanta
