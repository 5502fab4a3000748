/*
 * Moves listed transforms onto the surface of another object's mesh. One shared list of offset
 * vertices is built first. Each target then picks its three nearest points from it, and a plane
 * through them is hit by a ray cast from the target.
 */
#include "house/builder/SnapToMesh.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Quorvanta::House {

using engine::Vector3;

void SnapToMesh::Snap() {
  if (!snapTo) return;
  auto* filter = snapTo->GetComponent<engine::MeshFilter>();
  engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr || mesh->vertices().size() < 3) return;
  const Vector3 origin = snapTo->transform()->position();
  std::vector<Vector3> points;
  points.reserve(mesh->vertices().size());
  for (const Vector3& vertex : mesh->vertices())
    points.push_back(vertex + origin);

  for (const auto& target : toSnap) {
    if (!target) continue;
    const Vector3 from = target->position();
    // The sort below reorders its input, so each target works on its own copy and the shared
    // points stay intact.
    std::vector<Vector3> nearest = points;
    std::partial_sort(nearest.begin(), nearest.begin() + 3, nearest.end(),
                      [&](const Vector3& a, const Vector3& b) {
                        return (a - from).sqrMagnitude() < (b - from).sqrMagnitude();
                      });
    const engine::Plane plane(nearest[0], nearest[1], nearest[2]);
    if (plane.normal.sqrMagnitude() == 0.0f) continue;
    // The target may lie on either side of the plane, so both directions are tried and the first
    // hit wins.
    for (const Vector3& direction : {-plane.normal, plane.normal}) {
      const engine::Ray ray(from, direction);
      float distance = 0.0f;
      if (plane.Raycast(ray, distance)) {
        // Cast along (0, -1, 0) onto height 0 with an offset of 0.5, the target ends at height
        // 0.5.
        target->position(ray.GetPoint(distance) - ray.direction * offset);
        break;
      }
    }
  }
}

}  // namespace Quorvanta::House
