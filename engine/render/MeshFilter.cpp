#include "engine/render/MeshFilter.h"

#include "engine/core/ObjectTable.h"

namespace engine {

void MeshFilter::sharedMesh(Mesh* value) {
  sharedMesh_ = Ref<Mesh>(value);
  ownCopy_ = false;
}

Mesh* MeshFilter::mesh() {
  Mesh* shared = sharedMesh_.get();
  if (shared == nullptr) {
    // Like the engine, reading the mesh of an empty filter gives it a new empty mesh.
    sharedMesh_ = Ref<Mesh>(Mesh::Create());
    ownCopy_ = true;
  } else if (!ownCopy_) {
    Mesh* copy = NewObject<Mesh>(*shared);
    copy->name(shared->name() + " Instance");
    sharedMesh_ = Ref<Mesh>(copy);
    ownCopy_ = true;
  }
  return sharedMesh_.get();
}

}  // namespace engine
