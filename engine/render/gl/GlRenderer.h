#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Raster.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
class Camera;
class Canvas;
class Light;
class Renderer;
}  // namespace engine

namespace engine::gl {

class CanvasDrawer;
class GlEffects;

// Pictures larger than this on a side are refused, as the image codecs refuse them.
constexpr int kMaxPictureSide = 16384;

// What the last frame (a camera render or a whole screen) took.
struct FrameStats {
  int drawCalls = 0;
  int cameras = 0;
  int canvases = 0;
  int culled = 0;  // renderers outside their camera's view
};

// Turns the world into pictures with OpenGL: each camera's view of the renderers (meshes,
// skinned meshes in their bind pose, sprites, lines) with their materials and the lights,
// then the canvases on top. One instance per process, on the one context.
class GlRenderer {
 public:
  // The renderer; null (the reason logged once) when there is no OpenGL.
  static GlRenderer* Instance();

  // Draws the camera into its target texture, or into the screen picture, and runs its
  // image effects on the picture; false when it drew nothing.
  bool RenderCamera(Camera& camera);
  // The whole screen at that size: cameras by depth (those with a target texture into
  // their textures first), then the overlay canvases. Rows from the top, opaque. The
  // picture is the renderer's own and is overwritten by the next call: copy it to keep it.
  const Raster& RenderScreen(int width, int height);
  // The same frame into the window's framebuffer (framebuffer 0) of that size.
  void PresentScreen(int width, int height);

  const FrameStats& lastFrame() const { return stats_; }
  // How many camera pictures were read back from the GPU so far: one for each first
  // `contents()` of a render texture after a camera drew into it.
  uint64_t readBacks() const { return readBacks_; }
  // Opaque submeshes of one mesh in one look are drawn with one instanced call.
  bool batching = true;
  // The glyph atlas the canvases draw their texts from.
  GlyphAtlas& glyphs() { return device_.glyphs; }

  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

 private:
  GlRenderer();
  bool Init();
  // Reads a camera's GPU picture of the texture into `out`; false when there is none.
  static bool ReadBack(const RenderTexture& texture, Raster& out);
  // Draws every camera and overlay canvas into the framebuffer of that size.
  void DrawScreen(int width, int height, GLuint framebuffer);
  // Draws a camera into its target texture, whose picture stays on the GPU until something
  // reads its contents; false when it drew nothing.
  bool RenderIntoTarget(Camera& camera);
  // Whether a screen camera would leave nothing a later draw could see: it clears no
  // colour, has no renderer, code-submitted mesh, canvas or image effect to draw, and the
  // depth and stencil it would clear matter to nothing after it (no later screen camera
  // keeps the depth it finds, no canvas wrote the stencil since `stencilWrites`).
  bool LeavesNoTrace(Camera& camera, const std::vector<Camera*>& cameras, size_t index,
                     uint64_t stencilWrites);
  // Draws one camera into the bound framebuffer of that size; false when it draws
  // nothing (a zero viewport or a broken pose).
  bool DrawCamera(Camera& camera, int width, int height);
  // The renderers; with `sky`, the camera's sky as well, after the opaque draws where
  // they allow it (only the pixels they left uncovered are shaded), else first.
  void DrawRenderers(Camera& camera, const Matrix4x4& viewProjection, bool sky);
  // The sky of a camera that clears to the skybox: over everything (`behind` false), or
  // only where the depth buffer still holds the far plane.
  void DrawSky(Camera& camera, const Matrix4x4& viewProjection, bool behind);
  void DrawCanvasesOf(Camera& camera, const Matrix4x4& viewProjection, const Rect& viewport);
  // The renderers and lights of the loaded scenes, shared by the cameras and kept from
  // frame to frame while no object or component was made, destroyed, switched on or off,
  // moved in the hierarchy or to another layer (the activity and hierarchy counts); searched
  // again after an implementer of IWillRenderObject ran as well.
  void FindScene();
  void BeginFrame();
  void EndFrame();
  // Logs a bad object once.
  bool FirstReport(int32_t instanceId);

  GlDevice device_;
  std::unique_ptr<CanvasDrawer> canvas_;
  std::unique_ptr<GlEffects> effects_;
  // The screen is drawn into a texture, from which one pass draws it the right way up into
  // `upright_` (colour only) for reading.
  GlTarget screen_{true};
  GlTarget upright_{false, false};
  // The last screen picture read back; its storage is reused frame to frame.
  Raster picture_;
  uint64_t readBacks_ = 0;
  FrameStats stats_;
  std::unordered_set<int32_t> reported_;
  bool sceneFound_ = false;
  struct SceneStamp {
    uint64_t activity = 0;
    uint64_t hierarchy = 0;
    bool operator==(const SceneStamp&) const = default;
  };
  SceneStamp sceneStamp_;
  std::vector<Renderer*> sceneRenderers_;
  std::vector<Light*> sceneLights_;
};

}  // namespace engine::gl
