#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/gl/CanvasDrawerWatch.h"
#include "engine/render/gl/CanvasStencil.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
class Canvas;
class Graphic;
class Sprite;
class Texture;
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
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;
  ~CanvasDrawer();

  // Draws the canvas (a drawing root) through `viewProjection` into `viewport` (pixels of
  // the bound framebuffer). The canvas's draw lists are built again only when something they
  // were built from changed (CanvasDrawerWatch); otherwise last time's vertex buffer and
  // batches are drawn again, with their textures looked up anew (a texture's pixels may
  // change under the same draw lists).
  void Draw(Canvas& canvas, const Matrix4x4& viewProjection, const Rect& viewport, bool depthTest);

  struct Clip {
    bool active = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // framebuffer pixels
    bool operator==(const Clip&) const = default;
  };
  // Where a batch's texture comes from.
  enum class Source : uint8_t { Texture, Atlas, White };
  // One draw call: a run of the vertices sharing a texture, a clip and stencil settings.
  struct Batch {
    size_t first = 0, count = 0;
    Source source = Source::White;
    const Texture* texture = nullptr;
    bool coverage = false;
    Clip clip;
    CanvasStencil stencil;
    bool operator==(const Batch&) const = default;
  };
  // A canvas's draw lists through one view.
  struct Built {
    std::vector<GlVertex> vertices;
    std::vector<Batch> batches;
  };
  // The draw lists last drawn for the canvas through that view, or null.
  const Built* LastBuilt(const Canvas& canvas, const Matrix4x4& viewProjection,
                         const Rect& viewport) const;
  // How many times draw lists were built.
  uint64_t builds() const { return builds_; }
  // How many draws so far could write the stencil buffer (a stencil test with a write mask).
  uint64_t stencilWrites() const { return stencilWrites_; }

 private:
  using Stencil = CanvasStencil;
  // The kept draw lists of one canvas through one view.
  struct Entry {
    Ref<Canvas> canvas;
    Matrix4x4 viewProjection;
    Rect viewport;
    Built built;
    CanvasDrawerWatch watch;
    GLuint vao = 0, vbo = 0;
    uint64_t used = 0;
  };
  // The entry of the canvas through that view, made when there is none.
  Entry& EntryFor(Canvas& canvas, const Matrix4x4& viewProjection, const Rect& viewport);
  void Build(Entry& entry, Canvas& canvas);
  void Replay(const Entry& entry);
  void Release(Entry& entry);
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
  void Use(Source source, const Texture* texture, bool coverage, const Clip& clip);
  void Quad(const Matrix4x4& toWorld, float x0, float y0, float x1, float y1, float u0, float v0,
            float u1, float v1, const Color& color);
  // Ends the batch being built.
  void Flush();

  GlDevice& device_;
  Matrix4x4 viewProjection_;
  Rect viewport_;
  std::vector<GlVertex> batch_;  // the vertices of the build so far
  size_t batchStart_ = 0;        // where the batch being built starts in them
  std::vector<Batch> batches_;   // the batches of the build so far
  GLuint texture_ = 0;
  Source source_ = Source::White;
  const Texture* sourceTexture_ = nullptr;
  bool coverage_ = false;
  Clip clip_;                           // the clip of the graphic being drawn
  Clip drawnClip_;                      // the clip of the batch
  Stencil stencil_;                     // the stencil of the graphic being drawn
  Stencil drawnStencil_;                // the stencil of the batch
  CanvasDrawerWatch* watch_ = nullptr;  // the recording of the build
  std::map<std::string, std::string> fontFiles_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t frame_ = 0;
  uint64_t builds_ = 0;
  uint64_t stencilWrites_ = 0;
};

}  // namespace engine::gl
