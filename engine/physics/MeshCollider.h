#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

// The triangles of a mesh (every submesh) in the object's space. The collider takes the
// mesh's triangles when the mesh is assigned, as the engine bakes collision meshes: later
// changes to the mesh count once it is assigned again. Without an assigned mesh it takes
// the object's MeshFilter mesh on first use. Rays and casts meet a triangle only from its
// front (the side from which its corners run clockwise), so a ray from inside a closed
// mesh reports nothing. `convex` marks the mesh as a convex solid (points inside it
// overlap it); no hull is built, so the mesh itself should be convex and closed.
class MeshCollider final : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& other) = default;
  QV_CLONEABLE(MeshCollider)

  Mesh* sharedMesh() const;
  void sharedMesh(Mesh* value);
  bool convex = false;

  detail::Shape worldShape() const override;

 protected:
  bool MakeShapeKey(detail::ShapeKey& key) const override;

 private:
  void Bake(const Mesh* mesh) const;
  void ResolveMesh() const;

  mutable Ref<Mesh> sharedMesh_;
  mutable bool assigned_ = false;
  mutable std::shared_ptr<const detail::MeshShape> baked_;
};

}  // namespace engine
