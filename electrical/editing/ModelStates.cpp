/*
 * Remembers which nodes of a model are out of normal and sends them back there after a build. Take
 * walks the tree and stores an index path and a state for each such node; Restore looks the paths
 * up in the controller's present model. A path starts with the top-level position, the one element
 * a map may change.
 */
#include "electrical/editing/ModelStates.h"

#include <memory>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

ModelStates ModelStates::Take(const SystemController& controller) {
  ModelStates taken;
  // Pre-order with an explicit stack: models can be deep.
  struct Pending {
    const Locale* node;
    std::vector<int32_t> path;
  };
  std::vector<Pending> stack;
  // Pushed last to first, so that position 0 is popped first; testing before the decrement ends
  // the loop without wrapping the unsigned index.
  for (size_t i = controller.locales.size(); i-- > 0;) {
    if (controller.locales[i]) stack.push_back({controller.locales[i].get(), {int32_t(i)}});
  }
  while (!stack.empty()) {
    Pending at = std::move(stack.back());
    stack.pop_back();
    if (at.node->currentState != StateName::normal)
      taken.entries_.push_back({at.path, at.node->currentState});
    for (size_t i = at.node->children.size(); i-- > 0;) {
      if (!at.node->children[i]) continue;
      std::vector<int32_t> path = at.path;
      path.push_back(static_cast<int32_t>(i));
      stack.push_back({at.node->children[i].get(), std::move(path)});
    }
  }
  return taken;
}

void ModelStates::Restore(SystemController& controller, const Map& map) const {
  for (const Entry& entry : entries_) {
    std::vector<int32_t> path = entry.path;
    // Without a map the paths are used as taken. With one that turns 2 into 3, path {2, 0, 1}
    // becomes {3, 0, 1}.
    if (map) {
      const int32_t first = map(path[0]);
      if (first < 0) continue;
      path[0] = first;
    }
    const std::shared_ptr<Locale> node = controller.GetLocale(path);
    if (node && node->currentState != entry.state) node->TransitionToState(entry.state);
  }
}

void ModelStates::Rebuild(SystemController& controller, const Map& map) {
  const ModelStates states = Take(controller);
  controller.BuildSystem();
  states.Restore(controller, map);
}

}  // namespace Quorvanta::Electrical
