/*
 * Draws the scene's cameras with OpenGL, into render textures, an offscreen screen that can be
 * read back, or the window. DrawScreen sorts the cameras, draws those with a target texture first,
 * then the screen cameras, then the overlay canvases. DrawCamera clears its rectangle and runs
 * renderers, image effects and canvases in that order. DrawRenderers turns what the camera sees
 * into draw items, each with a Look derived from its material, sorts and groups them, and sets the
 * GL state per group. The device, the cached scene lists and the frame's counters are shared by
 * these steps, and GL state set by one step is seen by the next.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ActivityEpoch.h"
#include "engine/core/HierarchyEpoch.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WillRenderObject.h"
#include "engine/render/gl/CanvasDrawer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlEffects.h"
#include "engine/scene/Find.h"
#include "engine/ui/canvas/Canvas.h"

namespace engine::gl {

namespace {

// The sky a camera clearing to the skybox shows: zenith, horizon and ground colours, tinted
// and exposed by the skybox material's "_Tint" and "_Exposure" when it has them.
constexpr Color kZenith(0.28f, 0.45f, 0.72f, 1.0f);
constexpr Color kHorizon(0.72f, 0.80f, 0.88f, 1.0f);
constexpr Color kGround(0.35f, 0.33f, 0.31f, 1.0f);
// The limit itself still counts as opaque: queue 2500 sorts with the opaque draws, 2501 with the
// transparent ones.
constexpr int kOpaqueQueueLimit = 2500;

// One NaN or infinite element is enough to reject a matrix; callers then skip the draw instead of
// passing the value on to GL.
bool Finite(const Matrix4x4& m) {
  for (int i = 0; i < 16; ++i) {
    if (!std::isfinite(m[i])) return false;
  }
  return true;
}

// Maps a material's numeric blend property to the GL factor. The fraction is dropped, and 1 shares
// the default with any number that has no case, so an unknown value acts as GL_ONE.
GLenum BlendFactor(float value) {
  switch (static_cast<int>(value)) {
    case 0:
      return GL_ZERO;
    case 2:
      return GL_DST_COLOR;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_DST_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_COLOR;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_SRC_ALPHA_SATURATE;
    case 10:
      return GL_ONE_MINUS_SRC_ALPHA;
    default:
      return GL_ONE;
  }
}

// How a material draws.
struct Look {
  bool draw = true;
  // GlowLookOf also uses 3, for the glow shell. The mode is part of the key that picks the shader
  // program.
  int mode = 0;  // 0 unlit, 1 lit, 2 error
  Color color = Color::white;
  const Texture* texture = nullptr;
  Vector4 textureST = Vector4(1, 1, 0, 0);
  // Negative means no alpha test; from zero up, DrawRenderers picks the cutout variant of the
  // shader.
  float cutoff = -1.0f;
  bool blend = false;
  GLenum src = GL_ONE;
  GLenum dst = GL_ZERO;
  bool zwrite = true;
  bool depthTest = true;
  bool colorWrite = true;
  bool premultiply = false;
  int queue = 2000;
  // The glow shell: the mesh scaled about its origin by 1 + xyz * w, its depth pushed back
  // a little so that the object wins where they coincide (a flat panel) and only the rim
  // beyond it shows.
  Vector4 extrude = Vector4(0, 0, 0, 0);
  // DrawRenderers answers this flag with the polygon offset and the culling of front faces.
  bool behind = false;
};

// compare cuts the range to the string's length, so a string shorter than the prefix compares
// unequal and does not throw.
bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The glow shaders: a shell around the object, grown by "_Outline" (each axis corrected by
// "_ScaleTrick"), in "_GlowColor" at "_Opacity", added to what lies behind it. The visible
// variant shows through other geometry.
Look GlowLookOf(const Material& material, const std::string& name) {
  Look look;
  look.mode = 3;
  // Each property has a fallback, so a glow material lacking some of them still draws; without
  // "_Outline" the shell has the size of the object itself.
  const Color glow =
      material.HasProperty("_GlowColor") ? material.GetColor("_GlowColor") : Color(1, 0, 0, 1);
  const float opacity = material.HasProperty("_Opacity") ? material.GetFloat("_Opacity") : 1.0f;
  // Three quarters at full opacity, so that a shell in front of its object leaves it legible.
  look.color = Color(glow.r, glow.g, glow.b, std::clamp(glow.a * opacity, 0.0f, 1.0f) * 0.75f);
  const Vector4 trick =
      material.HasProperty("_ScaleTrick") ? material.GetVector("_ScaleTrick") : Vector4(1, 1, 1, 1);
  const float outline = material.HasProperty("_Outline") ? material.GetFloat("_Outline") : 0.0f;
  // With a trick of (1, 1, 1) and an outline of 0.05 the vertex shader scales the mesh by 1.05 on
  // each axis.
  look.extrude = Vector4(trick.x, trick.y, trick.z, outline);
  look.blend = true;
  look.src = GL_SRC_ALPHA;
  look.dst = GL_ONE;
  look.zwrite = false;
  look.behind = true;
  // Without the depth test the shell shows through whatever stands in front of it.
  look.depthTest = name != "Halvex/GlowVisible";
  // At least 2501, so that the shell sorts behind the opaque draws and blends over a picture that
  // already holds them.
  look.queue = std::max(material.renderQueue(), kOpaqueQueueLimit + 1);
  return look;
}

// What a sprite or particle renderer without a material draws with: alpha blended, no
// depth writes, in the transparent queue, as the default sprite and particle materials do.
Look DefaultAlphaLook() {
  Look look;
  look.blend = true;
  look.src = GL_SRC_ALPHA;
  look.dst = GL_ONE_MINUS_SRC_ALPHA;
  look.zwrite = false;
  look.queue = 3000;
  return look;
}

// Derives the drawing state from the shader's name, the material's properties and its keywords.
// Later blocks override earlier ones, so their order matters: the depth-write default needs the
// blend decision, and the mask's overrides must come after both.
Look LookOf(const Material* material, bool alphaBlendByDefault) {
  Look look;
  const Shader* shader = material != nullptr ? material->shader() : nullptr;
  // A missing material or shader gets the error look, so the object stays visible instead of
  // vanishing.
  if (shader == nullptr || shader->isErrorShader()) {
    look.mode = 2;
    return look;
  }
  const std::string& name = shader->name();
  // Skybox materials are not drawn on meshes; DrawSky reads the sky's material from the render
  // settings.
  if (StartsWith(name, "Skybox/")) {
    look.draw = false;
    return look;
  }
  if (StartsWith(name, "Halvex/Glow")) return GlowLookOf(*material, name);
  // The standard shaders and their variants ("Vertex Color Standard") are lit.
  look.mode = name.find("Standard") != std::string::npos ? 1 : 0;
  if (material->HasProperty("_Color")) {
    look.color = material->GetColor("_Color");
  } else if (material->HasProperty("_TintColor")) {
    // Particle shaders double their tint, so that grey (0.5) shows the texture as it is.
    const Color tint = material->GetColor("_TintColor");
    look.color = Color(tint.r * 2.0f, tint.g * 2.0f, tint.b * 2.0f, tint.a * 2.0f);
  }
  // The scale goes to xy and the offset to zw, the order in which the vertex shader applies them:
  // uv * xy + zw.
  if (material->HasProperty("_MainTex")) {
    look.texture = material->GetTexture("_MainTex");
    const Vector2 scale = material->GetTextureScale("_MainTex");
    const Vector2 offset = material->GetTextureOffset("_MainTex");
    look.textureST = Vector4(scale.x, scale.y, offset.x, offset.y);
  }
  look.queue = material->renderQueue();
  // Explicit blend factors win over what the queue or the name suggests. The pair one and zero
  // just replaces the target, so it counts as not blended and the draw can still be batched.
  if (material->HasProperty("_SrcBlend") && material->HasProperty("_DstBlend")) {
    look.src = BlendFactor(material->GetFloat("_SrcBlend"));
    look.dst = BlendFactor(material->GetFloat("_DstBlend"));
    look.blend = !(look.src == GL_ONE && look.dst == GL_ZERO);
  } else if (alphaBlendByDefault || look.queue > kOpaqueQueueLimit ||
             name.find("Transparent") != std::string::npos || StartsWith(name, "Sprites/") ||
             StartsWith(name, "UI/")) {
    // Reached without explicit factors, when the caller, the queue or the shader's name calls for
    // transparency.
    look.blend = true;
    look.src = GL_SRC_ALPHA;
    look.dst = GL_ONE_MINUS_SRC_ALPHA;
  }
  // Without a "_ZWrite" property, opaque draws write depth and blended ones do not, so that
  // blended surfaces don't hide each other.
  look.zwrite =
      material->HasProperty("_ZWrite") ? material->GetFloat("_ZWrite") != 0.0f : !look.blend;
  if (material->IsKeywordEnabled("_ALPHATEST_ON")) {
    look.cutoff = material->HasProperty("_Cutoff") ? material->GetFloat("_Cutoff") : 0.5f;
  }
  look.premultiply = material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  if (name == "UI/RenderAboveUi" || name == "Hidden/OverlayShader") look.depthTest = false;
  // A mask leaves its depth and no colour. DrawRenderers sees this and draws the sky before it, as
  // the sky could not pass the mask's depth afterwards.
  if (name == "Masked/Mask") {
    look.colorWrite = false;
    look.zwrite = true;
    look.blend = false;
  }
  // A blended material whose raw queue is negative moves to the transparent range, so that it
  // sorts back to front after the opaque draws. A raw queue of zero or more is kept even when it
  // is opaque.
  if (look.blend && look.queue <= kOpaqueQueueLimit && material->rawRenderQueue() < 0) {
    look.queue = 3000;
  }
  return look;
}

// Decides whether two draws may share one instanced call, which sets its state from the first of
// them. It compares each field of Look; a field added there must be added here too, or draws that
// differ in it would be merged.
bool SameLook(const Look& a, const Look& b) {
  return a.draw == b.draw && a.mode == b.mode && a.color == b.color && a.texture == b.texture &&
         a.textureST == b.textureST && a.cutoff == b.cutoff && a.blend == b.blend &&
         a.src == b.src && a.dst == b.dst && a.zwrite == b.zwrite && a.depthTest == b.depthTest &&
         a.colorWrite == b.colorWrite && a.premultiply == b.premultiply && a.queue == b.queue &&
         a.extrude == b.extrude && a.behind == b.behind;
}

// One thing to draw: a submesh of a GPU mesh, or triangles made this frame.
struct DrawItem {
  // Null when the item draws its own triangles instead.
  const GlMesh* mesh = nullptr;
  size_t submesh = 0;
  std::vector<GlVertex> triangles;
  // Stays the identity for sprites, lines and particles, whose vertices are already in world
  // space.
  Matrix4x4 model = Matrix4x4::identity;
  Look look;
  // The squared distance from the camera; it serves for comparing, so the square root is spared.
  float distance = 0.0f;
  // The sequence in which items were collected, which settles ties in the sort.
  size_t order = 0;
};

// The value initialisation zeroes the rest of the vertex, so the normal is (0, 0, -1).
GlVertex MakeVertex(const Vector3& p, const Vector2& uv, const Color& c) {
  GlVertex v{};
  v.position[0] = p.x;
  v.position[1] = p.y;
  v.position[2] = p.z;
  v.normal[2] = -1.0f;
  v.uv[0] = uv.x;
  v.uv[1] = uv.y;
  v.color[0] = c.r;
  v.color[1] = c.g;
  v.color[2] = c.b;
  v.color[3] = c.a;
  return v;
}

// Splits the quad along its a-c diagonal. The corners must run around the outline; given
// crosswise, the two triangles would fold over each other.
void PushQuad(std::vector<GlVertex>& out, const GlVertex& a, const GlVertex& b, const GlVertex& c,
              const GlVertex& d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Builds the sprite's quad in world space from its bounds and its rectangle in the texture. The
// result is empty when there is no sprite or no usable texture, and the caller then skips the
// renderer.
std::vector<GlVertex> SpriteTriangles(const SpriteRenderer& r) {
  std::vector<GlVertex> out;
  const Sprite* sprite = r.sprite();
  if (sprite == nullptr || sprite->texture() == nullptr) return out;
  const Texture2D* texture = sprite->texture();
  // The sizes are divisors below, so a texture without pixels has to stop here.
  if (texture->width() <= 0 || texture->height() <= 0) return out;
  const Bounds b = sprite->bounds();
  const Vector3 lo = b.min(), hi = b.max();
  const Rect& rect = sprite->rect();
  // A rectangle at x 64, 32 wide, in a texture 256 wide gives u from 0.25 to 0.375.
  float u0 = rect.x / static_cast<float>(texture->width());
  float u1 = (rect.x + rect.width) / static_cast<float>(texture->width());
  float v0 = rect.y / static_cast<float>(texture->height());
  float v1 = (rect.y + rect.height) / static_cast<float>(texture->height());
  // Flipping swaps the texture coordinates and leaves the corners alone, so the sprite mirrors in
  // place.
  if (r.flipX) std::swap(u0, u1);
  if (r.flipY) std::swap(v0, v1);
  const Matrix4x4 m = r.transform()->localToWorldMatrix();
  auto at = [&](float x, float y) { return m.MultiplyPoint3x4(Vector3(x, y, 0.0f)); };
  PushQuad(out, MakeVertex(at(lo.x, lo.y), Vector2(u0, v0), r.color),
           MakeVertex(at(hi.x, lo.y), Vector2(u1, v0), r.color),
           MakeVertex(at(hi.x, hi.y), Vector2(u1, v1), r.color),
           MakeVertex(at(lo.x, hi.y), Vector2(u0, v1), r.color));
  return out;
}

// A ribbon through the positions, turned towards the camera.
std::vector<GlVertex> LineTriangles(const LineRenderer& r, const Vector3& eye) {
  std::vector<GlVertex> out;
  std::vector<Vector3> points = r.GetPositions();
  // Fewer than two points make no segment; this also keeps n - 1 below from being zero.
  if (points.size() < 2) return out;
  if (!r.useWorldSpace) {
    const Matrix4x4 m = r.transform()->localToWorldMatrix();
    for (Vector3& p : points)
      p = m.MultiplyPoint3x4(p);
  }
  // The first point is repeated at the end, so the closing segment goes through the same loop:
  // three points become four, and three segments.
  if (r.loop) points.push_back(points.front());
  const size_t n = points.size();
  // The length covered up to each point, which TextureU receives together with the total.
  std::vector<float> travelled(n, 0.0f);
  for (size_t i = 1; i < n; ++i)
    travelled[i] = travelled[i - 1] + Vector3::Distance(points[i - 1], points[i]);
  const float total = travelled.back();
  const int count = static_cast<int>(n);
  const Vector3 facing = r.transform()->forward();
  for (size_t i = 0; i + 1 < n; ++i) {
    // Width and colour follow the point's index, not the length: with five points the second
    // segment runs from 0.25 to 0.5 however long it is.
    const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    const Vector3 a = points[i], b = points[i + 1];
    const Vector3 along = b - a;
    // The ribbon widens at right angles to the segment and to the facing direction: the line's own
    // forward axis, or the direction from the segment's middle to the eye.
    Vector3 side = r.alignment == LineAlignment::TransformZ
                       ? Vector3::Cross(along, facing)
                       : Vector3::Cross(along, eye - (a + b) * 0.5f);
    // A segment of no length, or one that runs along the facing direction, has no usable side
    // vector; normalising it would give garbage.
    if (side.magnitude() < 1e-6f) continue;
    side = side.normalized();
    // Half the width goes to each side of the line.
    const float w0 = r.WidthAt(t0) * r.widthMultiplier * 0.5f;
    const float w1 = r.WidthAt(t1) * r.widthMultiplier * 0.5f;
    const float u0 = r.TextureU(static_cast<int>(i), count, travelled[i], total);
    const float u1 = r.TextureU(static_cast<int>(i + 1), count, travelled[i + 1], total);
    const Color c0 = Color::Lerp(r.startColor, r.endColor, t0);
    const Color c1 = Color::Lerp(r.startColor, r.endColor, t1);
    PushQuad(out, MakeVertex(a - side * w0, Vector2(u0, 0), c0),
             MakeVertex(b - side * w1, Vector2(u1, 0), c1),
             MakeVertex(b + side * w1, Vector2(u1, 1), c1),
             MakeVertex(a + side * w0, Vector2(u0, 1), c0));
  }
  return out;
}

// The living particles as quads facing the camera, in their colours and sizes.
std::vector<GlVertex> ParticleTriangles(const ParticleSystemRenderer& r, const Camera& camera) {
  // Each particle becomes a quad spanned by the camera's right and up axes, so the vertices are
  // valid for this camera only and are built anew for each one.
  std::vector<GlVertex> out;
  const auto* system = r.sceneObject()->GetComponent<ParticleSystem>();
  if (system == nullptr) return out;
  const Vector3 right = camera.transform()->right();
  const Vector3 up = camera.transform()->up();
  // Two triangles per particle make six vertices.
  out.reserve(system->particles().size() * 6);
  for (const ParticleSystem::Particle& p : system->particles()) {
    const Vector3 c = system->WorldPosition(p);
    const float half = system->SizeOf(p) * 0.5f;
    const Color color = system->ColorOf(p);
    const Vector3 x = right * half, y = up * half;
    PushQuad(out, MakeVertex(c - x - y, Vector2(0, 0), color),
             MakeVertex(c + x - y, Vector2(1, 0), color),
             MakeVertex(c + x + y, Vector2(1, 1), color),
             MakeVertex(c - x + y, Vector2(0, 1), color));
  }
  return out;
}

// A white disc whose alpha falls off to its rim: the particles' shape without a texture.
const Texture* SoftDisc() {
  // Made at the first use and kept by this static reference, so later calls return the same
  // texture.
  static Ref<Texture2D> disc;
  if (!disc) {
    constexpr int kSize = 32;
    Texture2D* texture = Texture2D::Create(kSize, kSize, false);
    texture->name("Soft Particle");
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Maps pixel centres to the range -1 to 1: x = 0 gives -0.96875 and x = 31 gives 0.96875,
        // so the disc is symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        // One at the centre, zero at the rim; the clamp keeps the corners beyond the rim at zero.
        const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // The smoothstep curve eases both ends of the fall-off: 0.5 stays 0.5, while 0.25 drops to
        // about 0.16.
        texture->SetPixel(x, y, Color(1, 1, 1, t * t * (3.0f - 2.0f * t)));
      }
    }
    texture->Apply();
    disc = texture;
  }
  return disc.get();
}

// Whether the box lies wholly beyond one clip plane of `clip`: outside the view.
bool OutsideView(const Matrix4x4& clip, const Bounds& box) {
  // Counts, for each clip plane, how many of the box's corners lie beyond it. The test is
  // conservative: a box that is out of view but not wholly beyond a single plane is still drawn,
  // whereas a box rejected here cannot be visible.
  const Vector3 lo = box.min(), hi = box.max();
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the counter choose the low or high end of x, y and z, so 0 to 7 visits
    // each corner once.
    const Vector4 p = clip * Vector4((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                     (corner & 4) ? hi.z : lo.z, 1.0f);
    // Comparing with w avoids the division, which would go wrong for corners behind the eye. A
    // comparison with NaN is false, so such a corner counts as inside.
    outside[0] += p.x < -p.w;
    outside[1] += p.x > p.w;
    outside[2] += p.y < -p.w;
    outside[3] += p.y > p.w;
    outside[4] += p.z < -p.w;
    outside[5] += p.z > p.w;
  }
  return std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

// Whether a later screen camera paints over every pixel of this one: it clears the colour
// over at least the same rectangle, so nothing this camera draws would stay visible.
bool CoveredByLater(const Camera& camera, const std::vector<Camera*>& cameras, size_t index) {
  // The list must already be in drawing order, since only the cameras after the index are looked
  // at. One camera has to cover the rectangle alone; two halves together do not count.
  const Rect mine = camera.pixelRect();
  for (size_t i = index + 1; i < cameras.size(); ++i) {
    const Camera& later = *cameras[i];
    if (later.targetTexture.get() != nullptr) continue;
    // The other clear modes keep the colour already there, so the earlier picture would show
    // through.
    if (later.clearFlags != CameraClearFlags::SolidColor &&
        later.clearFlags != CameraClearFlags::Skybox)
      continue;
    const Rect r = later.pixelRect();
    // Half a pixel of slack absorbs rounding in the rectangles: a later camera starting at 0.3
    // still covers one that starts at 0.
    if (r.xMin() <= mine.xMin() + 0.5f && r.yMin() <= mine.yMin() + 0.5f &&
        r.xMax() >= mine.xMax() - 0.5f && r.yMax() >= mine.yMax() - 0.5f)
      return true;
  }
  return false;
}

// GL reads sixteen floats from m00 on, column by column and untransposed, so the matrix has to be
// stored that way without gaps.
void SetMatrix(GLint location, const Matrix4x4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, &m.m00);
}

// Makes the target opaque whatever alpha the clears and blends left: a clear of the alpha
// channel alone.
void ClearAlpha(GLuint framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // A clear obeys the scissor and the colour mask, so the scissor must be off to reach the whole
  // target, and the mask restored afterwards or later draws would change alpha alone.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// GL_MESA_pack_invert's pixel-store setting (not in the core header).
constexpr GLenum kPackInvertMesa = 0x8758;

// Whether glReadPixels can hand the rows over from the top (the driver's row-order
// extension): the read then turns the picture the right way up in the copy it makes anyway.
bool ReadsRowsFromTheTop() {
  // The answer is worked out once, at the first call, which therefore needs a current GL context.
  static const bool supported = [] {
    GLint count = 0;
    // A core profile no longer offers the extensions as one string; they are asked for by index.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
      const auto* name =
          reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      if (name != nullptr && std::string_view(name) == "GL_MESA_pack_invert") return true;
    }
    return false;
  }();
  return supported;
}

}  // namespace

// Creates the renderer on first use and makes the GL context current on each call, so callers can
// issue GL calls straight away. It returns null when there is no context or the shaders do not
// build.
GlRenderer* GlRenderer::Instance() {
  static std::unique_ptr<GlRenderer> renderer;
  static bool failed = false;
  // A failure is final for the process: later calls return null at once and do not repeat the
  // attempt or its log messages.
  if (failed) return nullptr;
  if (!GlContext::MakeCurrent()) {
    failed = true;
    return nullptr;
  }
  if (!renderer) {
    renderer.reset(new GlRenderer());
    if (!renderer->Init()) {
      renderer.reset();
      failed = true;
      return nullptr;
    }
  }
  return renderer.get();
}

GlRenderer::GlRenderer() = default;
// Defined here because deleting the canvas drawer and the effects needs their complete types,
// which this file includes.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
  std::string error;
  // The device comes first, since the canvas drawer and the effects are both built on it.
  if (!device_.Init(error)) {
    Log::ErrorFormat("No OpenGL renderer: the shaders do not build: {0}", error);
    return false;
  }
  canvas_ = std::make_unique<CanvasDrawer>(device_);
  effects_ = std::make_unique<GlEffects>(device_);
  if (!effects_->Init(error)) {
    Log::ErrorFormat("No OpenGL renderer: the effect shaders do not build: {0}", error);
    return false;
  }
  // Registered last, so that render textures get this reader only once the renderer is complete.
  RenderTexture::SetGpuReader(&GlRenderer::ReadBack);
  return true;
}

// Copies a render texture's picture from the GPU into the raster. False means that there is no
// renderer or that the texture has no GPU target, and the raster is then left untouched.
bool GlRenderer::ReadBack(const RenderTexture& texture, Raster& out) {
  GlRenderer* renderer = Instance();
  if (renderer == nullptr || !GlContext::MakeCurrent()) return false;
  const GlTarget* target = renderer->device_.resources.FindRenderTarget(&texture);
  if (target == nullptr) return false;
  // The read binding is put back afterwards, so that a read in the middle of other drawing does
  // not disturb it.
  GLint framebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  target->ReadInto(out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  ++renderer->readBacks_;
  return true;
}

// True the first time an id is seen. This keeps a broken camera, target or renderer from logging
// the same message each frame.
bool GlRenderer::FirstReport(int32_t instanceId) {
  return reported_.insert(instanceId).second;
}

// Pairs with EndFrame. The statistics start from zero here, so they describe the latest frame or
// single-camera render.
void GlRenderer::BeginFrame() {
  device_.resources.Sweep();
  device_.drawCalls = 0;
  stats_ = FrameStats();
}

// Takes over the device's draw count and leaves the default framebuffer bound.
void GlRenderer::EndFrame() {
  stats_.drawCalls = device_.drawCalls;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Renders one camera outside the normal screen pass, into its target texture or else into the
// offscreen screen. False means that nothing was drawn.
bool GlRenderer::RenderCamera(Camera& camera) {
  BeginFrame();
  bool drawn = false;
  if (camera.targetTexture.get() != nullptr) {
    drawn = RenderIntoTarget(camera);
  } else if (screen_.Bind(std::max(Screen::width(), 1), std::max(Screen::height(), 1))) {
    drawn = DrawCamera(camera, screen_.width(), screen_.height());
  }
  EndFrame();
  return drawn;
}

bool GlRenderer::RenderIntoTarget(Camera& camera) {
  RenderTexture* target = camera.targetTexture.get();
  const int w = target->width();
  const int h = target->height();
  // Sizes are checked before any GPU target is bound; an empty or oversized one is reported once
  // and skipped.
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    if (FirstReport(target->GetInstanceID())) {
      Log::ErrorFormat("The render texture '{0}' of {1} x {2} is not drawn into", target->name(), w,
                       h);
    }
    return false;
  }
  GlTarget* gpu = device_.resources.BindRenderTarget(target);
  if (gpu == nullptr) return false;
  glViewport(0, 0, w, h);
  // A scissor left on by an earlier step would confine the clear to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  // The whole target starts transparent black, so parts outside the camera's rectangle hold no
  // leftovers.
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Names the target being drawn for as long as DrawCamera runs; it must be reset afterwards, or
  // later draws would still count as drawing into it.
  device_.resources.drawing = target;
  const bool drawn = DrawCamera(camera, w, h);
  device_.resources.drawing = nullptr;
  if (drawn) ++stats_.cameras;
  // The picture stays on the GPU, where draws sample it; reading its contents reads it back.
  gpu->UpdateMipmaps();
  // Marked even when the camera drew nothing, since the clear above has already replaced the
  // contents.
  target->MarkDrawnOnGpu();
  return drawn;
}

// Draws a whole frame into the given framebuffer, where 0 is the window's. The caller brackets it
// with BeginFrame and EndFrame.
void GlRenderer::DrawScreen(int width, int height, GLuint framebuffer) {
  std::vector<Camera*> cameras = Camera::allCameras();
  // Cameras of equal depth keep their listed order, so the result does not flicker between frames.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Cameras with a target texture first: the screen may show their pictures.
  for (Camera* camera : cameras) {
    if (camera->targetTexture.get() == nullptr) continue;
    // When Notify returns true the cached renderer and light lists are dropped, and the next
    // FindScene collects them again.
    if (WillRenderObject::Notify(*camera)) sceneFound_ = false;
    RenderIntoTarget(*camera);
  }
  // Drawing into target textures has changed the binding and the viewport, so both are set only
  // now.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  // Clearing depth obeys the depth mask; with writes off the clear would do nothing.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // LeavesNoTrace compares this count with the current one to learn whether a canvas has written
  // stencil since the clear.
  const uint64_t stencilAtClear = canvas_->stencilWrites();
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* camera = cameras[i];
    if (camera->targetTexture.get() != nullptr) continue;
    // Called before the two skips below, so a camera that ends up not drawn still sends its
    // notification.
    if (WillRenderObject::Notify(*camera)) sceneFound_ = false;
    // One pass per view: a camera whose picture a later one clears away is not drawn, nor
    // one that would only clear depth nobody reads afterwards.
    if (CoveredByLater(*camera, cameras, i)) continue;
    if (LeavesNoTrace(*camera, cameras, i, stencilAtClear)) {
      camera->RunImageEffects();  // records nothing: it has no effect to run
      continue;
    }
    if (DrawCamera(*camera, width, height)) ++stats_.cameras;
  }
  // Overlay canvases (and camera canvases without a camera) over the screen's pixels.
  glViewport(0, 0, width, height);
  // One unit is one pixel with the origin at the lower left, and the wide depth range keeps
  // canvases with large z offsets from being clipped.
  const Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f,
                                            static_cast<float>(height), -100000.0f, 100000.0f);
  for (Canvas* canvas : Canvas::DrawingRoots()) {
    const bool overlay =
        canvas->renderMode() == RenderMode::ScreenSpaceOverlay ||
        (canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera() == nullptr);
    if (!overlay) continue;
    canvas_->Draw(*canvas, pixels,
                  Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), false);
    ++stats_.canvases;
  }
}

// Draws the frame offscreen and returns it as a raster with the top row first and opaque alpha.
// The reference is to picture_, so the next call overwrites what it shows.
const Raster& GlRenderer::RenderScreen(int width, int height) {
  BeginFrame();
  bool read = false;
  if (width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
      screen_.Bind(width, height)) {
    DrawScreen(width, height, screen_.framebuffer());
    if (ReadsRowsFromTheTop()) {
      // The alpha clear goes with the frame's draws; the read's rows come from the top.
      ClearAlpha(screen_.framebuffer(), width, height);
      // The setting applies to each later read as well, so it is switched off again right after
      // this one.
      glPixelStorei(kPackInvertMesa, GL_TRUE);
      screen_.ReadUpsideDownInto(picture_);
      glPixelStorei(kPackInvertMesa, GL_FALSE);
    } else if (upright_.Bind(width, height)) {
      // One pass on the GPU turns the rows the right way up and makes the screen opaque,
      // whatever alpha the clears and blends left; the read then needs no copy.
      const int draws = device_.drawCalls;
      // Anything that could reject or mix a pixel is switched off, so that the pass replaces the
      // whole picture whatever state the last canvas left.
      glViewport(0, 0, width, height);
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_STENCIL_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      device_.upright.Use();
      glUniform1i(device_.upright.Uniform("uPicture"), 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, screen_.colorTexture());
      // The screen has no smaller levels: without this filter its texture is incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      device_.DrawFullScreen();
      glBindTexture(GL_TEXTURE_2D, 0);
      // Put back on, as the other draws in this file leave it.
      glEnable(GL_DEPTH_TEST);
      device_.drawCalls = draws;  // not a draw of the picture
      upright_.ReadUpsideDownInto(picture_);
    } else {
      ClearAlpha(screen_.framebuffer(), width, height);
      screen_.ReadInto(picture_);
    }
    read = true;
  }
  // An invalid size or a failed bind returns an empty raster, not the previous frame's picture.
  if (!read) picture_ = Raster();
  EndFrame();
  return picture_;
}

// Draws straight into the window's framebuffer. Nothing is read back, so the rows need no turning
// and alpha no clear.
void GlRenderer::PresentScreen(int width, int height) {
  BeginFrame();
  if (width > 0 && height > 0) DrawScreen(width, height, 0);
  EndFrame();
}

// Whether drawing this camera could change nothing that is seen. Doubtful cases answer false,
// since a needless draw costs time while a wrong skip loses part of the picture.
bool GlRenderer::LeavesNoTrace(Camera& camera, const std::vector<Camera*>& cameras, size_t index,
                               uint64_t stencilWrites) {
  // These modes paint the camera's rectangle even when the scene is empty.
  if (camera.clearFlags == CameraClearFlags::SolidColor ||
      camera.clearFlags == CameraClearFlags::Skybox)
    return false;
  if (camera.clearFlags == CameraClearFlags::Depth) {
    // Clearing depth also clears stencil. If a canvas wrote stencil since the screen's clear,
    // skipping this camera would leave those values for later draws.
    if (canvas_->stencilWrites() != stencilWrites) return false;
    // A later screen camera that clears nothing would test against the depth this one was meant to
    // reset, for example geometry of an earlier camera that should no longer hide it.
    for (size_t i = index + 1; i < cameras.size(); ++i) {
      if (cameras[i]->targetTexture.get() == nullptr &&
          cameras[i]->clearFlags == CameraClearFlags::Nothing)
        return false;
    }
  }
  for (const ImageEffect* effect : camera.sceneObject()->GetComponents<ImageEffect>()) {
    if (effect->isActiveAndEnabled() && effect->runsAfterRender()) return false;
  }
  // The notification just before may have dropped the cached lists, so they are refreshed before
  // use.
  FindScene();
  // Goes by layer alone, without the view test: a renderer off to the side still keeps the camera.
  for (const Renderer* renderer : sceneRenderers_) {
    if (renderer->isActiveAndEnabled() && camera.DrawsLayer(renderer->sceneObject()->layer()))
      return false;
  }
  for (const MeshDraw& draw : Graphics::FrameDraws()) {
    if (draw.mesh && (!draw.camera || draw.camera.get() == &camera) &&
        camera.DrawsLayer(draw.layer))
      return false;
  }
  // Mirrors the choice in DrawCanvasesOf; a canvas kind added there must be added here, or its
  // camera could be skipped.
  for (Canvas* canvas : Canvas::DrawingRoots()) {
    const RenderMode mode = canvas->renderMode();
    if (mode == RenderMode::ScreenSpaceCamera && canvas->worldCamera() == &camera) return false;
    if (mode == RenderMode::WorldSpace && camera.DrawsLayer(canvas->sceneObject()->layer()))
      return false;
  }
  return true;
}

// Draws one camera into the framebuffer that is bound now, whose full size is given by width and
// height. False means that the viewport or the matrices were unusable and nothing was touched.
bool GlRenderer::DrawCamera(Camera& camera, int width, int height) {
  const Rect r = camera.pixelRect();
  // Rounded to whole pixels, with halves going away from zero: a left edge at 100.5 becomes 101.
  const int x = static_cast<int>(std::lround(r.x));
  const int y = static_cast<int>(std::lround(r.y));
  const int w = static_cast<int>(std::lround(r.width));
  const int h = static_cast<int>(std::lround(r.height));
  // The size is also checked for NaN and infinity, because rounding those gives an unspecified
  // integer that could look valid.
  if (!std::isfinite(r.width) || !std::isfinite(r.height) || w <= 0 || h <= 0) {
    if (FirstReport(camera.GetInstanceID())) {
      Log::WarningFormat("The camera '{0}' has an empty viewport and draws nothing",
                         camera.sceneObject()->name());
    }
    return false;
  }
  // The view is applied first, then the projection.
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  if (!Finite(viewProjection)) {
    if (FirstReport(camera.GetInstanceID())) {
      Log::WarningFormat("The camera '{0}' has no valid pose or projection and draws nothing",
                         camera.sceneObject()->name());
    }
    return false;
  }
  glViewport(x, y, w, h);
  // A camera over the whole target clears without a scissor: llvmpipe clears a scissored
  // rectangle by drawing it, a whole target at once.
  if (x <= 0 && y <= 0 && x + w >= width && y + h >= height) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    // The viewport does not limit glClear; the scissor does. In a split screen 1920 wide, the
    // camera at x = 960 would otherwise wipe the left half too.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
  }
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      // Needed before each depth clear, since the previous draw may have left depth writes off.
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Skybox:
      // The sky itself is drawn with the renderers.
      glDepthMask(GL_TRUE);
      // The colour is left as it is, because DrawRenderers paints the sky over the whole viewport.
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      // Colour, depth and stencil stay, so this camera's objects are depth tested against those of
      // the cameras before it.
      break;
  }
  // Clipping to the viewport already confines the triangles, so the draws need no scissor.
  glDisable(GL_SCISSOR_TEST);
  DrawRenderers(camera, viewProjection, camera.clearFlags == CameraClearFlags::Skybox);
  // The camera's image effects work on its picture before its canvases go on top.
  camera.RunImageEffects();
  if (!camera.imageEffectSteps().steps().empty()) {
    GLint framebuffer = 0;
    // Asked from GL because the camera may be drawing into a render texture, the offscreen screen
    // or the window.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    GlView view;
    view.framebuffer = static_cast<GLuint>(framebuffer);
    view.x = x, view.y = y, view.width = w, view.height = h;
    view.viewProjection = viewProjection;
    view.own = camera.targetTexture.get();
    effects_->Run(camera.imageEffectSteps(), view);
  }
  // After the effects the canvases still get the rounded viewport, so they line up with the drawn
  // picture.
  DrawCanvasesOf(camera, viewProjection,
                 Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h)));
  return true;
}

// Collects the renderers and lights again only when the activity or hierarchy counter has moved,
// or the lists were dropped. Several cameras in one frame can thus share one search. Users still
// check isActiveAndEnabled for each entry.
void GlRenderer::FindScene() {
  const SceneStamp now{detail::ActivityEpochCounter(), detail::HierarchyEpochCounter()};
  if (sceneFound_ && now == sceneStamp_) return;
  sceneRenderers_ = FindObjectsOfType<Renderer>();
  sceneLights_ = FindObjectsOfType<Light>();
  sceneStamp_ = now;
  sceneFound_ = true;
}

// Works in stages: collect the visible items, sort them, decide when the sky goes in, gather the
// lights, group equal opaque draws, then draw the groups. The stages depend on each other;
// grouping and the sky's place both rely on the sorted order.
void GlRenderer::DrawRenderers(Camera& camera, const Matrix4x4& viewProjection, bool sky) {
  const Vector3 eye = camera.transform()->position();
  std::vector<DrawItem> items;
  size_t order = 0;
  auto add = [&](DrawItem item, const Renderer& renderer) {
    // The distance goes to the centre of the renderer's bounds, so submeshes of one renderer tie
    // and fall back to their collecting order.
    item.order = order++;
    item.distance = (renderer.bounds().center - eye).sqrMagnitude();
    items.push_back(std::move(item));
  };
  FindScene();
  for (Renderer* renderer : sceneRenderers_) {
    if (!renderer->isActiveAndEnabled()) continue;
    if (!camera.DrawsLayer(renderer->sceneObject()->layer())) continue;
    // What lies outside the view costs no draw.
    if (OutsideView(viewProjection, renderer->bounds())) {
      ++stats_.culled;
      continue;
    }
    const Matrix4x4 model = renderer->transform()->localToWorldMatrix();
    // A pose with NaN would spread into the normal matrix and the vertices, so the renderer is
    // reported once and left out.
    if (!Finite(model)) {
      if (FirstReport(renderer->GetInstanceID())) {
        Log::WarningFormat("'{0}' has no valid pose and is not drawn",
                           renderer->sceneObject()->name());
      }
      continue;
    }
    const Mesh* mesh = nullptr;
    if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer)) {
      const MeshFilter* filter = meshRenderer->sceneObject()->GetComponent<MeshFilter>();
      mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
      mesh = skinned->sharedMesh();
    } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
      DrawItem item;
      item.triangles = SpriteTriangles(*sprite);
      if (item.triangles.empty()) continue;
      if (sprite->sharedMaterial() != nullptr) {
        item.look = LookOf(sprite->sharedMaterial(), true);
      } else {
        item.look = DefaultAlphaLook();
      }
      // The sprite's own texture replaces the material's. Its coordinates already select the
      // sprite's rectangle, so a material's tiling or offset would shift them into a neighbouring
      // picture.
      item.look.texture = sprite->sprite()->texture();
      item.look.textureST = Vector4(1, 1, 0, 0);
      if (item.look.draw) add(std::move(item), *renderer);
      continue;
    } else if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(renderer)) {
      DrawItem item;
      item.triangles = ParticleTriangles(*particles, camera);
      if (item.triangles.empty()) continue;
      if (particles->sharedMaterial() != nullptr) {
        item.look = LookOf(particles->sharedMaterial(), true);
        // Particles are not lit here.
        if (item.look.mode == 1) item.look.mode = 0;
      } else {
        item.look = DefaultAlphaLook();
      }
      // Covers both a missing material and one without a texture; the quads would otherwise show
      // as hard squares.
      if (item.look.texture == nullptr) item.look.texture = SoftDisc();
      if (item.look.draw) add(std::move(item), *renderer);
      continue;
    } else if (auto* line = dynamic_cast<LineRenderer*>(renderer)) {
      DrawItem item;
      item.triangles = LineTriangles(*line, eye);
      if (item.triangles.empty()) continue;
      // A line without a material gets the error look, unlike sprites and particles, which have a
      // default.
      item.look = LookOf(line->sharedMaterial(), false);
      if (item.look.draw) add(std::move(item), *renderer);
      continue;
    } else {
      // Other kinds of renderer draw nothing here.
      continue;
    }
    // The mesh's GPU copy; null leaves the renderer out.
    const GlMesh* gpu = device_.resources.Mesh(mesh);
    if (gpu == nullptr) continue;
    const auto& materials = renderer->sharedMaterials();
    // One item per submesh that has a material: three submeshes with one material give one draw,
    // two submeshes with five materials give two. No materials still give one, in the error look.
    const size_t count = std::max<size_t>(1, std::min(materials.size(), gpu->submeshes.size()));
    for (size_t s = 0; s < count; ++s) {
      DrawItem item;
      item.mesh = gpu;
      item.submesh = s;
      item.model = model;
      item.look = LookOf(s < materials.size() ? materials[s].get() : nullptr, false);
      if (item.look.draw) add(std::move(item), *renderer);
    }
  }
  // Mesh draws that code submitted for this frame.
  for (const MeshDraw& draw : Graphics::FrameDraws()) {
    // A draw without a camera goes to each camera, one with a camera only to that one.
    if (!draw.mesh || (draw.camera && draw.camera.get() != &camera)) continue;
    if (!camera.DrawsLayer(draw.layer) || !Finite(draw.matrix)) continue;
    const GlMesh* gpu = device_.resources.Mesh(draw.mesh.get());
    // The cast turns a negative submesh into a huge number, so this one comparison rejects both
    // ends.
    if (gpu == nullptr || static_cast<size_t>(draw.submesh) >= gpu->submeshes.size()) continue;
    DrawItem item;
    item.mesh = gpu;
    item.submesh = static_cast<size_t>(draw.submesh);
    item.model = draw.matrix;
    item.look = LookOf(draw.material.get(), false);
    item.order = order++;
    // The matrix's translation column, the mesh's origin in the world; no bounds are consulted
    // here, so these draws are not culled either.
    const Vector3 at(draw.matrix.m03, draw.matrix.m13, draw.matrix.m23);
    item.distance = (at - eye).sqrMagnitude();
    if (item.look.draw) items.push_back(std::move(item));
  }
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    // The split into opaque and transparent comes first. The loops below rely on it: once one item
    // is over the limit, so are those after it.
    const bool at = a.look.queue > kOpaqueQueueLimit, bt = b.look.queue > kOpaqueQueueLimit;
    if (at != bt) return !at;
    if (a.look.queue != b.look.queue) return a.look.queue < b.look.queue;
    // Transparent back to front; opaque front to back, so that the depth test spares the
    // shading of what is hidden.
    if (a.distance != b.distance) return at ? a.distance > b.distance : a.distance < b.distance;
    // A last key that differs for each item keeps the order the same from run to run.
    return a.order < b.order;
  });
  // The sky goes after the opaque draws, so that the pixels they cover are never shaded for
  // it; not when an opaque draw leaves its pixels without colour or depth (a depth-only
  // mask, a draw without the depth test): there the sky must already be in the picture.
  bool skyAfterOpaque = sky;
  for (const DrawItem& item : items) {
    // The list is sorted, so the first transparent item ends the search.
    if (item.look.queue > kOpaqueQueueLimit) break;
    if (!item.look.colorWrite || !item.look.depthTest || !item.look.zwrite) skyAfterOpaque = false;
  }
  // Drawn first and without the depth test, so it fills the viewport and the objects go over it.
  if (sky && !skyAfterOpaque) DrawSky(camera, viewProjection, false);
  if (items.empty()) {
    // A view without objects still shows its sky.
    if (skyAfterOpaque) DrawSky(camera, viewProjection, true);
    return;
  }

  // Ambient light and the lights of the world.
  Color ambient = RenderSettings::ambientLight();
  // The intensity applies to skybox ambient only; in other modes the colour is used as it is.
  if (RenderSettings::ambientMode() == AmbientMode::Skybox) {
    ambient = ambient * RenderSettings::ambientIntensity();
  }
  // Four floats per light, zeroed so that slots without a light upload zeros.
  float positions[kMaxLights * 4] = {}, colors[kMaxLights * 4] = {}, spots[kMaxLights * 4] = {};
  float spotScales[kMaxLights] = {};
  int lights = 0;
  std::string kinds;  // one letter per light, for the lit program's variant
  for (Light* light : sceneLights_) {
    // Light slots are fixed at kMaxLights; the first usable lights in the list win, without regard
    // to distance or brightness.
    if (lights == kMaxLights) break;
    if (!light->isActiveAndEnabled() || light->type == LightType::Area) continue;
    const Transform* t = light->transform();
    const Vector3 f = t->forward().normalized();
    // A directional light carries the unit vector towards it, the others their position.
    const Vector3 p = light->type == LightType::Directional ? -f : t->position();
    float* pos = positions + lights * 4;
    float* col = colors + lights * 4;
    float* spot = spots + lights * 4;
    pos[0] = p.x, pos[1] = p.y, pos[2] = p.z;
    // The fourth component tells the kinds apart: 0 for a direction, 1 for a position.
    pos[3] = light->type == LightType::Directional ? 0.0f : 1.0f;
    col[0] = light->color.r * light->intensity;
    col[1] = light->color.g * light->intensity;
    col[2] = light->color.b * light->intensity;
    // The inverse range, so a range of 10 gives 0.1; the floor avoids dividing by zero.
    col[3] = 1.0f / std::max(light->range, 1e-5f);
    spot[0] = f.x, spot[1] = f.y, spot[2] = f.z;
    // The cosine of half the cone's angle: 60 degrees gives cos 30, about 0.866. The -2 for other
    // lights lies below any cosine, so no direction falls outside.
    spot[3] = light->type == LightType::Spot
                  ? std::cos(light->spotAngle * 0.5f * 3.14159265f / 180.0f)
                  : -2.0f;
    // The soft rim runs over the fifth of the cone's cosines nearest its edge.
    spotScales[lights] = 1.0f / std::max(0.2f * (1.0f - spot[3]), 1e-6f);
    // One NaN or infinity makes the sum non-finite, so a single test covers them. The count has
    // not moved yet, and the next light overwrites the slot.
    if (!std::isfinite(pos[0] + pos[1] + pos[2] + col[0] + col[1] + col[2] + light->range))
      continue;
    // The letter's place in the string matches the light's slot in the arrays, so the two must
    // advance together.
    kinds += light->type == LightType::Directional ? 'D'
             : light->type == LightType::Spot      ? 'S'
                                                   : 'P';
    ++lights;
  }
  // The frame's uniforms go to each program once, when it is first used.
  struct Bound {
    // Uniform locations are looked up once per program and call, not for each draw.
    const GlProgram* program = nullptr;
    GLint model, normal, color, st, cutoff, premultiply, extrude, instanced;
  };
  // A map keeps its elements in place when others are added, so the pointer in current stays
  // valid.
  std::map<SceneShading, Bound> bound;
  const Bound* current = nullptr;
  // Returns the program for a look, bound and ready, or null if it does not build. The first use
  // in this call also uploads the uniforms that stay the same for the whole camera.
  const auto use = [&](const Look& look) -> const Bound* {
    SceneShading shading;
    shading.mode = look.mode;
    // The error and glow modes ignore the cutoff, so they need no variant of their own for it.
    shading.cutout = look.cutoff >= 0.0f && look.mode != 2 && look.mode != 3;
    // Only lit looks carry the light kinds; unlit ones then share a program whatever lights the
    // scene has.
    if (look.mode == 1) shading.lights = kinds;
    auto found = bound.find(shading);
    if (found == bound.end()) {
      std::string error;
      const GlProgram* program = device_.Scene(shading, error);
      Bound b;
      if (program == nullptr) {
        if (!error.empty()) Log::ErrorFormat("A scene shader does not build: {0}", error);
      } else {
        program->Use();
        SetMatrix(program->Uniform("uViewProjection"), viewProjection);
        glUniform1i(program->Uniform("uTexture"), 0);
        // A variant without lighting lacks these uniforms; their location is then -1, which GL
        // ignores.
        glUniform3f(program->Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
        glUniform4fv(program->Uniform("uLightPosition"), kMaxLights, positions);
        glUniform4fv(program->Uniform("uLightColor"), kMaxLights, colors);
        glUniform4fv(program->Uniform("uLightSpot"), kMaxLights, spots);
        glUniform1fv(program->Uniform("uLightSpotScale"), kMaxLights, spotScales);
        b = {program,
             program->Uniform("uModel"),
             program->Uniform("uNormalMatrix"),
             program->Uniform("uColor"),
             program->Uniform("uTextureST"),
             program->Uniform("uCutoff"),
             program->Uniform("uPremultiply"),
             program->Uniform("uExtrude"),
             program->Uniform("uInstanced")};
      }
      // A failed build is stored as well, with a null program, so further draws in this call skip
      // it without building or logging again.
      found = bound.emplace(shading, b).first;
      current = &found->second;
      return b.program != nullptr ? current : nullptr;
    }
    const Bound& b = found->second;
    if (b.program == nullptr) return nullptr;
    // Spares the switch when consecutive groups use the same program.
    if (current != &b) b.program->Use();
    current = &b;
    return current;
  };

  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, which the sky on the far plane and coplanar draws need.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // Takes effect only while GL_POLYGON_OFFSET_FILL is enabled, which the loop does for glow
  // shells.
  glPolygonOffset(1.0f, 8.0f);
  // Meshes wind their front faces clockwise; the glow shell shows its far side only.
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glActiveTexture(GL_TEXTURE0);
  // Opaque submeshes of one mesh in one look join the group of the nearest of them, and the
  // group draws at once; the depth test makes the order among opaque draws immaterial.
  // Everything else keeps its own draw in the sorted order.
  // A draw that cannot join (a depth-only mask, one without the depth test) closes the
  // groups before it, since what follows it must still be drawn after it.
  std::vector<std::vector<const DrawItem*>> groups;
  groups.reserve(items.size());
  // The first group that may still take members. For A, A, mask, A the groups are {A, A}, {mask},
  // {A}: the last A does not move ahead of the mask.
  size_t open = 0;
  for (const DrawItem& item : items) {
    const bool joins = batching && item.mesh != nullptr && !item.look.blend &&
                       item.look.queue <= kOpaqueQueueLimit && item.look.mode != 2 &&
                       item.look.colorWrite && item.look.depthTest && !item.look.behind;
    bool joined = false;
    if (joins) {
      for (size_t g = open; g < groups.size(); ++g) {
        auto& group = groups[g];
        const DrawItem& first = *group.front();
        // The look is compared in full, because the group's state and uniforms are set from its
        // first member alone.
        if (first.mesh == item.mesh && first.submesh == item.submesh && !first.look.blend &&
            first.look.queue <= kOpaqueQueueLimit && SameLook(first.look, item.look)) {
          group.push_back(&item);
          joined = true;
          break;
        }
      }
    }
    if (!joined) groups.push_back({&item});
    if (!joins) open = groups.size();
  }
  std::vector<Matrix4x4> models;
  GLuint boundTexture = 0;
  // What is bound at the start is not known, so the first group binds its texture even when its id
  // equals the initial 0.
  bool first = true;
  bool skyPending = skyAfterOpaque;
  for (const auto& group : groups) {
    const DrawItem& item = *group.front();
    const Look& look = item.look;
    // The opaque groups are done here and the first transparent one is about to blend, so the sky
    // must go in now.
    if (skyPending && look.queue > kOpaqueQueueLimit) {
      DrawSky(camera, viewProjection, true);
      skyPending = false;
      current = nullptr;  // the sky's program is bound now
    }
    const Bound* program = use(look);
    // A look whose shader does not build is left out; the other groups still draw.
    if (program == nullptr) continue;
    const Bound& u = *program;
    const bool instanced = group.size() > 1;
    glUniform1i(u.instanced, instanced ? 1 : 0);
    if (!instanced) {
      SetMatrix(u.model, item.model);
      // The inverse transpose keeps normals upright to the surface under uneven scaling: a model
      // stretched by 2 along x multiplies the normal's x by 0.5. Instanced draws compute the same
      // in the vertex shader.
      const Matrix4x4 n = item.model.inverse().transpose();
      // Listed column by column, as GL expects.
      const float normal[9] = {n.m00, n.m10, n.m20, n.m01, n.m11, n.m21, n.m02, n.m12, n.m22};
      glUniformMatrix3fv(u.normal, 1, GL_FALSE, normal);
    }
    glUniform4f(u.color, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform4f(u.st, look.textureST.x, look.textureST.y, look.textureST.z, look.textureST.w);
    glUniform1f(u.cutoff, look.cutoff);
    glUniform1i(u.premultiply, look.premultiply ? 1 : 0);
    glUniform4f(u.extrude, look.extrude.x, look.extrude.y, look.extrude.z, look.extrude.w);
    if (look.behind) {
      // Both branches set the state, since the group before may have been of the other kind; the
      // same goes for blending and depth below.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDisable(GL_CULL_FACE);
    }
    const GLuint texture = device_.resources.Texture(look.texture);
    if (first || texture != boundTexture) glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture = texture;
    first = false;
    if (look.blend) {
      glEnable(GL_BLEND);
      // Alpha has its own factors, so it accumulates coverage whatever the colour blend is: 0.5
      // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
      glBlendFuncSeparate(look.src, look.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glDepthMask(look.zwrite ? GL_TRUE : GL_FALSE);
    if (look.depthTest) {
      glEnable(GL_DEPTH_TEST);
    } else {
      // Switching the test off also stops depth writes, whatever the mask above says.
      glDisable(GL_DEPTH_TEST);
    }
    const GLboolean write = look.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(write, write, write, write);
    if (instanced) {
      // The vector is reused from group to group, so its memory is kept.
      models.clear();
      for (const DrawItem* member : group)
        models.push_back(member->model);
      device_.DrawMeshInstanced(*item.mesh, item.submesh, models);
    } else if (item.mesh != nullptr) {
      device_.DrawMesh(*item.mesh, item.submesh);
    } else {
      device_.DrawTriangles(item.triangles.data(), item.triangles.size());
    }
  }
  // Back to the state other steps count on: a mask left off here would also silence the next
  // clear.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  // No transparent group came up, so the sky is still missing and goes in last.
  if (skyPending) DrawSky(camera, viewProjection, true);
}

// Fills the viewport with the gradient sky. With behind set it covers only pixels nothing has been
// drawn to, so the opaque draws must already have written depth; otherwise it paints over
// everything.
void GlRenderer::DrawSky(Camera& camera, const Matrix4x4& viewProjection, bool behind) {
  Color zenith = kZenith, horizon = kHorizon, ground = kGround;
  if (const Material* sky = RenderSettings::skybox()) {
    // A missing tint falls back to 0.5 and a missing exposure to 1, which together give a scale of
    // 1: 0.5 * 2 * 1.
    const Color tint = sky->HasProperty("_Tint") ? sky->GetColor("_Tint") : Color(0.5f, 0.5f, 0.5f);
    const float exposure = sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : 1.0f;
    // A grey tint (0.5) leaves the colours as they are.
    const Color scale(tint.r * 2.0f * exposure, tint.g * 2.0f * exposure, tint.b * 2.0f * exposure);
    zenith = zenith * scale, horizon = horizon * scale, ground = ground * scale;
  }
  Vector3 sun;
  // The shader wants the direction towards the sun, the opposite of the way the light shines.
  if (const Light* light = RenderSettings::sun(); light != nullptr && light->isActiveAndEnabled())
    sun = -light->transform()->forward();
  (void)camera;
  const GlProgram& program = device_.sky;
  program.Use();
  // The shader turns pixels back into world directions, hence the inverse.
  SetMatrix(program.Uniform("uInverseViewProjection"), viewProjection.inverse());
  glUniform3f(program.Uniform("uZenith"), zenith.r, zenith.g, zenith.b);
  glUniform3f(program.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
  glUniform3f(program.Uniform("uGround"), ground.r, ground.g, ground.b);
  glUniform3f(program.Uniform("uSunDirection"), sun.x, sun.y, sun.z);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // An earlier draw may have masked the colour, which would leave the sky invisible.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Behind: the triangle lies on the far plane, where only uncovered pixels still are.
  if (behind) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // The sky must not write depth, so that what is drawn later is tested against the objects alone.
  glDepthMask(GL_FALSE);
  device_.DrawFullScreen();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// Draws the canvases tied to this camera, on top of its finished picture. A world-space canvas is
// drawn by each camera that shows its layer, a camera canvas by its own camera.
void GlRenderer::DrawCanvasesOf(Camera& camera, const Matrix4x4& viewProjection,
                                const Rect& viewport) {
  for (Canvas* canvas : Canvas::DrawingRoots()) {
    const RenderMode mode = canvas->renderMode();
    if (mode == RenderMode::ScreenSpaceCamera && canvas->worldCamera() == &camera) {
      canvas_->Draw(*canvas, viewProjection, viewport, false);
      ++stats_.canvases;
    } else if (mode == RenderMode::WorldSpace &&
               camera.DrawsLayer(canvas->sceneObject()->layer())) {
      // The last argument sets world-space canvases apart; camera and overlay canvases pass false.
      canvas_->Draw(*canvas, viewProjection, viewport, true);
      ++stats_.canvases;
    }
  }
}

}  // namespace engine::gl

namespace engine::gl {
namespace {
// Camera::Render draws through this renderer.
const bool kCameraHook = [] {
  // Runs during static initialisation, so the hook is in place without an explicit call. The
  // renderer itself is created only when a camera first renders, and the hook returns false if
  // that fails.
  Camera::SetRenderHook([](Camera& camera) {
    GlRenderer* renderer = GlRenderer::Instance();
    return renderer != nullptr && renderer->RenderCamera(camera);
  });
  return true;
}();
}  // namespace
}  // namespace engine::gl
