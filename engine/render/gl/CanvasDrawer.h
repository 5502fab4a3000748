#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
class Canvas;
class Graphic;
class Sprite;
struct TextCharacterInfo;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace engine

namespace engine::gl {

// Draws a canvas's graphics in draw order (hierarchy order: a later sibling over an earlier
// one, a child over its parent): images, raw images and texts, each in its drawn colour
// (colour, tint and canvas-group alpha). An image shows its sprite's rectangle of the
// sprite's texture; a text's inline sprites (<sprite="atlas" name="n">) show theirs from
// the named sprite atlas, in their own colours with the text's alpha. Masks and rectangular masks
// clip what lies below them to their rectangle on screen. A graphic's material may carry stencil
// settings by name
// ("_StencilComp", "_Stencil", "_StencilOp", "_StencilReadMask", "_StencilWriteMask",
// "_ColorMask", "_UseUIAlphaClip"): the graphic then tests and writes the stencil buffer, so
// one graphic can cut a hole that a later one does not draw into. Quads that share a
// texture, a clip and stencil settings go out in one draw call.
class CanvasDrawer {
 public:
  explicit CanvasDrawer(GlDevice& device) : device_(device) {}

  // Draws the canvas (a drawing root) through `viewProjection` into `viewport` (pixels of
  // the bound framebuffer).
  void Draw(Canvas& canvas, const Matrix4x4& viewProjection, const Rect& viewport, bool depthTest);

 private:
  struct Clip {
    bool active = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // framebuffer pixels
  };
  // The stencil settings a material names; the defaults draw as without a stencil.
  struct Stencil {
    int32_t comparison = 0;  // 0: no stencil test; 1-8: never ... always
    int32_t reference = 0;
    int32_t operation = 0;  // on pass: keep, zero, replace, incr, decr, invert, incr/decr wrap
    int32_t readMask = 255;
    int32_t writeMask = 255;
    int32_t colorMask = 15;  // red 8, green 4, blue 2, alpha 1
    bool alphaClip = false;  // transparent texels write no stencil
    bool operator==(const Stencil&) const = default;
  };
  static Stencil StencilOf(const Graphic& graphic);
  void Visit(Transform& transform, const Canvas& root, Clip clip);
  void DrawGraphic(Graphic& graphic, const Clip& clip);
  void DrawImage(Image& image, const Matrix4x4& toWorld, const Color& color);
  void DrawRawImage(RawImage& image, const Matrix4x4& toWorld, const Color& color);
  void DrawText(Text& text, const Matrix4x4& toWorld);
  // The file of a text's font (by resource path), or empty when no such font is shipped.
  const std::string& FontFile(const std::string& path);
  // An inline sprite of a text in its character's box.
  void DrawInlineSprite(const Sprite& sprite, const TextCharacterInfo& c, const Matrix4x4& toWorld,
                        const Color& tint);
  // The clip narrowed to a local rectangle's box on screen.
  Clip Narrow(const Clip& clip, const Matrix4x4& toWorld, const Rect& local) const;
  // Starts or continues a batch of that texture and clip.
  void Use(GLuint texture, bool coverage, const Clip& clip);
  void Quad(const Matrix4x4& toWorld, float x0, float y0, float x1, float y1, float u0, float v0,
            float u1, float v1, const Color& color);
  void Flush();

  GlDevice& device_;
  Matrix4x4 viewProjection_;
  Rect viewport_;
  std::vector<GlVertex> batch_;
  GLuint texture_ = 0;
  bool coverage_ = false;
  Clip clip_;             // the clip of the graphic being drawn
  Clip drawnClip_;        // the clip of the batch
  Stencil stencil_;       // the stencil of the graphic being drawn
  Stencil drawnStencil_;  // the stencil of the batch
  std::map<std::string, std::string> fontFiles_;
};

}  // namespace engine::gl
