/*
 * Turns a canvas's hierarchy into one vertex list cut into batches, and keeps the result per
 * canvas and view so that an unchanged canvas is only replayed. Draw sets the shared GL state,
 * picks the kept entry, builds it when its watch reports a change, and replays it. During a build,
 * Visit walks the tree and narrows the clip on the way down; each graphic sets the current clip
 * and stencil, calls Use to choose a texture, then appends quads. Use and Flush close a batch
 * whenever that state changes. Everything that touches buffers or textures, the destructor
 * included, needs the GL context current.
 */
#include "engine/render/gl/CanvasDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace engine::gl {

namespace {

// Tiles of a tiled image beyond this many are not drawn (a tiny sprite in a huge box).
constexpr int kMaxTiles = 4096;

// The value is an index into the table: 0 and 8 both mean always, and a value outside 0 to 8 falls
// back to always, so a bad material setting cannot hide a graphic.
GLenum StencilComparison(int32_t value) {
  static const GLenum kinds[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                 GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return value >= 0 && value <= 8 ? kinds[value] : GL_ALWAYS;
}

// Indexed like the comparison table. Values 3 and 4 stop at the ends of the buffer's range while 6
// and 7 wrap around; an unknown value keeps what is stored.
GLenum StencilOperation(int32_t value) {
  static const GLenum kinds[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                 GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return value >= 0 && value <= 7 ? kinds[value] : GL_KEEP;
}

// The no-break space (0x00A0) and the zero-width space (0x200B) count as well, so DrawText neither
// looks them up in the atlas nor makes quads for them.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0 || c == 0x200B;
}

// The texture coordinates of a sprite's rectangle of its texture; false when there is no
// texture with pixels.
bool SpriteUv(const Sprite& sprite, float& u0, float& v0, float& u1, float& v1) {
  const Texture2D* texture = sprite.texture();
  if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0) return false;
  // Sprite rectangles are in texture pixels: x 32 and width 64 in a texture 256 wide give u from
  // 0.125 to 0.375.
  const Rect& s = sprite.rect();
  u0 = s.x / static_cast<float>(texture->width());
  u1 = s.xMax() / static_cast<float>(texture->width());
  v0 = s.y / static_cast<float>(texture->height());
  v1 = s.yMax() / static_cast<float>(texture->height());
  return true;
}

// The largest rectangle of the sprite's aspect inside `r`, centred in it.
Rect FitAspect(const Rect& r, const Sprite& sprite) {
  // A flat sprite or box has no usable aspect and would divide by zero, so the box is returned as
  // it is.
  if (sprite.rect().height <= 0 || r.height <= 0) return r;
  const float aspect = sprite.rect().width / sprite.rect().height;
  // The box is wider than the sprite, so height decides: a square sprite in a 200 by 100 box
  // becomes 100 by 100, moved right by 50. Otherwise width decides and the spare height is split
  // in the same way.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
  }
  const float h = r.width / aspect;
  return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

// The sprite an inline sprite character shows, or null.
const Sprite* InlineSprite(const TextCharacterInfo& c) {
  if (c.spriteAtlas.empty()) return nullptr;
  const std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Find(c.spriteAtlas);
  if (atlas == nullptr) return nullptr;
  // A name takes precedence; the index counts only when no name was given.
  return c.spriteName.empty() ? atlas->GetSprite(c.spriteIndex) : atlas->GetSprite(c.spriteName);
}

}  // namespace

CanvasDrawer::~CanvasDrawer() {
  for (auto& entry : entries_)
    Release(*entry);
}

namespace {

// Bit for bit, as the kept draw lists must match the view exactly.
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) {
  // Comparing bytes means 0 and -0 count as different, which costs a build but cannot replay the
  // wrong view, and a matrix holding NaN still matches itself.
  return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0;
}
bool SameBits(const Rect& a, const Rect& b) {
  return std::memcmp(&a, &b, sizeof(Rect)) == 0;
}

// Kept draw lists beyond this many (canvases times views) give way, least recently drawn
// first.
constexpr size_t kMaxEntries = 64;
// Views kept per canvas (the cameras that draw a world-space canvas).
constexpr size_t kViewsPerCanvas = 4;

}  // namespace

// Zero stands for no object, since GL does not hand out that name, so releasing an entry twice
// does nothing the second time.
void CanvasDrawer::Release(Entry& entry) {
  if (entry.vbo != 0) glDeleteBuffers(1, &entry.vbo);
  if (entry.vao != 0) glDeleteVertexArrays(1, &entry.vao);
  entry.vbo = entry.vao = 0;
}

