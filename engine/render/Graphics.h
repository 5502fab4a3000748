#pragma once

#include "engine/render/CommandBuffer.h"

namespace engine {

// Immediate render calls made while image effects run. They are recorded, in order,
// into the list of the camera whose effects are running (outside effects, into the
// world's own list), for the renderer to draw.
class Graphics {
 public:
  Graphics() = delete;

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
