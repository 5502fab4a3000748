#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quorvanta {

// The record of every singleton component whose creation hook registered it, in the
// order of registration. Entries of destroyed singletons stay until ClearAllSingletons.
class SingletonManager {
 public:
  // The registered singletons of the current world (starts empty in each world).
  static std::vector<engine::Ref<engine::Component>>& singletons();
  // Adds `component` unless the list already holds it.
  static void Register(engine::Component* component);
  // Drops destroyed entries, destroys the scene object of every remaining one at once and
  // empties the list.
  static void ClearAllSingletons();
};

}  // namespace Quorvanta
