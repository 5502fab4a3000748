#pragma once

#include <string>
#include <string_view>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// A linked vertex and fragment shader pair.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's log in `error`.
  bool Build(std::string_view vertex, std::string_view fragment, std::string& error);
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void Use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

// The scene's vertex shading: position, normal, uv and colour in, one model matrix from a
// uniform or per instance. Its fragment shaders are made per variant (SceneShading): unlit,
// lit (ambient plus up to kMaxLights directional, point and spot lights), the error
// shader's flat magenta or a flat colour. Only the alpha-test variant discards: a shader
// that may discard loses the early depth test, which software rendering leans on.
extern const char* const kSceneVertexShader;
// The canvas's shading: world positions through one view-projection, a colour per vertex,
// a texture that is either a picture or a coverage mask (the glyph atlas).
extern const char* const kCanvasVertexShader;
extern const char* const kCanvasFragmentShader;
// The sky of a camera that clears to the skybox: a gradient from the ground through the
// horizon to the zenith along each pixel's view direction, with a sun disc.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// The finished screen turned the right way up for reading: each pixel takes the colour of
// the mirrored row of "uPicture" (texel for texel, no filtering) with alpha 1.
extern const char* const kUprightFragmentShader;

constexpr int kMaxLights = 8;

}  // namespace engine::gl