// The reference stays good while the list grows, because the entries are held by pointer; it ends
// when the entry is evicted by a later call or its canvas is destroyed and cleaned up here.
CanvasDrawer::Entry& CanvasDrawer::EntryFor(Canvas& canvas, const Matrix4x4& viewProjection,
                                            const Rect& viewport) {
  // Entries of destroyed canvases go first.
  std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
    if (e->canvas.get() != nullptr) return false;
    Release(*e);
    return true;
  });
  Entry* oldestOfCanvas = nullptr;
  size_t ofCanvas = 0;
  for (auto& entry : entries_) {
    if (entry->canvas.get() != &canvas) continue;
    if (SameBits(entry->viewProjection, viewProjection) && SameBits(entry->viewport, viewport))
      return *entry;
    // Only views that failed to match are counted, so the fifth distinct view of a canvas is the
    // first to take over an old one.
    ++ofCanvas;
    if (oldestOfCanvas == nullptr || entry->used < oldestOfCanvas->used)
      oldestOfCanvas = entry.get();
  }
  if (ofCanvas >= kViewsPerCanvas) {
    // A canvas seen through a moving camera: its least recently drawn view is taken over,
    // with its buffers, and built anew.
    oldestOfCanvas->viewProjection = viewProjection;
    oldestOfCanvas->viewport = viewport;
    // The kept clips are in pixels of the old view. Without this reset, a canvas that did not
    // change would be replayed with them through the new view.
    oldestOfCanvas->watch.Clear();
    return *oldestOfCanvas;
  }
  if (entries_.size() >= kMaxEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const auto& x, const auto& y) { return x->used < y->used; });
    // An entry does not free its GL objects when it is destroyed, so they must be released before
    // it leaves the list.
    Release(**oldest);
    entries_.erase(oldest);
  }
  auto entry = std::make_unique<Entry>();
  entry->canvas = &canvas;
  entry->viewProjection = viewProjection;
  entry->viewport = viewport;
  glGenVertexArrays(1, &entry->vao);
  glGenBuffers(1, &entry->vbo);
  // The vertex array records the layout together with the buffer bound at that moment, so both
  // binds must come before the layout call. Replay then needs to bind only the vertex array.
  glBindVertexArray(entry->vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry->vbo);
  BindVertexLayout();
  glBindVertexArray(0);
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

// A pure lookup: it builds nothing and does not refresh the entry's last use. The pointer leads
// into the entry, so a later Draw may change or free what it points to.
const CanvasDrawer::Built* CanvasDrawer::LastBuilt(const Canvas& canvas,
                                                   const Matrix4x4& viewProjection,
                                                   const Rect& viewport) const {
  for (const auto& entry : entries_) {
    if (entry->canvas.get() == &canvas && SameBits(entry->viewProjection, viewProjection) &&
        SameBits(entry->viewport, viewport)) {
      return &entry->built;
    }
  }
  return nullptr;
}

