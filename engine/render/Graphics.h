#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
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

// Render calls made by code. Mesh draws last the frame they were submitted in: the renderer
// draws them with the scene, and the list starts empty in the next frame. Immediate calls
// made while image effects run are recorded, in order, into the list of the camera whose
// effects are running (outside effects, into the world's own list), for the renderer to draw.
class Graphics {
 public:
  Graphics() = delete;

  static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                       Camera* camera = nullptr, int submesh = 0);
  // The draws submitted in this frame, in submission order.
  static const std::vector<MeshDraw>& FrameDraws();

  static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr,
                   int pass = -1);
  // Draws a renderer into the current target.
  static void DrawRenderer(Renderer* renderer, Material* material, int submeshIndex = 0,
                           int shaderPass = -1);
  // Sets the target later draws go into.
  static void SetRenderTarget(RenderTexture* target);
  // Appends the buffer's steps.
  static void ExecuteCommandBuffer(const CommandBuffer& buffer);
  static void Record(RenderStep step);

  // Where calls are recorded now.
  static CommandBuffer& recording();
  // Records into `buffer` until the scope ends (the previous recording comes back).
  class RecordingScope {
   public:
    explicit RecordingScope(CommandBuffer& buffer);
    ~RecordingScope();
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

   private:
    CommandBuffer* previous_;
  };
};

}  // namespace engine
