#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// One mesh draw submitted by code for the current frame.
struct MeshDraw {
  Ref<Mesh> mesh;
  int submesh = 0;
  Matrix4x4 matrix;
  Ref<Material> material;
  int layer = 0;
  // The camera that draws it; null for every camera that draws the layer.
  Ref<Camera> camera;
};

// Mesh draws that code submits for one frame, besides the scene's renderers. A draw
// lasts the frame it was submitted in: the renderer draws it with the scene, and the
// list starts empty in the next frame.
class Graphics {
 public:
  Graphics() = delete;

  static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                       Camera* camera = nullptr, int submesh = 0);
  // The draws submitted in this frame, in submission order.
  static const std::vector<MeshDraw>& FrameDraws();
};

}  // namespace engine
