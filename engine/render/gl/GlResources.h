#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Raster.h"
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
  GLuint white_ = 0;
};

// An off-screen colour and depth-stencil target of one size.
class GlTarget {
 public:
  ~GlTarget() = default;
  // Makes it (again) of that size and binds it; false when the driver refuses.
  bool Bind(int width, int height);
  // Reads the colour back, rows from the top, straight alpha.
  Raster Read() const;
  // The same into `out`, whose storage is reused when it has the size already.
  void ReadInto(Raster& out) const;
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint framebuffer() const { return fbo_; }

 private:
  GLuint fbo_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The rows as OpenGL gives them (from the bottom), kept between reads.
  mutable std::vector<uint8_t> upward_;
};

}  // namespace engine::gl
