#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Shape.h"

namespace engine::detail {

// Boxes around the runs of a baked mesh's triangles (kLength triangles each, in list order;
// the last run may be shorter), so that a ray passes over the runs it cannot meet. They are
// kept beside the mesh shape, from its making to its end.
class MeshRuns {
 public:
  static constexpr size_t kLength = 16;
  struct Box {
    Vector3 lo;
    Vector3 hi;
  };

  // An empty mesh shape whose runs are dropped when it goes.
  static std::shared_ptr<MeshShape> MakeShape();
  // Measures the runs of `shape`'s triangles (made by MakeShape), once they are all in.
  static void Measure(const MeshShape& shape);
  // The boxes of a shape made by MakeShape and measured; null for any other.
  static const std::vector<Box>* Of(const MeshShape& shape);
};

}  // namespace engine::detail
