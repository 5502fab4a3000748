#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine {

// The mesh of an object, for its MeshRenderer. `mesh()` gives this filter its own copy
// of the shared mesh, made on first use.
class MeshFilter final : public Component {
 public:
  QV_CLONEABLE(MeshFilter)

  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  void sharedMesh(Mesh* value);
  Mesh* mesh();
  void mesh(Mesh* value) { sharedMesh(value); }

 private:
  Ref<Mesh> sharedMesh_;
  bool ownCopy_ = false;
};

}  // namespace engine
