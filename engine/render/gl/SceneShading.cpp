#include "engine/render/gl/SceneShading.h"

#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

namespace {

// The shading shared by every variant; main() is written per variant.
const char* const kCommon = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uCutoff;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[8];   // xyz; w 0 directional (xyz is the direction it shines)
uniform vec4 uLightColor[8];      // rgb times intensity; a range
uniform vec4 uLightSpot[8];       // xyz spot direction, w cos(half angle)
uniform int uPremultiply;
out vec4 fragColor;
// Both faces are lit alike: imported meshes often have one-sided walls.
vec3 Directional(int i, vec3 n) {
  vec3 toLight = -normalize(uLightPosition[i].xyz);
  return uLightColor[i].rgb * abs(dot(n, toLight));
}
vec3 Local(int i, vec3 n, bool spot) {
  vec3 d = uLightPosition[i].xyz - vWorld;
  float dist = length(d);
  vec3 toLight = d / max(dist, 1e-5);
  float r = max(uLightColor[i].a, 1e-5);
  float t = clamp(1.0 - dist / r, 0.0, 1.0);
  float attenuation = t * t;
  if (spot) {
    float c = dot(-toLight, normalize(uLightSpot[i].xyz));
    attenuation *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), c);
  }
  return uLightColor[i].rgb * abs(dot(n, toLight)) * attenuation;
}
)";

}  // namespace

std::string SceneShading::FragmentSource() const {
  std::string s = "#version 330 core\n";
  s += kCommon;
  s += "void main() {\n";
  if (mode == 2) return s + "  fragColor = vec4(1.0, 0.0, 1.0, 1.0);\n}\n";
  if (mode == 3) return s + "  fragColor = uColor;\n}\n";
  s += "  vec4 albedo = uColor * texture(uTexture, vUv) * vColor;\n";
  if (cutout) s += "  if (albedo.a < uCutoff) discard;\n";
  s += "  vec3 rgb = albedo.rgb;\n";
  if (mode == 1) {
    s += "  vec3 n = normalize(vNormal);\n  vec3 light = uAmbient;\n";
    const size_t count = lights.size() < static_cast<size_t>(kMaxLights)
                             ? lights.size()
                             : static_cast<size_t>(kMaxLights);
    for (size_t i = 0; i < count; ++i) {
      const std::string index = std::to_string(i);
      if (lights[i] == 'D') {
        s += "  light += Directional(" + index + ", n);\n";
      } else {
        s += "  light += Local(" + index + ", n, " + (lights[i] == 'S' ? "true" : "false") + ");\n";
      }
    }
    s += "  rgb *= light;\n";
  }
  s += "  if (uPremultiply == 1) rgb *= albedo.a;\n  fragColor = vec4(rgb, albedo.a);\n}\n";
  return s;
}

}  // namespace engine::gl
