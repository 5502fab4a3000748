#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace Quorvanta::House {

// Triangulates a simple polygon by clipping ears. Returns index triples into `points`, each
// wound clockwise (negative signed area, x to the right, y up), whichever way the polygon
// runs; nothing for fewer than three points. Collinear and repeated points give no
// triangles of their own.
namespace EarClipping {
std::vector<int32_t> Triangulate(const std::vector<engine::Vector2>& points);
}

}  // namespace Quorvanta::House
