/*
 * Turns GLSL source into linked programs and holds the source text of the scene, canvas, sky and
 * picture-flipping shaders. Build compiles both stages through Compile, ties the vertex inputs to
 * fixed slots, links, and keeps the program's id only when linking succeeds. The driver's log
 * travels back through the error argument, whichever step fails. The sky shaders need no vertex
 * data, since they work from the vertex index alone.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine::gl {

namespace {

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  // The explicit length lets a view that is not null-terminated be compiled.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint size = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // At least one zeroed byte, so that log.data() is a valid empty string when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(size > 0 ? size : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlProgram::Build(std::string_view vertex, std::string_view fragment, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (vs == 0) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  // Attribute slots take effect at the next link, so these calls must come before glLinkProgram.
  // The numbers match the layout locations in the shaders below.
  glBindAttribLocation(id_, 0, "aPosition");
  glBindAttribLocation(id_, 1, "aNormal");
  glBindAttribLocation(id_, 2, "aUv");
  glBindAttribLocation(id_, 3, "aColor");
  glLinkProgram(id_);
  // A shader attached to a program is only flagged for deletion here and goes away with the
  // program, so this is right whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

const char* const kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;  // per instance, when uInstanced is 1
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform int uInstanced;
uniform vec4 uTextureST;
uniform vec4 uExtrude;  // the glow shell: the mesh scaled by 1 + xyz * w
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = uInstanced == 1 ? aModel : uModel;
  vec4 world = model * vec4(aPosition * (vec3(1.0) + uExtrude.xyz * uExtrude.w), 1.0);
  vWorld = world.xyz;
  vNormal = uInstanced == 1 ? transpose(inverse(mat3(aModel))) * aNormal : uNormalMatrix * aNormal;
  vUv = aUv * uTextureST.xy + uTextureST.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

const char* const kCanvasVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kCanvasFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;   // 1: the texture's red channel is the coverage (glyphs)
uniform int uAlphaClip;  // 1: (nearly) transparent fragments are dropped, stencil included
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
  if (uAlphaClip == 1 && fragColor.a < 0.001) discard;
}
)";

// Vertex indices 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which cover the
// viewport with no vertex buffer. Depth equals w, so the triangle lies on the far plane.
const char* const kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojecting the pixel onto the near and far planes and subtracting gives its view direction.
// The full ground colour is reached once d.y falls to -1/6, since -d.y * 6 is clamped at 1.
const char* const kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // towards the sun; zero: no sun disc
out vec4 fragColor;
void main() {
  vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 sky = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6))
                        : mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
  float sun = dot(uSunDirection, uSunDirection) > 0.0 ? max(dot(d, uSunDirection), 0.0) : 0.0;
  sky += vec3(1.0, 0.95, 0.85) * (pow(sun, 800.0) * 4.0 + pow(sun, 12.0) * 0.15);
  fragColor = vec4(sky, 1.0);
}
)";

// In a picture 1080 rows high, output row 0 reads row 1079 and row 1079 reads row 0.
const char* const kUprightFragmentShader = R"(#version 330 core
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
  ivec2 size = textureSize(uPicture, 0);
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = vec4(texelFetch(uPicture, ivec2(p.x, size.y - 1 - p.y), 0).rgb, 1.0);
}
)";

}  // namespace engine::gl
