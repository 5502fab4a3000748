/*
 * Keeps GPU copies of meshes, textures and camera pictures in step with the engine's assets, and
 * provides the off-screen targets that cameras draw into. Lookups go by the asset's address, but
 * each entry also holds a `Ref`, so a new asset at a reused address isn't mistaken for the old
 * one. A lookup compares the stored version with the asset's and uploads only on a difference;
 * what cannot be uploaded becomes the white texture or a null mesh. Render textures drawn on the
 * GPU skip the upload and are sampled straight from their target. All of it needs the GL context
 * to be current, and GL objects are released by explicit calls, not by destructors.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::gl {

namespace {

// MirrorOnce shares the endlessly mirrored GL mode, and Repeat leaves the switch for the final
// return, which also catches a value outside the enum.
GLint WrapOf(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
    case TextureWrapMode::MirrorOnce:
      return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Repeat:
      break;
  }
  return GL_REPEAT;
}

// The driver is asked once, on the first call, so a context must be current by then; later calls
// return the kept value.
GLint MaxTextureSize() {
  static GLint size = [] {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    return value;
  }();
  return size;
}

using Vertex = GlVertex;

}  // namespace

// The attribute pointers capture whichever array buffer is bound at the time of the call, so both
// the vertex array and its vertex buffer must be bound first. A vertex is 12 floats: with 4-byte
// floats the stride is 48, and the fields start at bytes 0, 12, 24 and 32.
void BindVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GlVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GlVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GlVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GlVertex, color)));
}

GLuint GlResources::white() {
  if (white_ == 0) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minifying filter wants mipmaps, which this texture lacks; without a plain
    // filter it would be incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

// Gathers the pixels as tightly packed RGBA bytes in `data`, then makes or refills the GL texture.
// `data` stays null when the pixel count or picture size disagrees with the texture's size, and
// the check below turns that into "no texture".
void GlResources::Upload(TextureEntry& entry, const engine::Texture& texture) {
  const int w = texture.width();
  const int h = texture.height();
  const uint8_t* data = nullptr;
  Raster flipped;
  std::vector<uint8_t> bytes;
  if (const auto* t2d = dynamic_cast<const Texture2D*>(&texture)) {
    const auto& pixels = t2d->uploadPixels();
    // The upload reads w * h pixels, so a buffer of another length is refused here rather than
    // read past its end.
    if (pixels.size() == static_cast<size_t>(w) * h) {
      bytes.resize(pixels.size() * 4);
      for (size_t i = 0; i < pixels.size(); ++i) {
        bytes[i * 4 + 0] = pixels[i].r;
        bytes[i * 4 + 1] = pixels[i].g;
        bytes[i * 4 + 2] = pixels[i].b;
        bytes[i * 4 + 3] = pixels[i].a;
      }
      data = bytes.data();
    }
  } else if (const auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
    // The render texture's picture as the renderer last wrote it (rows from the top).
    const Raster& r = rt->contents();
    if (r.width == w && r.height == h && !r.empty()) {
      bytes.resize(r.pixels.size());
      // GL expects the bottom row first, so the rows are copied in reverse: with h = 4, row 0 of
      // the upload comes from picture row 3 and row 3 from picture row 0.
      for (int y = 0; y < h; ++y) {
        std::memcpy(bytes.data() + static_cast<size_t>(y) * r.stride(), r.at(0, h - 1 - y),
                    r.stride());
      }
      data = bytes.data();
    }
  }
  // Any earlier GL texture is deleted too, so an asset that became unusable shows white instead of
  // its old picture. The name 0 is what tells `Texture` to fall back.
  if (w <= 0 || h <= 0 || data == nullptr || w > MaxTextureSize() || h > MaxTextureSize()) {
    if (entry.name != 0) glDeleteTextures(1, &entry.name);
    entry.name = 0;
    return;
  }
  // An existing name is reused, so a changed asset keeps its GL name and only the storage is
  // replaced.
  if (entry.name == 0) glGenTextures(1, &entry.name);
  glBindTexture(GL_TEXTURE_2D, entry.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  const bool point = texture.filterMode == FilterMode::Point;
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrapMode));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrapMode));
}

// Finds or refreshes the GL copy. Some paths leave a texture bound and a cache hit binds nothing,
// so a caller must bind the returned name itself and not count on the binding it had before.
GLuint GlResources::Texture(const engine::Texture* texture) {
  if (texture == nullptr) return white();
  int64_t version = 0;
  const RenderTexture* rt = nullptr;
  if (const auto* t2d = dynamic_cast<const Texture2D*>(texture)) {
    version = t2d->applyCount();
  } else if ((rt = dynamic_cast<const RenderTexture*>(texture)) != nullptr) {
    version = static_cast<int64_t>(rt->contentsVersion());
    // This has to come before the GPU lookup, which would hand back the very texture that is the
    // current colour attachment.
    if (rt == drawing) return white();
    // A picture drawn on the GPU is sampled where it is, with the sampling an uploaded
    // one gets.
    if (rt->drawnOnGpu()) {
      // With no target of the texture's present size, control falls through to the cached upload
      // below, which takes the picture from `contents()`.
      if (const GlTarget* target = FindRenderTarget(rt)) {
        glBindTexture(GL_TEXTURE_2D, target->colorTexture());
        // The sampling state is set on every lookup because the target sets none itself and the
        // texture's filter or wrap mode may have changed since.
        const bool point = texture->filterMode == FilterMode::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture->wrapMode));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture->wrapMode));
        return target->colorTexture();
      }
    }
  }
  TextureEntry& entry = textures_[texture];
  // The `Ref` test catches a new entry and a reused address, the version a changed content, and
  // the sizes a resize. The entry is stamped even when the upload fails, so an unusable texture
  // isn't tried again until one of these changes.
  if (entry.texture.get() != texture || entry.version != version ||
      entry.width != texture->width() || entry.height != texture->height()) {
    entry.texture = Ref<engine::Texture>(const_cast<engine::Texture*>(texture));
    entry.version = version;
    entry.width = texture->width();
    entry.height = texture->height();
    Upload(entry, *texture);
  }
  return entry.name != 0 ? entry.name : white();
}

// Interleaves the mesh's separate arrays into one vertex buffer and joins its submeshes into one
// index buffer. An attribute array whose length differs from the vertex count is ignored as a
// whole and a default used: normal (0, 0, -1), uv (0, 0), white.
void GlResources::Upload(MeshEntry& entry, const engine::Mesh& mesh) {
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uvs = mesh.uv();
  const auto& colors = mesh.colors();
  const size_t n = positions.size();
  std::vector<Vertex> vertices(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = vertices[i];
    v.position[0] = positions[i].x;
    v.position[1] = positions[i].y;
    v.position[2] = positions[i].z;
    const Vector3 normal = normals.size() == n ? normals[i] : Vector3(0, 0, -1);
    v.normal[0] = normal.x;
    v.normal[1] = normal.y;
    v.normal[2] = normal.z;
    const Vector2 uv = uvs.size() == n ? uvs[i] : Vector2(0, 0);
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    const Color c = colors.size() == n ? colors[i] : Color::white;
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
  }
  std::vector<uint32_t> indices;
  entry.gl.submeshes.clear();
  bool logged = false;
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    // Ranges count indices, not bytes: submeshes of two triangles and one triangle give {0, 6} and
    // {6, 3}. A submesh with nothing to draw still gets a range of count 0, so positions in
    // `submeshes` match the mesh's submesh numbers.
    GlMesh::Range range;
    range.first = static_cast<GLsizei>(indices.size());
    const std::vector<int32_t> triangles = mesh.GetTriangles(s);
    // One or two indices left over at the end are dropped: of 7 indices, triangles start at 0 and
    // 3 and the last index is unused.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      bool ok = true;
      for (size_t k = 0; k < 3; ++k) {
        // The sign is tested before the cast, since a negative index would become a huge unsigned
        // one. One bad corner drops the whole triangle, so the GPU never fetches a vertex outside
        // the buffer.
        ok = ok && triangles[t + k] >= 0 && static_cast<size_t>(triangles[t + k]) < n;
      }
      if (!ok) {
        if (!logged)
          Log::WarningFormat("Mesh '{0}': triangles out of range not drawn", mesh.name());
        logged = true;
        continue;
      }
      for (size_t k = 0; k < 3; ++k)
        indices.push_back(static_cast<uint32_t>(triangles[t + k]));
    }
    range.count = static_cast<GLsizei>(indices.size()) - range.first;
    entry.gl.submeshes.push_back(range);
  }
  entry.empty = indices.empty();
  entry.gl.hasColors = colors.size() == n && n > 0;
  // Buffers from an earlier upload are kept for later reuse; meanwhile `Mesh` returns null because
  // of `empty`, so their old content isn't drawn.
  if (entry.empty) return;
  if (entry.gl.vao == 0) {
    glGenVertexArrays(1, &entry.gl.vao);
    glGenBuffers(1, &entry.gl.vbo);
    glGenBuffers(1, &entry.gl.ibo);
  }
  // The vertex array comes first because it records the index buffer binding and the attribute
  // pointers made after it.
  glBindVertexArray(entry.gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  BindVertexLayout();
  // Unbinding keeps a later index buffer binding from being recorded in this mesh's vertex array.
  glBindVertexArray(0);
}

const GlMesh* GlResources::Mesh(const engine::Mesh* mesh) {
  if (mesh == nullptr) return nullptr;
  MeshEntry& entry = meshes_[mesh];
  // The last test uploads again when a mesh that should be drawable has no vertex array.
  if (entry.mesh.get() != mesh || entry.version != mesh->version() ||
      (entry.gl.vao == 0 && !entry.empty)) {
    entry.mesh = Ref<engine::Mesh>(const_cast<engine::Mesh*>(mesh));
    entry.version = mesh->version();
    Upload(entry, *mesh);
  }
  return entry.empty ? nullptr : &entry.gl;
}

// Resetting the struct clears the names as well, so a second call deletes nothing.
void GlResources::Free(GlMesh& mesh) {
  if (mesh.vao != 0) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vbo != 0) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.ibo != 0) glDeleteBuffers(1, &mesh.ibo);
  mesh = GlMesh();
}

// The keys are addresses of assets that may be gone, so they are never dereferenced; an empty
// `Ref` marks a dead entry. GL objects must be freed before the erase, because destroying an entry
// doesn't free them. A `GlTarget` pointer handed out earlier ends with its entry.
void GlResources::Sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.get() == nullptr) {
      if (it->second.name != 0) glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.texture.get() == nullptr) {
      it->second.target.Free();
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.get() == nullptr) {
      Free(it->second.gl);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

GlTarget* GlResources::BindRenderTarget(const RenderTexture* texture) {
  if (texture == nullptr) return nullptr;
  TargetEntry& entry = targets_[texture];
  if (entry.texture.get() != texture) {
    // A new texture at the address of a destroyed one starts afresh.
    entry.target.Free();
    entry.texture = Ref<engine::Texture>(const_cast<RenderTexture*>(texture));
  }
  // Binding also resizes: a texture whose size changed gets new storage here, and its former GPU
  // picture is lost.
  return entry.target.Bind(texture->width(), texture->height()) ? &entry.target : nullptr;
}

const GlTarget* GlResources::FindRenderTarget(const RenderTexture* texture) const {
  const auto found = targets_.find(texture);
  if (found == targets_.end() || found->second.texture.get() != texture) return nullptr;
  const GlTarget& target = found->second.target;
  // The zero test matters for a texture of size 0 x 0, which would otherwise match a target that
  // was never built or was refused.
  if (target.width() != texture->width() || target.height() != texture->height() ||
      target.width() == 0)
    return nullptr;
  return &target;
}

// Textures and renderbuffers have separate GL names, so `sampled_` must choose the matching
// delete. Zeroed names and sizes make the next `Bind` start from nothing.
void GlTarget::Free() {
  if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
  if (color_ != 0) {
    if (sampled_) {
      glDeleteTextures(1, &color_);
    } else {
      glDeleteRenderbuffers(1, &color_);
    }
  }
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

// Drawing changes only level 0, while filtered sampling reads the smaller levels too; without this
// call after a draw they would be stale or absent.
void GlTarget::UpdateMipmaps() const {
  if (!sampled_ || color_ == 0) return;
  glBindTexture(GL_TEXTURE_2D, color_);
  glGenerateMipmap(GL_TEXTURE_2D);
}

// Names are made once and the storage again at each change of size, with undefined content until
// something is drawn or cleared. The viewport isn't touched, so the caller sets it.
bool GlTarget::Bind(int width, int height) {
  if (fbo_ == 0 || width != width_ || height != height_) {
    if (fbo_ == 0) {
      glGenFramebuffers(1, &fbo_);
      if (sampled_) {
        glGenTextures(1, &color_);
      } else {
        glGenRenderbuffers(1, &color_);
      }
      if (withDepth_) glGenRenderbuffers(1, &depth_);
    }
    if (sampled_) {
      glBindTexture(GL_TEXTURE_2D, color_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    } else {
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    }
    if (withDepth_) {
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    // Attachments go to the framebuffer bound at that moment, so this must precede them.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (sampled_) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    } else {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    if (withDepth_) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depth_);
    }
    width_ = width;
    height_ = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Zero sizes make `FindRenderTarget` skip the refused target and the next `Bind` of a
      // nonzero size build the storage again.
      width_ = height_ = 0;
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

Raster GlTarget::Read() const {
  Raster out;
  ReadInto(out);
  return out;
}

// A target with no size gives an empty raster without touching GL. Otherwise this target stays
// bound as the read framebuffer. With a height of 3, the picture's row 0 comes from GL row 2.
void GlTarget::ReadInto(Raster& out) const {
  const size_t stride = static_cast<size_t>(width_) * 4;
  const size_t size = stride * static_cast<size_t>(height_);
  out.width = width_;
  out.height = height_;
  // resize keeps a buffer of the right size as it is: no fresh zeroed picture per read.
  out.pixels.resize(size);
  if (size == 0) return;
  upward_.resize(size);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, upward_.data());
  // OpenGL's rows go upwards: one pass copies them into rows from the top.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * stride,
                upward_.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride);
}

// `glReadPixels` returns the bottom row first, which here is the picture's top, so the two
// reversals cancel and the pixels go straight into `out`.
void GlTarget::ReadUpsideDownInto(Raster& out) const {
  out.width = width_;
  out.height = height_;
  out.pixels.resize(static_cast<size_t>(width_) * 4 * static_cast<size_t>(height_));
  if (out.pixels.empty()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
}

}  // namespace engine::gl
