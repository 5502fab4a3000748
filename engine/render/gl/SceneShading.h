#pragma once

#include <string>

namespace engine::gl {

// Which scene program a draw needs. The fragment program is compiled for exactly this:
// its mode and, when lit, the kind of each light in the frame's order, so that the
// per-pixel work carries no loop over a run-time light count and no branch on a light's
// kind or on the mode (software rendering pays for both on every pixel).
struct SceneShading {
  // 0 unlit, 1 lit, 2 the error shader's flat magenta, 3 flat colour (the glow).
  int mode = 0;
  bool cutout = false;  // the alpha test (the only variant that may discard)
  // One letter per light, in the order of the light uniforms: 'D' directional, 'P' point,
  // 'S' spot. Used only when lit.
  std::string lights;

  // The fragment shader's source for this variant.
  std::string FragmentSource() const;

  friend bool operator<(const SceneShading& a, const SceneShading& b) {
    if (a.mode != b.mode) return a.mode < b.mode;
    if (a.cutout != b.cutout) return !a.cutout;
    return a.lights < b.lights;
  }
};

}  // namespace engine::gl
