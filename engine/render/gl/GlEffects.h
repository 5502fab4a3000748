#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlDevice.h"

namespace engine::gl {

// Where a camera drew: the framebuffer and the camera's rectangle in it.
struct GlView {
  GLuint framebuffer = 0;
  int x = 0, y = 0, width = 0, height = 0;
  Matrix4x4 viewProjection;
  // The texture that stands for the view itself (the camera's target texture), or null.
  const RenderTexture* own = nullptr;
};

// Draws the steps a camera's image effects recorded: copies of the camera's picture, mask
// draws of renderers, blurs, and blits through the highlight shaders, on GPU textures that
// stand for the effects' render textures. A null target is the camera's own view.
class GlEffects {
 public:
  explicit GlEffects(GlDevice& device) : device_(device) {}
  GlEffects(const GlEffects&) = delete;
  GlEffects& operator=(const GlEffects&) = delete;
  ~GlEffects();

  // Builds the programs; false with the reason.
  bool Init(std::string& error);
  // Runs the steps; the view's framebuffer is bound again afterwards.
  void Run(const CommandBuffer& steps, const GlView& view);

 private:
  struct Surface {
    Ref<RenderTexture> texture;
    GLuint color = 0;
    GLuint fbo = 0;
    int width = 0;
    int height = 0;
    // The scene's depth, copied in for depth-filtered mask draws (made on first need).
    GLuint depth = 0;
    int depthWidth = 0, depthHeight = 0;
    // The run whose view depth the surface holds.
    uint64_t depthRun = 0;
  };
  // The GPU surface of a render texture at its current size; null when it cannot be made.
  Surface* SurfaceOf(const RenderTexture* texture);
  // A scratch surface of that size (the blur's half-size copies).
  Surface* Scratch(int slot, int width, int height);
  static bool Allocate(Surface& surface, int width, int height);
  // Binds the target (null or the view's own texture: the view) with its viewport.
  void BindTarget(const RenderTexture* target);
  // Draws one full-screen triangle with `program` from `source` into the bound target.
  void DrawQuad(const GlProgram& program, GLuint source);
  void DrawMask(const RenderStep& step);
  // Gives the bound target the view's depth for a depth-filtered mask draw; false when it
  // cannot (the draw then goes over everything).
  bool LoadViewDepth();
  void Blur(const RenderStep& step);
  void BlitStep(const RenderStep& step, const RenderStep* previous);
  void Release(Surface& surface);

  GlDevice& device_;
  GlProgram copy_;
  GlProgram mask_;
  GlProgram blur_;
  GlProgram outline_;
  GlProgram composite_;
  std::unordered_map<const void*, Surface> surfaces_;
  Surface scratch_[2];
  GlView view_;
  const RenderTexture* target_ = nullptr;
  uint64_t run_ = 0;
};

}  // namespace engine::gl
