#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// The one vertex layout of every draw: position, normal, uv, colour.
struct GlVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

// Points attributes 0 to 3 of the bound vertex array at the bound buffer's `GlVertex` fields.
void BindVertexLayout();

// A mesh on the GPU: one vertex array, one index buffer with each submesh's range.
struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  struct Range {
    GLsizei first = 0;
    GLsizei count = 0;
  };
  std::vector<Range> submeshes;
  bool hasColors = false;
};

// An off-screen colour and depth-stencil target of one size. A sampled target draws its
// colour into a texture (with mipmaps) that draws can sample; others into a renderbuffer.
class GlTarget {
 public:
  // `sampled`: the colour is a texture draws can sample; `depth`: with a depth and stencil
  // buffer.
  explicit GlTarget(bool sampled = false, bool depth = true)
      : sampled_(sampled), withDepth_(depth) {}
  ~GlTarget() = default;
  // Makes it (again) of that size and binds it; false when the driver refuses.
  bool Bind(int width, int height);
  // Reads the colour back, rows from the top, straight alpha.
  Raster Read() const;
  // The same into `out`, whose storage is reused when it has the size already.
  void ReadInto(Raster& out) const;
  // The same for a target drawn upside down (its first row is the picture's top): the rows
  // are read as they are, without a copy.
  void ReadUpsideDownInto(Raster& out) const;
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint framebuffer() const { return fbo_; }
  // The colour texture of a sampled target; 0 for others.
  GLuint colorTexture() const { return sampled_ ? color_ : 0; }
  // Remakes the colour texture's smaller levels after a draw.
  void UpdateMipmaps() const;
  // Frees the GL objects.
  void Free();

 private:
  bool sampled_ = false;
  bool withDepth_ = true;
  GLuint fbo_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The rows as OpenGL gives them (from the bottom), kept between reads.
  mutable std::vector<uint8_t> upward_;
};

// The GPU copies of textures and meshes, made on first use and made again when the asset
// changed (a texture's Apply, a mesh's geometry). Copies of destroyed assets are freed by
// Sweep.
class GlResources {
 public:
  // The texture's GL name; the 1 x 1 white texture for null, a texture with no pixels or
  // one too large for the driver.
  GLuint Texture(const engine::Texture* texture);
  GLuint white();
  // Null for a null mesh or one with nothing to draw.
  const GlMesh* Mesh(const engine::Mesh* mesh);
  // Frees what belongs to destroyed assets.
  void Sweep();
  // The GPU picture a camera draws a render texture into, made or resized to the
  // texture's size and bound; null when the driver refuses.
  GlTarget* BindRenderTarget(const RenderTexture* texture);
  // The render texture's GPU picture; null when it has none of the texture's size.
  const GlTarget* FindRenderTarget(const RenderTexture* texture) const;
  // The render texture being drawn into: a draw that samples it meets white, since a
  // texture cannot be read while it is written.
  const RenderTexture* drawing = nullptr;

 private:
  struct TextureEntry {
    Ref<engine::Texture> texture;
    GLuint name = 0;
    int64_t version = -1;
    int width = 0;
    int height = 0;
  };
  struct MeshEntry {
    Ref<engine::Mesh> mesh;
    uint64_t version = 0;
    GlMesh gl;
    bool empty = true;
  };
  void Upload(TextureEntry& entry, const engine::Texture& texture);
  static void Upload(MeshEntry& entry, const engine::Mesh& mesh);
  static void Free(GlMesh& mesh);

  std::unordered_map<const void*, TextureEntry> textures_;
  std::unordered_map<const void*, MeshEntry> meshes_;
  struct TargetEntry {
    Ref<engine::Texture> texture;
    GlTarget target{true};
  };
  std::unordered_map<const void*, TargetEntry> targets_;
  GLuint white_ = 0;
};

}  // namespace engine::gl
