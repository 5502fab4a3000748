#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// Stencil settings of a highlight material, as the renderer's named values take them.
struct StencilValues {
  std::string comparison;  // "Always", "Equal"
  int32_t reference = 0;
  std::string operation;  // "Replace", "Keep"
  int32_t readMask = 0;
  int32_t writeMask = 0;
  int32_t colorWriteMask = 0;
  bool alphaClip = false;
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const StencilValues&) const = default;
};

// The cut-outs write stencil 1 without drawing; the half-black shade draws only where the
// lowest stencil bit is 0, so everything but the cut-outs is darkened.
StencilValues CutoutStencil();
StencilValues ShadeStencil();

// What the highlight needs of an interface object and of the UI root.
struct HighlightTarget {
  float width = 0;
  float height = 0;
  // World corners: lower-left, upper-left, upper-right, lower-right.
  std::array<engine::Vector3, 4> corners{};
};
struct HighlightRoot {
  float width = 0;
  float height = 0;
  std::array<engine::Vector3, 4> corners{};
};

enum class HighlightShape { Circle, Rectangle };

// Where the cut-out goes and how big it is.
struct HighlightLayout {
  HighlightShape shape = HighlightShape::Circle;
  engine::Vector2 position;       // cut-out centre from the root's lower-left corner
  engine::Vector2 shadePosition;  // shade relative to the cut-out centre
  engine::Vector2 circleSize;     // outer (circle) cut-out
  engine::Vector2 innerSize;      // inner rectangle cut-out
};

struct HighlightLimits {
  float margin = 0;
  float aspectLimit = 2;
  int32_t circleSizeLimit = 256;
};

// The layout over `target`; false when the target's rect has no area, or in VR the root
// panel has none (nothing changes).
bool ComputeHighlight(const HighlightTarget& target, const HighlightRoot& root, bool vr,
                      const HighlightLimits& limits, HighlightLayout& out);

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
