#pragma once

#include <cstdint>

namespace engine {
class Graphic;
}

namespace engine::gl {

// The stencil settings a canvas graphic's material names ("_StencilComp", "_Stencil",
// "_StencilOp", "_StencilReadMask", "_StencilWriteMask", "_ColorMask", "_UseUIAlphaClip");
// the defaults draw as without a stencil.
struct CanvasStencil {
  int32_t comparison = 0;  // 0: no stencil test; 1-8: never ... always
  int32_t reference = 0;
  int32_t operation = 0;  // on pass: keep, zero, replace, incr, decr, invert, incr/decr wrap
  int32_t readMask = 255;
  int32_t writeMask = 255;
  int32_t colorMask = 15;  // red 8, green 4, blue 2, alpha 1
  bool alphaClip = false;  // transparent texels write no stencil
  bool operator==(const CanvasStencil&) const = default;

  static CanvasStencil Of(const Graphic& graphic);
};

}  // namespace engine::gl
