/*
 * Reports the stored bounds of the object's mesh, or a default Bounds without a filter or mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::localBounds() const {
  const auto* filter = GetComponent<MeshFilter>();
  // Uses sharedMesh() because mesh() could create a copy.
  const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  return mesh != nullptr ? mesh->bounds() : Bounds();
}

}  // namespace engine
