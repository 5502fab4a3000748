#include "engine/physics/MeshRuns.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine::detail {

namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<const MeshShape*, std::vector<MeshRuns::Box>> runs;
};

Registry& Runs() {
  static Registry* registry = new Registry;  // outlives every shape, at exit too
  return *registry;
}

}  // namespace

std::shared_ptr<MeshShape> MeshRuns::MakeShape() {
  // The entry goes before the memory does, so that no later shape at the same address
  // finds it.
  return std::shared_ptr<MeshShape>(new MeshShape(), [](MeshShape* shape) {
    {
      Registry& registry = Runs();
      const std::lock_guard<std::mutex> lock(registry.mutex);
      registry.runs.erase(shape);
    }
    delete shape;
  });
}

void MeshRuns::Measure(const MeshShape& shape) {
  std::vector<Box> boxes;
  const auto& tris = shape.triangles;
  const auto& verts = shape.vertices;
  const size_t runSize = kLength * 3;
  for (size_t start = 0; start + 2 < tris.size(); start += runSize) {
    const size_t end = std::min(tris.size(), start + runSize);
    Box box{verts[static_cast<size_t>(tris[start])], verts[static_cast<size_t>(tris[start])]};
    for (size_t i = start; i < end; ++i) {
      const Vector3& v = verts[static_cast<size_t>(tris[i])];
      box.lo = Vector3::Min(box.lo, v);
      box.hi = Vector3::Max(box.hi, v);
    }
    boxes.push_back(box);
  }
  Registry& registry = Runs();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  registry.runs[&shape] = std::move(boxes);
}

const std::vector<MeshRuns::Box>* MeshRuns::Of(const MeshShape& shape) {
  Registry& registry = Runs();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  const auto found = registry.runs.find(&shape);
  // The vector itself stays in place while its shape lives: entries are only replaced by
  // Measure, which runs before the shape is shared.
  return found == registry.runs.end() ? nullptr : &found->second;
}

}  // namespace engine::detail
