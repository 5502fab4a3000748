#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::House {

// The scene component that holds one building of the house builder. So far only the
// member that mesh merging reads; the model's records come with the house subsystem.
class HouseModel : public engine::Behaviour {
 public:
  QV_CLONEABLE(HouseModel)

  // The house's object takes part in mesh merging (mesh-baking group 99, combinable).
  bool includeInMerging = false;
};

}  // namespace Quorvanta::House
