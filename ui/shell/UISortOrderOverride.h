#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Quorvanta::UI {

// Draws its object in its own sorting order: at start it gets (or reuses) a canvas with
// the sorting overridden, and a ray caster when it has none.
class UISortOrderOverride : public engine::Behaviour {
 public:
  QV_CLONEABLE(UISortOrderOverride)

  int32_t sortOrder = 0;

  void Start() override;
};

}  // namespace Quorvanta::UI
