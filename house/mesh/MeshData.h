#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

// A piece of the house mesh built on its own before it is copied into the shared buffers:
// vertices, one texture coordinate per vertex, one index list.
struct MeshData {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<int32_t> triangles;
};

}  // namespace Quorvanta::House
