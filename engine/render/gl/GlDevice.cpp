/*
 * Builds the shared programs and buffers and issues the draw calls. Init needs a current context
 * and must succeed before anything is drawn. The draw methods leave the choice of program and its
 * uniforms to the caller. Each draw that reaches OpenGL adds one to drawCalls, while empty input
 * returns early and is not counted.
 */
#include "engine/render/gl/GlDevice.h"

#include <cstddef>

namespace engine::gl {

bool GlDevice::Init(std::string& error) {
  // The plain unlit variant shows at once whether the scene's shading builds at all.
  if (Scene(SceneShading{}, error) == nullptr) return false;
  if (!canvas.Build(kCanvasVertexShader, kCanvasFragmentShader, error)) return false;
  if (!sky.Build(kSkyVertexShader, kSkyFragmentShader, error)) return false;
  if (!upright.Build(kSkyVertexShader, kUprightFragmentShader, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Attribute pointers take the buffer bound at that moment and are stored in the bound vertex
  // array, so both binds come first.
  BindVertexLayout();
  glBindVertexArray(0);
  // The core profile cannot draw without a vertex array bound, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instances_);
  return true;
}

const GlProgram* GlDevice::Scene(const SceneShading& shading, std::string& error) {
  auto found = scene_.find(shading);
  if (found == scene_.end()) {
    auto program = std::make_unique<GlProgram>();
    // A failed build is stored as null, so it is not compiled again; later calls return null and
    // leave the error text untouched.
    if (!program->Build(kSceneVertexShader, shading.FragmentSource(), error)) program.reset();
    found = scene_.emplace(shading, std::move(program)).first;
  }
  return found->second.get();
}

void GlDevice::DrawTriangles(const GlVertex* vertices, size_t count) {
  if (count == 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for each draw spares the driver from waiting until an earlier draw has finished
  // with the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GlVertex)), vertices,
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  ++drawCalls;
}

void GlDevice::DrawFullScreen() {
  // No vertex arrays: the vertex shader makes the corners from their index.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

void GlDevice::DrawMeshInstanced(const GlMesh& mesh, size_t submesh,
                                 const std::vector<Matrix4x4>& models) {
  if (models.empty() || submesh >= mesh.submeshes.size() || mesh.submeshes[submesh].count == 0)
    return;
  const GlMesh::Range& r = mesh.submeshes[submesh];
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Matrix4x4)),
               models.data(), GL_STREAM_DRAW);
  // The matrix's four columns, one attribute each, advancing once per instance.
  for (GLuint c = 0; c < 4; ++c) {
    // A mat4 attribute takes four locations, here 4 to 7. Column 2, for example, goes to location
    // 6 and starts at byte 32.
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                          reinterpret_cast<const void*>(static_cast<size_t>(c) * 16));
    glVertexAttribDivisor(4 + c, 1);
  }
  // The offset is in bytes and an index takes 4, so a range that starts at index 300 begins at
  // byte 1200.
  glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(r.first) * 4),
                          static_cast<GLsizei>(models.size()));
  // The mesh's other draws take their matrix from the uniform again.
  for (GLuint c = 0; c < 4; ++c)
    glDisableVertexAttribArray(4 + c);
  ++drawCalls;
}

void GlDevice::DrawMesh(const GlMesh& mesh, size_t submesh) {
  if (submesh >= mesh.submeshes.size() || mesh.submeshes[submesh].count == 0) return;
  const GlMesh::Range& r = mesh.submeshes[submesh];
  // The index buffer's binding belongs to the vertex array, so this one bind is enough for the
  // indexed draw.
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<size_t>(r.first) * 4));
  ++drawCalls;
}

}  // namespace engine::gl
