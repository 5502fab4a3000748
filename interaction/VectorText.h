#pragma once

#include <string>

#include "engine/math/NumberFormat.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::InteractionSystem {

// The engine's vector text form, "(x, y, z)" with two decimals.
inline std::string VectorText(const engine::Vector3& v) {
  using engine::NumberFormat::Format;
  return "(" + Format(v.x, "F2") + ", " + Format(v.y, "F2") + ", " + Format(v.z, "F2") + ")";
}

}  // namespace Quorvanta::InteractionSystem
