/*
 * Draws uploaded meshes into an offscreen framebuffer with a single lit, textured shader program
 * and copies the picture back to memory. Init has to succeed first, with an OpenGL context
 * current: it builds the program, the checker texture, the target and the pixel buffer that Frame
 * uses. AddMesh turns vertices and indices into a vertex array and returns its index, which a Draw
 * then carries into Frame. What stays the same in every frame, such as the lights, is set once in
 * Init, so Frame sends just the matrices.
 */
#include "bench/render/MinimalGl.h"

#include <string>

namespace bench {

namespace {

// The normal goes through the model matrix itself. For a box scaled along its own axes this
// changes only the normal's length, which the fragment shader's normalize undoes.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Each light fades with the square of t. At 2.5 from a light of range 5, t is 0.5, so a surface
// facing it gains 0.25 on top of the ambient 0.25. The abs lights both sides of a face, and t is 0
// from the range outwards.
const char* const kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uLights[4];  // xyz position, w range
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = vec3(0.25);
  for (int i = 0; i < 4; ++i) {
    vec3 d = uLights[i].xyz - vWorld;
    float t = clamp(1.0 - length(d) / uLights[i].w, 0.0, 1.0);
    light += vec3(abs(dot(n, normalize(d))) * t * t);
  }
  fragColor = vec4(texture(uTexture, vUv).rgb * light, 1.0);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    // 0 is never the name of a real shader, so Init can take it as the sign of failure.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool MinimalGl::Init(int width, int height) {
  width_ = width, height_ = height;
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (vs == 0 || fs == 0) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion here and lives on as long as the
  // program holds it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) return false;
  model_ = glGetUniformLocation(program_, "uModel");
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  // glUniform calls write to the program in use, so this comes before the texture unit and the
  // lights are set. The values stay with the program afterwards.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  // Three lights of range 5 hang at height 2.5, at x = -1.5, 0 and 1.5. The fourth reaches only
  // one unit around (0, 10, -10), so it adds nothing to a room below it but still costs its pass
  // through the shader's loop.
  const float lights[16] = {-1.5f, 2.5f, -0.5f, 5, 0, 2.5f, -0.5f, 5,
                            1.5f,  2.5f, -0.5f, 5, 0, 10,   -10,   1};
  glUniform4fv(glGetUniformLocation(program_, "uLights"), 4, lights);
  // A 256 x 256 checker texture with mipmaps, as the room's.
  std::vector<uint8_t> texels(256 * 256 * 4);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // The squares are 16 texels wide: at x = 20, y = 5 the sum is 1 + 0, which is odd, so the
      // texel gets 150.
      const uint8_t v = ((x / 16 + y / 16) % 2 == 0) ? 230 : 150;
      uint8_t* p = &texels[static_cast<size_t>(y * 256 + x) * 4];
      p[0] = p[1] = p[2] = v, p[3] = 255;
    }
  }
  glGenTextures(1, &texture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Four bytes a pixel: 1920 x 1080 needs 8,294,400. Frame reads into this buffer without resizing
  // it.
  pixels_.resize(static_cast<size_t>(width) * height * 4);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

size_t MinimalGl::AddMesh(const std::vector<Vertex>& vertices,
                          const std::vector<uint32_t>& indices) {
  Mesh mesh;
  GLuint buffers[2];
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(2, buffers);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding and the attribute pointers below, so Frame needs to
  // bind nothing but the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // A vertex is eight floats, 32 bytes: the position at 0, the normal at 12 and the uv at 24. The
  // locations 0, 1 and 2 must match those in the vertex shader.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(indices.size());
  meshes_.push_back(mesh);
  return meshes_.size() - 1;
}

void MinimalGl::Frame(const engine::Matrix4x4& viewProjection, const std::vector<Draw>& draws) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask and the scissor test, so both are set before it. Otherwise state
  // left by other drawing in the same context could keep old depth or clear only a part.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.1f, 0.1f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection.m00);
  glActiveTexture(GL_TEXTURE0);
  // Init leaves the color target bound to this unit, and sampling it while drawing into it would
  // be undefined.
  glBindTexture(GL_TEXTURE_2D, texture_);
  for (const Draw& draw : draws) {
    const Mesh& mesh = meshes_[draw.mesh];
    glUniformMatrix4fv(model_, 1, GL_FALSE, &draw.model.m00);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  }
  // The read waits for the draws to finish, so their cost falls within the frame. Rows of
  // four-byte pixels need no padding, and the bottom row comes first.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

}  // namespace bench
