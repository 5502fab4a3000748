/*
 * Takes a render mesh's vertices and triangles into a baked copy and hands it out as a shape
 * placed in the world. Assigning a mesh bakes at once; otherwise the getters go through
 * ResolveMesh, which bakes from the MeshFilter the first time it finds one with a mesh. The baked
 * pointer serves both as the shape's geometry and as the source of its cache key.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshRuns.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {

// Only the sign matters to worldShape: a scale of (-1, 1, 1) gives -1 and turns the winding round,
// while (-1, -1, 1) gives +1, a half turn that keeps it.
float Determinant3x3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

}  // namespace

Mesh* MeshCollider::sharedMesh() const {
  ResolveMesh();
  return sharedMesh_.get();
}

void MeshCollider::sharedMesh(Mesh* value) {
  // Set for null too, so that clearing the mesh lasts and ResolveMesh does not fetch the filter's
  // mesh again.
  assigned_ = true;
  sharedMesh_ = value;
  Bake(value);
}

void MeshCollider::ResolveMesh() const {
  if (assigned_) return;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  // The flag stays false here, so a filter or mesh that arrives later is still picked up.
  if (!filter || !filter->sharedMesh()) return;
  assigned_ = true;
  sharedMesh_ = filter->sharedMesh();
  Bake(filter->sharedMesh());
}

void MeshCollider::Bake(const Mesh* mesh) const {
  if (!mesh) {
    baked_.reset();
    return;
  }
  // The old bake lives until the new one replaces it, so the new one never takes its
  // address: shapes and their bounds are cached under the bake's address, and a new bake
  // at the old address kept the old bounds (rays missed the mesh assigned again).
  std::shared_ptr<detail::MeshShape> shape = detail::MeshRuns::MakeShape();
  shape->vertices = mesh->vertices();
  const std::vector<int32_t> triangles = mesh->triangles();
  const auto count = static_cast<int32_t>(shape->vertices.size());
  shape->triangles.reserve(triangles.size());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int32_t a = triangles[i];
    const int32_t b = triangles[i + 1];
    const int32_t c = triangles[i + 2];
    // A triangle with an index out of range is dropped whole, because MeshRuns::Measure indexes
    // the vertices unchecked.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    shape->triangles.insert(shape->triangles.end(), {a, b, c});
  }
  if (!shape->vertices.empty()) {
    shape->bounds = Bounds(shape->vertices.front(), Vector3::zero);
    for (const Vector3& v : shape->vertices)
      shape->bounds.Encapsulate(v);
  }
  detail::MeshRuns::Measure(*shape);
  baked_ = std::move(shape);
}

detail::Shape MeshCollider::worldShape() const {
  detail::Shape shape;
  const Transform* t = transform();
  if (!t) return shape;
  ResolveMesh();
  shape.kind = detail::Shape::Kind::Mesh;
  shape.mesh = baked_.get();
  shape.toWorld = t->localToWorldMatrix();
  shape.toLocal = t->worldToLocalMatrix();
  shape.center = t->position();
  shape.convex = convex;
  shape.flipped = Determinant3x3(shape.toWorld) < 0.0f;
  return shape;
}

bool MeshCollider::MakeShapeKey(detail::ShapeKey& key) const {
  ResolveMesh();
  key.source = baked_.get();
  key.Add(convex ? 1.0f : 0.0f);
  return true;
}

}  // namespace engine
