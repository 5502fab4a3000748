#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/SceneShading.h"

namespace engine::gl {

// What every draw shares: the programs, the GPU copies of assets, the glyph atlas, one
// streaming buffer for geometry made each frame (sprites, lines, the canvas), and the
// count of draw calls.
class GlDevice {
 public:
  // Builds the programs; false with the reason.
  bool Init(std::string& error);

  // The scene program for that shading, compiled when first asked for and kept; null
  // (the driver's log in `error`) when it does not build.
  const GlProgram* Scene(const SceneShading& shading, std::string& error);
  GlProgram canvas;
  GlProgram sky;
  GlProgram upright;
  GlResources resources;
  GlyphAtlas glyphs;
  int drawCalls = 0;

  // Draws triangles from memory with the bound program.
  void DrawTriangles(const GlVertex* vertices, size_t count);
  void DrawMesh(const GlMesh& mesh, size_t submesh);
  // One draw of the submesh per model matrix (the scene program's instanced path).
  void DrawMeshInstanced(const GlMesh& mesh, size_t submesh, const std::vector<Matrix4x4>& models);
  // One triangle over the viewport (the sky program makes its corners).
  void DrawFullScreen();

 private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint emptyVao_ = 0;
  GLuint instances_ = 0;
  std::map<SceneShading, std::unique_ptr<GlProgram>> scene_;
};

}  // namespace engine::gl
