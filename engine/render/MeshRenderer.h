#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter, one material per submesh.
class MeshRenderer final : public Renderer {
 public:
  QV_CLONEABLE(MeshRenderer)

  Bounds localBounds() const override;
};

}  // namespace engine
