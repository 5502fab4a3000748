#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::Tools {

// Keeps its scene object (with its components) out of scene JSON.
class DontSerializeMe : public engine::Behaviour {
 public:
  QV_CLONEABLE(DontSerializeMe)
};

}  // namespace Quorvanta::Tools
