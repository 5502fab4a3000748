/*
 * Builds the GLSL text of one fragment shader variant by joining a fixed block of inputs, uniforms
 * and light functions with a main() written from the mode, the alpha test and the light letters.
 * These choices are settled while the text is put together, so the lights come out as a plain list
 * of calls with constant indices. Nothing is compiled here and no state is kept: equal variants
 * give equal text.
 */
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
uniform vec4 uLightPosition[8];   // xyz: the position; a directional light's unit vector towards it
uniform vec4 uLightColor[8];      // rgb times intensity; a 1 / range
uniform vec4 uLightSpot[8];       // xyz the spot's unit direction; w cos(half angle)
uniform float uLightSpotScale[8];  // 1 / the width of the spot's soft rim in cosines
uniform int uPremultiply;
out vec4 fragColor;
// Both faces are lit alike: imported meshes often have one-sided walls. Whatever depends on
// the light alone (directions, 1 / range, the rim's scale) comes ready from the frame's
// uniforms: software rendering would work it out again for every pixel.
vec3 Directional(int i, vec3 n) {
  return uLightColor[i].rgb * abs(dot(n, uLightPosition[i].xyz));
}
vec3 Local(int i, vec3 n, bool spot) {
  vec3 d = uLightPosition[i].xyz - vWorld;
  float d2 = dot(d, d);
  float inverse = inversesqrt(max(d2, 1e-10));
  float t = clamp(1.0 - d2 * inverse * uLightColor[i].a, 0.0, 1.0);
  float attenuation = t * t;
  if (spot) {
    float c = -dot(d, uLightSpot[i].xyz) * inverse;
    float s = clamp((c - uLightSpot[i].w) * uLightSpotScale[i], 0.0, 1.0);
    attenuation *= s * s * (3.0 - 2.0 * s);
  }
  return uLightColor[i].rgb * (abs(dot(n, d)) * inverse * attenuation);
}
)";

}  // namespace

std::string SceneShading::FragmentSource() const {
  std::string s = "#version 330 core\n";
  s += kCommon;
  s += "void main() {\n";
  // Modes 2 and 3 return before any texture or light code is added, so cutout and lights leave
  // their text unchanged.
  if (mode == 2) return s + "  fragColor = vec4(1.0, 0.0, 1.0, 1.0);\n}\n";
  if (mode == 3) return s + "  fragColor = uColor;\n}\n";
  s += "  vec4 albedo = uColor * texture(uTexture, vUv) * vColor;\n";
  if (cutout) s += "  if (albedo.a < uCutoff) discard;\n";
  s += "  vec3 rgb = albedo.rgb;\n";
  if (mode == 1) {
    // Interpolation between vertices can shorten the normal, and the light functions use its dot
    // product as a cosine.
    s += "  vec3 n = normalize(vNormal);\n  vec3 light = uAmbient;\n";
    // Letters past kMaxLights add no light; without the cap a long string would index beyond the
    // uniform arrays.
    const size_t count = lights.size() < static_cast<size_t>(kMaxLights)
                             ? lights.size()
                             : static_cast<size_t>(kMaxLights);
    for (size_t i = 0; i < count; ++i) {
      const std::string index = std::to_string(i);
      if (lights[i] == 'D') {
        s += "  light += Directional(" + index + ", n);\n";
      } else {
        // Lights "DS" give Directional(0, n), then Local(1, n, true). Any letter but D and S
        // counts as a point light.
        s += "  light += Local(" + index + ", n, " + (lights[i] == 'S' ? "true" : "false") + ");\n";
      }
    }
    s += "  rgb *= light;\n";
  }
  // Premultiplying comes after lighting: rgb 0.8 at alpha 0.5 leaves as 0.4, with alpha unchanged.
  s += "  if (uPremultiply == 1) rgb *= albedo.a;\n  fragColor = vec4(rgb, albedo.a);\n}\n";
  return s;
}

}  // namespace engine::gl
