#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "electrical/ElectricalEnums.h"

namespace Quorvanta::Electrical {

class SystemController;

// The states of a live model's nodes, by index path. An edit rebuilds the model from its
// definition, which puts every node back into normal: the states taken before the build
// and put back on the rebuilt nodes keep the scenario's start-up faults and what the
// learner switched, on every node that is still there.
class ModelStates {
 public:
  // Moves a top-level position after an insert or a delete; a negative answer (the
  // editor's kUnbound) names a node that is gone.
  using Map = std::function<int32_t(int32_t)>;

  static ModelStates Take(const SystemController& controller);
  // Parents before children, so that a child keeps its own state whatever its parent's
  // entry did to it. A node whose type no longer has the state stays as built.
  void Restore(SystemController& controller, const Map& map = {}) const;
  // Take, BuildSystem, Restore.
  static void Rebuild(SystemController& controller, const Map& map = {});

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::vector<int32_t> path;
    StateName state = StateName::normal;
  };
  std::vector<Entry> entries_;
};

}  // namespace Quorvanta::Electrical
