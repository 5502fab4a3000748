#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlApi.h"

namespace bench {

// A minimal OpenGL 3.3 program to measure the renderer against: meshes uploaded once, one
// lit textured program (ambient and up to four lights, as the renderer's), one texture, an
// offscreen 1920 x 1080 target and the read-back of the picture; per frame only a clear,
// one draw per mesh it is given, with the model matrix as its only uniform, and the read.
class MinimalGl {
 public:
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
  };
  struct Draw {
    size_t mesh = 0;
    engine::Matrix4x4 model;
  };

  // False when no OpenGL context is current or the program does not build.
  bool Init(int width, int height);
  size_t AddMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
  // One frame: the draws through `viewProjection`, then the picture read back.
  void Frame(const engine::Matrix4x4& viewProjection, const std::vector<Draw>& draws);
  const std::vector<uint8_t>& picture() const { return pixels_; }

 private:
  struct Mesh {
    GLuint vao = 0;
    GLsizei count = 0;
  };
  int width_ = 0, height_ = 0;
  GLuint program_ = 0, framebuffer_ = 0, color_ = 0, depth_ = 0, texture_ = 0;
  GLint model_ = -1, viewProjection_ = -1;
  std::vector<Mesh> meshes_;
  std::vector<uint8_t> pixels_;
};

}  // namespace bench