void CanvasDrawer::Draw(Canvas& canvas, const Matrix4x4& viewProjection, const Rect& viewport,
                        bool depthTest) {
  // Stored before any build, because Narrow projects mask rectangles through these two members.
  viewProjection_ = viewProjection;
  viewport_ = viewport;
  const GlProgram& program = device_.canvas;
  program.Use();
  // Sent without transposing, so the matrix has to lie in memory column by column, starting at
  // m00.
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection.m00);
  glUniform1i(program.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the framebuffer's alpha gathers coverage: a half transparent
  // graphic over an empty pixel leaves 0.5, where the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Graphics of a canvas often lie in one plane. As none of them writes depth, the draw order
  // alone decides which is on top, even when the scene's depth is tested.
  glDepthMask(GL_FALSE);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // A canvas seen from behind or mirrored by a negative scale has its triangles wound the other
  // way and would vanish with culling on.
  glDisable(GL_CULL_FACE);
  Entry& entry = EntryFor(canvas, viewProjection, viewport);
  // Counts draws, not frames; the larger value is the more recent one when EntryFor looks for an
  // entry to give up.
  entry.used = ++frame_;
  if (!entry.watch.Unchanged(canvas)) Build(entry, canvas);
  Replay(entry);
  glBindVertexArray(0);
  // The state is put back for whoever draws next. The scissor box and the stencil, colour and
  // depth masks also limit glClear, so one left narrowed would leave parts of the next clear
  // undone.
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUniform1i(program.Uniform("uAlphaClip"), 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// The build state lives in members shared by all canvases, so every part that could leak from the
// previous build is reset before the walk.
void CanvasDrawer::Build(Entry& entry, Canvas& canvas) {
  ++builds_;
  batch_.clear();
  batchStart_ = 0;
  batches_.clear();
  texture_ = 0;
  source_ = Source::White;
  sourceTexture_ = nullptr;
  clip_ = drawnClip_ = Clip();
  stencil_ = drawnStencil_ = Stencil();
  // Cleared before the walk and recorded after it, since DrawText may mark the watch volatile in
  // between.
  entry.watch.Clear();
  watch_ = &entry.watch;
  Visit(*canvas.transform(), canvas, Clip());
  // Use closes a batch only when a different one begins, so the last batch has to be closed here,
  // before the lists are handed over.
  Flush();
  watch_ = nullptr;
  entry.watch.Record(canvas);
  // Swapping hands the lists to the entry without copying and leaves its old storage for the next
  // build, which clears it first.
  entry.built.vertices.swap(batch_);
  entry.built.batches.swap(batches_);
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(entry.built.vertices.size() * sizeof(GlVertex)),
               entry.built.vertices.data(), GL_STATIC_DRAW);
}

// The first batch sends every setting, because nothing is known of what the previous draw left;
// later ones are compared with their predecessor.
void CanvasDrawer::Replay(const Entry& entry) {
  if (entry.built.batches.empty()) return;
  glBindVertexArray(entry.vao);
  const GLint alphaClip = device_.canvas.Uniform("uAlphaClip");
  const GLint coverage = device_.canvas.Uniform("uCoverage");
  // Each setting goes to the driver only when it differs from the previous batch's.
  const Batch* last = nullptr;
  GLuint lastTexture = 0;
  for (const Batch& batch : entry.built.batches) {
    if (last == nullptr || !(batch.clip == last->clip)) {
      if (batch.clip.active) {
        glEnable(GL_SCISSOR_TEST);
        // Each edge is rounded on its own and the size taken from the rounded edges, so clips that
        // share an edge meet without a gap: 10.4 to 20.6 becomes 10 to 21, a width of 11. The size
        // is held at zero or more because glScissor rejects a negative one.
        const int x = static_cast<int>(std::floor(batch.clip.x0 + 0.5f));
        const int y = static_cast<int>(std::floor(batch.clip.y0 + 0.5f));
        const int r = static_cast<int>(std::floor(batch.clip.x1 + 0.5f));
        const int t = static_cast<int>(std::floor(batch.clip.y1 + 0.5f));
        glScissor(x, y, std::max(r - x, 0), std::max(t - y, 0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    const Stencil& st = batch.stencil;
    if (last == nullptr || !(st == last->stencil)) {
      // Comparison 0 means no stencil use at all: with the test disabled GL does not write the
      // buffer either, whatever the operation says.
      if (st.comparison != 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(StencilComparison(st.comparison), st.reference,
                      static_cast<GLuint>(st.readMask & 0xFF));
        // The operation applies only where both the stencil and the depth test pass; a fragment
        // that fails either leaves the stored value alone.
        glStencilOp(GL_KEEP, GL_KEEP, StencilOperation(st.operation));
        glStencilMask(static_cast<GLuint>(st.writeMask & 0xFF));
      } else {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
      }
      // Bit 8 is red, 4 green, 2 blue and 1 alpha. A mask of 15 writes everything, while 0 leaves
      // the colours untouched, so a graphic can shape the stencil without being seen.
      glColorMask((st.colorMask & 8) != 0, (st.colorMask & 4) != 0, (st.colorMask & 2) != 0,
                  (st.colorMask & 1) != 0);
      glUniform1i(alphaClip, st.alphaClip ? 1 : 0);
    }
    GLuint texture = 0;
    switch (batch.source) {
      case Source::Atlas:
        texture = device_.glyphs.Texture();
        break;
      case Source::Texture:
        texture = device_.resources.Texture(batch.texture);
        break;
      case Source::White:
        break;
    }
    // Covers the White source as well as a lookup that yields no texture, so that the batch does
    // not sample whatever was bound before.
    if (texture == 0) texture = device_.resources.white();
    if (last == nullptr || texture != lastTexture) glBindTexture(GL_TEXTURE_2D, texture);
    if (last == nullptr || batch.coverage != last->coverage)
      glUniform1i(coverage, batch.coverage ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++device_.drawCalls;
    // Counted per batch on each replay, so redrawing an unchanged canvas adds to it again.
    if (batch.stencil.comparison != 0 && (batch.stencil.writeMask & 0xFF) != 0) ++stencilWrites_;
    last = &batch;
    lastTexture = texture;
  }
}

// The clip is passed by value: what a mask narrows reaches its own subtree and not its siblings.
// An inactive object ends the walk for everything below it, while a disabled or culled graphic
// skips only itself and its children are still visited.
void CanvasDrawer::Visit(Transform& transform, const Canvas& root, Clip clip) {
  SceneObject* object = transform.sceneObject();
  if (object == nullptr || !object->activeInHierarchy()) return;
  if (&transform != root.transform()) {
    // A nested canvas that sorts on its own is drawn as its own root.
    if (const Canvas* nested = object->GetComponent<Canvas>();
        nested != nullptr && nested->isActiveAndEnabled() && nested->isDrawingRoot()) {
      return;
    }
  }
  // The object's own graphic is drawn before the clip is narrowed, so a mask limits its children
  // and not itself. A mask whose graphic is hidden still clips.
  const Mask* mask = object->GetComponent<Mask>();
  const bool masking = mask != nullptr && mask->MaskEnabled();
  if (Graphic* graphic = object->GetComponent<Graphic>();
      graphic != nullptr && graphic->isActiveAndEnabled() && !graphic->canvasRenderer().cull &&
      !(masking && !mask->showMaskGraphic)) {
    DrawGraphic(*graphic, clip);
  }
  if (masking) {
    Graphic* shape = mask->graphic();
    clip = Narrow(clip, shape->transform()->localToWorldMatrix(), shape->rectTransform()->rect());
  }
  if (const RectMask2D* rectMask = object->GetComponent<RectMask2D>();
      rectMask != nullptr && rectMask->isActiveAndEnabled()) {
    clip = Narrow(clip, transform.localToWorldMatrix(), rectMask->clipRect());
  }
  for (int32_t i = 0; i < transform.childCount(); ++i) {
    if (Transform* child = transform.GetChild(i)) Visit(*child, root, clip);
  }
}

// Projects the four corners to pixels and takes the upright box around them, intersected with the
// clip so far. A rotated rectangle therefore clips to its bounding box, which is larger than the
// rectangle itself.
CanvasDrawer::Clip CanvasDrawer::Narrow(const Clip& clip, const Matrix4x4& toWorld,
                                        const Rect& local) const {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  const float xs[2] = {local.xMin(), local.xMax()};
  const float ys[2] = {local.yMin(), local.yMax()};
  for (float x : xs) {
    for (float y : ys) {
      const Vector3 world = toWorld.MultiplyPoint3x4(Vector3(x, y, 0.0f));
      const Vector4 c = viewProjection_ * Vector4(world.x, world.y, world.z, 1.0f);
      // A corner at or behind the eye has no place on screen, as dividing by its w would mirror it
      // or blow it up. If all four are skipped, the box keeps its inverted start values and ends
      // up empty below.
      if (c.w <= 1e-6f) continue;
      // From the -1 to 1 range to pixels: 0 in a viewport starting at 0 and 800 wide lands on 400.
      const float px = viewport_.x + (c.x / c.w * 0.5f + 0.5f) * viewport_.width;
      const float py = viewport_.y + (c.y / c.w * 0.5f + 0.5f) * viewport_.height;
      x0 = std::min(x0, px), y0 = std::min(y0, py);
      x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
  }
  Clip out;
  out.active = true;
  out.x0 = x0, out.y0 = y0, out.x1 = x1, out.y1 = y1;
  if (clip.active) {
    out.x0 = std::max(out.x0, clip.x0), out.y0 = std::max(out.y0, clip.y0);
    out.x1 = std::min(out.x1, clip.x1), out.y1 = std::min(out.y1, clip.y1);
  }
  // An empty result stays active with zero size. Marked inactive it would mean no clip at all, and
  // the masked children would be drawn in full.
  if (!std::isfinite(out.x0 + out.x1 + out.y0 + out.y1) || out.x1 < out.x0 || out.y1 < out.y0) {
    out.x0 = out.y0 = out.x1 = out.y1 = 0;  // clips everything
  }
  return out;
}

void CanvasDrawer::DrawGraphic(Graphic& graphic, const Clip& clip) {
  // A clip under half a pixel wide or high counts as empty; this is also where children of a
  // zero-size clip drop out.
  if (clip.active && (clip.x1 - clip.x0 < 0.5f || clip.y1 - clip.y0 < 0.5f)) return;
  const Matrix4x4 toWorld = graphic.transform()->localToWorldMatrix();
  // One infinite or NaN element would spoil every vertex made from the matrix, so the graphic is
  // left out.
  for (int i = 0; i < 16; ++i) {
    if (!std::isfinite(toWorld[i])) return;
  }
  const Color color = graphic.drawnColor();
  clip_ = clip.active ? clip : Clip();
  stencil_ = CanvasStencil::Of(graphic);
  // Text is not tested for alpha here, because DrawText works out its own tint and each character
  // brings its own colour.
  if (auto* text = dynamic_cast<Text*>(&graphic)) {
    DrawText(*text, toWorld);
  } else if (auto* image = dynamic_cast<Image*>(&graphic)) {
    if (color.a > 0.0f) DrawImage(*image, toWorld, color);
  } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
    if (color.a > 0.0f) DrawRawImage(*raw, toWorld, color);
  }
}

// Must come before the quads it is meant for, and after the graphic's stencil has been set, which
// it reads from the member. It compares GL texture names, so two sources that resolve to one
// texture can share a batch.
void CanvasDrawer::Use(Source source, const Texture* texture, bool coverage, const Clip& clip) {
  GLuint name = 0;
  switch (source) {
    case Source::Atlas:
      name = device_.glyphs.Texture();
      break;
    case Source::Texture:
      name = device_.resources.Texture(texture);
      break;
    case Source::White:
      name = device_.resources.white();
      break;
  }
  const bool sameClip = clip.active == drawnClip_.active &&
                        (!clip.active || (clip.x0 == drawnClip_.x0 && clip.y0 == drawnClip_.y0 &&
                                          clip.x1 == drawnClip_.x1 && clip.y1 == drawnClip_.y1));
  // The old batch is closed before the members below take the new state, as Flush reads them. With
  // no vertices yet there is nothing to close, and the new state simply replaces the old.
  if (batch_.size() > batchStart_ &&
      (name != texture_ || coverage != coverage_ || !sameClip || !(stencil_ == drawnStencil_)))
    Flush();
  texture_ = name;
  source_ = source;
  sourceTexture_ = texture;
  coverage_ = coverage;
  drawnClip_ = clip;
  drawnStencil_ = stencil_;
}

// Corners run bottom left, bottom right, top right, top left, and become the triangles 0 1 2 and 0
// 2 3. DrawText and the radial fill rewrite the last six vertices by position and rely on this
// order. Vertices hold world positions and their own colour, so quads of different objects and
// colours fit in one batch.
void CanvasDrawer::Quad(const Matrix4x4& toWorld, float x0, float y0, float x1, float y1, float u0,
                        float v0, float u1, float v1, const Color& color) {
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  GlVertex corner[4];
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = toWorld.MultiplyPoint3x4(Vector3(xs[i], ys[i], 0.0f));
    GlVertex& v = corner[i];
    v = GlVertex{};
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.uv[0] = us[i], v.uv[1] = vs[i];
    v.color[0] = color.r, v.color[1] = color.g, v.color[2] = color.b, v.color[3] = color.a;
  }
  batch_.insert(batch_.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
}

void CanvasDrawer::Flush() {
  // Keeps empty batches out of the list, which lets Build call this even when nothing was drawn.
  if (batch_.size() == batchStart_) return;
  Batch batch;
  batch.first = batchStart_;
  batch.count = batch_.size() - batchStart_;
  batch.source = source_;
  batch.texture = source_ == Source::Texture ? sourceTexture_ : nullptr;
  batch.coverage = coverage_;
  batch.clip = drawnClip_.active ? drawnClip_ : Clip();
  batch.stencil = drawnStencil_;
  batches_.push_back(batch);
  batchStart_ = batch_.size();
}

void CanvasDrawer::DrawImage(Image& image, const Matrix4x4& toWorld, const Color& color) {
  Rect r = image.rectTransform()->rect();
  const Sprite* sprite = image.overrideSprite();
  const Texture2D* texture = sprite != nullptr ? sprite->texture() : nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // A texture without pixels draws nothing, whereas a missing sprite or a sprite without a texture
  // goes on as a plain coloured box.
  if (texture != nullptr && !SpriteUv(*sprite, u0, v0, u1, v1)) return;
  if (texture == nullptr && device_.glyphs.Ready()) {
    // A plain colour: the atlas's full-coverage texel, so that it batches with text.
    Use(Source::Atlas, nullptr, true, clip_);
    // All four corners now read the texture coordinate 0, 0, so the whole box samples that one
    // texel.
    u1 = v1 = 0.0f;
  } else {
    Use(Source::Texture, texture, false, clip_);
  }
  const bool fits = image.type == Image::Type::Simple || image.type == Image::Type::Filled;
  // Done before any fill is cut, so that a fill amount is measured on the fitted picture and not
  // on the whole box.
  if (fits && image.preserveAspect && sprite != nullptr) r = FitAspect(r, *sprite);
  if (image.type == Image::Type::Tiled && sprite != nullptr) {
    // Tile size in local units: a sprite 64 pixels wide at 32 pixels per unit repeats every 2
    // units.
    const float ppu = image.pixelsPerUnit() * image.pixelsPerUnitMultiplier;
    const float tw = sprite->rect().width / std::max(ppu, 1e-6f);
    const float th = sprite->rect().height / std::max(ppu, 1e-6f);
    // A step of zero would keep the loops below from ever advancing.
    if (tw <= 0 || th <= 0) return;
    const float nx = std::ceil(r.width / tw), ny = std::ceil(r.height / th);
    // The count is kept in floats, so a huge box cannot overflow an integer. At 100 by 50 tiles,
    // 5000 in all, the sprite is stretched once over the box instead.
    if (nx * ny > kMaxTiles) {
      Quad(toWorld, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, color);
      return;
    }
    // The small margin keeps rounding errors from adding a sliver of a tile at the far edge.
    for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += th) {
      const float y1 = std::min(y + th, r.yMax());
      // The last row is cut, not squeezed: in a box 5 high with tiles of 2, the third row is 1
      // high and shows the lower half of the sprite. Columns are cut the same way.
      const float tv = v0 + (v1 - v0) * (y1 - y) / th;
      for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tw) {
        const float x1 = std::min(x + tw, r.xMax());
        Quad(toWorld, x, y, x1, y1, u0, v0, u0 + (u1 - u0) * (x1 - x) / tw, tv, color);
      }
    }
    return;
  }
  if (image.type == Image::Type::Filled) {
    const float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      // The texture range shrinks with the box, so the picture is uncovered and not squashed: 0.25
      // of a box 200 wide shows a strip of 50 with a quarter of the sprite. Origin 1 grows from
      // the right edge, others from the left.
      const float w = r.width * amount;
      if (image.fillOrigin == 1) {
        Quad(toWorld, r.xMax() - w, r.yMin(), r.xMax(), r.yMax(), u1 - (u1 - u0) * amount, v0, u1,
             v1, color);
      } else {
        Quad(toWorld, r.xMin(), r.yMin(), r.xMin() + w, r.yMax(), u0, v0, u0 + (u1 - u0) * amount,
             v1, color);
      }
      return;
    }
    if (image.fillMethod == Image::FillMethod::Vertical) {
      const float h = r.height * amount;
      // Origin 1 fills down from the top and keeps the upper part of the sprite; others fill up
      // from the bottom.
      if (image.fillOrigin == 1) {
        Quad(toWorld, r.xMin(), r.yMax() - h, r.xMax(), r.yMax(), u0, v1 - (v1 - v0) * amount, u1,
             v1, color);
      } else {
        Quad(toWorld, r.xMin(), r.yMin(), r.xMax(), r.yMin() + h, u0, v0, u1,
             v0 + (v1 - v0) * amount, color);
      }
      return;
    }
    if (amount < 1.0f) {
      // Radial fills: a fan from the centre, swept from the top, clipped to the rectangle.
      const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
      const float cx = r.center().x, cy = r.center().y;
      // Finds where a ray from the centre leaves the box. Angle 0 points up and positive angles
      // turn clockwise; the nearer of the side and the top or bottom wins. In a 200 by 100 box, 90
      // degrees gives 100 to the side, the middle of the right edge. The huge value stands for a
      // ray parallel to that pair of edges.
      auto edge = [&](float angle) {
        const float dx = std::sin(angle), dy = std::cos(angle);
        const float sx = std::abs(dx) > 1e-6f ? r.width * 0.5f / std::abs(dx) : 1e30f;
        const float sy = std::abs(dy) > 1e-6f ? r.height * 0.5f / std::abs(dy) : 1e30f;
        const float s = std::min(sx, sy);
        return Vector2(cx + dx * s, cy + dy * s);
      };
      const float sign = image.fillClockwise ? 1.0f : -1.0f;
      const float sweep = 2.0f * 3.14159265f * amount;
      auto uvOf = [&](const Vector2& p) {
        return Vector2(u0 + (u1 - u0) * (p.x - r.xMin()) / r.width,
                       v0 + (v1 - v0) * (p.y - r.yMin()) / r.height);
      };
      const Vector2 c(cx, cy);
      const Vector2 uc = uvOf(c);
      for (int i = 0; i < steps; ++i) {
        const Vector2 a = edge(sign * sweep * static_cast<float>(i) / steps);
        const Vector2 b = edge(sign * sweep * static_cast<float>(i + 1) / steps);
        const Vector2 ua = uvOf(a), ub = uvOf(b);
        // A degenerate quad (two corners at the centre) carries the triangle.
        Quad(toWorld, 0, 0, 0, 0, 0, 0, 0, 0, color);
        // Taken anew on each step, because adding a quad may move the vertex storage.
        GlVertex* q = &batch_[batch_.size() - 6];
        const Vector2 ps[3] = {c, a, b};
        const Vector2 us[3] = {uc, ua, ub};
        for (int k = 0; k < 6; ++k) {
          // The first three vertices form the slice; the other three all sit at the centre, a
          // triangle without area that draws nothing.
          const int src = k < 3 ? k : 0;
          const Vector3 p = toWorld.MultiplyPoint3x4(Vector3(ps[src].x, ps[src].y, 0.0f));
          q[k].position[0] = p.x, q[k].position[1] = p.y, q[k].position[2] = p.z;
          q[k].uv[0] = us[src].x, q[k].uv[1] = us[src].y;
        }
      }
      return;
    }
  }
  if (image.type == Image::Type::Sliced && !image.fillCenter) return;
  Quad(toWorld, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, color);
}

void CanvasDrawer::DrawRawImage(RawImage& image, const Matrix4x4& toWorld, const Color& color) {
  const Rect r = image.rectTransform()->rect();
  const Texture* texture = image.texture();
  if (texture != nullptr && (texture->width() <= 0 || texture->height() <= 0)) return;
  Use(Source::Texture, texture, false, clip_);
  // The rectangle goes out unclamped, so beyond 0 to 1 the texture's wrap mode decides what is
  // seen.
  const Rect& uv = image.uvRect;
  Quad(toWorld, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(),
       color);
}

void CanvasDrawer::DrawText(Text& text, const Matrix4x4& toWorld) {
  GlyphAtlas& atlas = device_.glyphs;
  if (!atlas.Ready()) return;
  const TextInfo& info = text.textInfo();
  Color tint = text.canvasRenderer().GetColor();
  // This holds only the renderer's colour and the group's fade; the character's own colour is
  // multiplied in further down.
  tint.a *= CanvasGroup::Resolve(text.transform()).alpha;
  if (tint.a <= 0.0f) return;
  const std::string& file = FontFile(text.font);
  // Every glyph into the atlas first, so that the atlas texture bound below holds them all.
  for (const TextCharacterInfo& c : info.characterInfo) {
    if (c.isVisible && !c.isSprite && !IsSpace(c.character)) atlas.Find(c.character, c.bold, file);
  }
  bool any = false;
  for (const TextCharacterInfo& c : info.characterInfo) {
    if (!c.isVisible || IsSpace(c.character)) continue;
    if (c.isSprite) {
      // The sprite is found by atlas and name, which the kept draw lists cannot watch.
      if (watch_ != nullptr) watch_->MarkVolatile();
      // Drawn as a textured image keeping the sprite's aspect; the glyph batch starts
      // again after it.
      if (const Sprite* sprite = InlineSprite(c)) DrawInlineSprite(*sprite, c, toWorld, tint);
      // The sprite made its own texture current, so the next glyph has to call Use again.
      any = false;
      continue;
    }
    const GlyphAtlas::Glyph& g = atlas.Find(c.character, c.bold, file);
    if (g.empty) continue;
    if (!any) {
      Use(Source::Atlas, nullptr, true, clip_);
      any = true;
    }
    // The glyph's cell (its advance by one em) placed in the character's laid-out box, its
    // bitmap cut to the box.
    const float bw = c.topRight.x - c.bottomLeft.x;
    const float bh = c.topRight.y - c.bottomLeft.y;
    if (bw <= 0 || bh <= 0) continue;
    // Without a point size the em is derived from the box: a height of 24 gives 20.
    const float em = c.pointSize > 0 ? c.pointSize : bh / 1.2f;
    // The glyph keeps its shape: one em across, narrowed only when its advance is wider
    // than the box, and centred in the box.
    const float sx = std::min(em, bw / g.advance);
    const float left = c.bottomLeft.x + (bw - g.advance * sx) * 0.5f;
    const float baseY = c.bottomLeft.y + (bh - em) * 0.5f;
    float x0 = left + g.x0 * sx, x1 = left + g.x1 * sx;
    float y0 = baseY + g.y0 * em, y1 = baseY + g.y1 * em;
    float u0 = g.u0, u1 = g.u1, v0 = g.v0, v1 = g.v1;
    // The uncut box and coordinates are kept, since the cut texture range is interpolated over the
    // whole glyph.
    const float ox0 = x0, ox1 = x1, oy0 = y0, oy1 = y1;
    const float ou0 = u0, ou1 = u1, ov0 = v0, ov1 = v1;
    x0 = std::max(ox0, c.bottomLeft.x), x1 = std::min(ox1, c.topRight.x);
    y0 = std::max(oy0, c.bottomLeft.y), y1 = std::min(oy1, c.topRight.y);
    // Passing this also proves that the uncut box has a width and a height, so the divisions below
    // cannot be by zero.
    if (x1 <= x0 || y1 <= y0) continue;
    // A glyph from -2 to 8 cut at 0 starts a fifth of the way into its texture range.
    u0 = ou0 + (ou1 - ou0) * (x0 - ox0) / (ox1 - ox0);
    u1 = ou0 + (ou1 - ou0) * (x1 - ox0) / (ox1 - ox0);
    v0 = ov0 + (ov1 - ov0) * (y0 - oy0) / (oy1 - oy0);
    v1 = ov0 + (ov1 - ov0) * (y1 - oy0) / (oy1 - oy0);
    Color color = c.color * tint;
    const float slant = c.italic ? 0.2f : 0.0f;
    if (slant == 0.0f) {
      Quad(toWorld, x0, y0, x1, y1, u0, v0, u1, v1, color);
    } else {
      // Italic: the top edge leans right, kept inside the box.
      const float lean = std::min(slant * (y1 - y0), (x1 - x0) * 0.3f);
      Quad(toWorld, x0, y0, x1 - lean, y1, u0, v0, u1, v1, color);
      GlVertex* q = &batch_[batch_.size() - 6];
      // Of the six vertices, 2 and 4 are the top right corner and 5 the top left. Only positions
      // move; the texture coordinates stay, which is what slants the letter.
      for (int k : {2, 4, 5}) {
        const Vector3 p =
            toWorld.MultiplyPoint3x4(Vector3((k == 5 ? x0 : x1 - lean) + lean, y1, 0.0f));
        q[k].position[0] = p.x, q[k].position[1] = p.y, q[k].position[2] = p.z;
      }
    }
    if (c.underline) {
      const float thickness = std::max(em * 0.06f, 1.0f);
      Use(Source::White, nullptr, false, clip_);
      Quad(toWorld, c.bottomLeft.x, baseY + atlas.baseline() * em * 0.5f, c.topRight.x,
           baseY + atlas.baseline() * em * 0.5f + thickness, 0, 0, 1, 1, color);
      // Later glyphs skip Use while the flag is set, so the atlas must be made current again here.
      Use(Source::Atlas, nullptr, true, clip_);
    }
  }
}

const std::string& CanvasDrawer::FontFile(const std::string& path) {
  auto found = fontFiles_.find(path);
  if (found == fontFiles_.end()) {
    // Texts in the UI font name a font that is not shipped: they draw in the atlas's own,
    // which is no error to log.
    const auto file = Resources::Find(path);
    // A font that was not found is remembered as an empty string and is not searched for again.
    // Map entries stay in place when others are added, so the reference DrawText holds remains
    // valid.
    found = fontFiles_.emplace(path, file ? file->string() : std::string()).first;
  }
  return found->second;
}

void CanvasDrawer::DrawInlineSprite(const Sprite& sprite, const TextCharacterInfo& c,
                                    const Matrix4x4& toWorld, const Color& tint) {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!SpriteUv(sprite, u0, v0, u1, v1)) return;
  const float bw = c.topRight.x - c.bottomLeft.x;
  const float bh = c.topRight.y - c.bottomLeft.y;
  if (bw <= 0 || bh <= 0) return;
  // One em high, as a glyph is, centred in the line's box.
  const float em = std::min(c.pointSize > 0 ? c.pointSize : bh / 1.2f, bh);
  const Rect box(c.bottomLeft.x, c.bottomLeft.y + (bh - em) * 0.5f, bw, em);
  // A sprite twice as wide as high in a box 10 wide, with an em of 20, is drawn 10 by 5 and
  // centred in that em.
  const Rect r = FitAspect(box, sprite);
  // The picture keeps its own colours (a text's colour is for its letters, often a dark
  // grey) and fades with the character and the text.
  const Color color(1.0f, 1.0f, 1.0f, c.color.a * tint.a);
  if (color.a <= 0.0f) return;
  Use(Source::Texture, sprite.texture(), false, clip_);
  Quad(toWorld, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, color);
}

}  // namespace engine::gl
