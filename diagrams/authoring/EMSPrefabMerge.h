#pragma once

namespace Quorvanta {
class SystemDefinition;
}

namespace Quorvanta::Electrical {

struct SystemDelta;

// Applies the local changes of a placed template copy to a freshly read template
// definition, in a fixed order: connection deletions, connection additions, property
// values, constants, inputs and outputs (changed or added, then removed), equation
// overrides, state transitions (changed or added, then removed) and added states. Names
// and paths compare exactly. A change naming a node the definition does not have is
// skipped with a log line. `stateDeletions` is kept with the changes but not applied.
class EMSPrefabMerge {
 public:
  static void Apply(const SystemDelta& changes, SystemDefinition& definition);
};

}  // namespace Quorvanta::Electrical
