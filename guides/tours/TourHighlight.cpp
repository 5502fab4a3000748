#include "guides/tours/TourHighlight.h"

#include <cmath>

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

StencilValues CutoutStencil() {
  StencilValues v;
  v.comparison = "Always";
  v.reference = 1;
  v.operation = "Replace";
  v.readMask = 255;
  v.writeMask = 255;
  v.colorWriteMask = 0;
  v.alphaClip = true;
  return v;
}

StencilValues ShadeStencil() {
  StencilValues v;
  v.comparison = "Equal";
  v.reference = 2;
  v.operation = "Keep";
  v.writeMask = 0;
  v.readMask = 1;
  v.colorWriteMask = 15;
  v.alphaClip = false;
  v.r = v.g = v.b = 0;
  v.a = 0.5f;
  return v;
}

namespace {
float Length(const engine::Vector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
engine::Vector3 Sub(const engine::Vector3& a, const engine::Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(const engine::Vector3& a, const engine::Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

bool ComputeHighlight(const HighlightTarget& target, const HighlightRoot& root, bool vr,
                      const HighlightLimits& limits, HighlightLayout& out) {
  if (target.width == 0 || target.height == 0) return false;
  const auto& c = target.corners;
  const float across = Length(Sub(c[3], c[0]));
  const float up = Length(Sub(c[1], c[0]));
  float aspect = up > 0 ? across / up : 0;
  if (aspect > 0 && aspect < 1) aspect = 1 / aspect;

  engine::Vector3 centre{(c[0].x + c[1].x + c[2].x + c[3].x) / 4,
                         (c[0].y + c[1].y + c[2].y + c[3].y) / 4,
                         (c[0].z + c[1].z + c[2].z + c[3].z) / 4};
  engine::Vector2 position{centre.x, centre.y};
  // The centre is measured along the root's own axes, in the root's units: a panel in the
  // world in VR, a scaled canvas on the screen (world units are pixels there, the root's
  // units are the pixels divided by the canvas's scale).
  const auto& r = root.corners;
  const engine::Vector3 right = Sub(r[3], r[0]);
  const engine::Vector3 upAxis = Sub(r[1], r[0]);
  const float rightLength = Length(right);
  const float upLength = Length(upAxis);
  if (rightLength > 0 && upLength > 0 && root.width > 0 && root.height > 0) {
    const engine::Vector3 offset = Sub(centre, r[0]);
    position.x = std::fabs(Dot(offset, right) / rightLength) / rightLength * root.width;
    position.y = std::fabs(Dot(offset, upAxis) / upLength) / upLength * root.height;
  } else if (vr) {
    // A root of no size would divide by zero: the highlight stays as it was.
    return false;
  }

  const float d = std::sqrt(target.width * target.width + target.height * target.height);
  const float radius = d / 2 * (1 + limits.margin);
  const float inner = radius * std::sqrt(2.0f);
  out.position = position;
  out.shadePosition = {root.width / 2 - position.x, root.height / 2 - position.y};
  if (aspect <= limits.aspectLimit && radius <= static_cast<float>(limits.circleSizeLimit)) {
    out.shape = HighlightShape::Circle;
    out.circleSize = {2 * radius, 2 * radius};
    out.innerSize = {inner, inner};
  } else {
    out.shape = HighlightShape::Rectangle;
    const float w = target.width * (1 + limits.margin);
    const float h = target.height * (1 + limits.margin);
    const float m = std::fmin(w, h);
    out.circleSize = {m, m};
    out.innerSize = {w, h};
  }
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
