/*
 * Implements edge moves, hit tests and padding for rectangles, flipping negative sizes only when
 * the caller allows inverse ones.
 */
#include "engine/math/Rect.h"

#include "engine/math/Vector3.h"

namespace engine {

namespace {

// The same rectangle with a non-negative width and height.
Rect Normalized(Rect r) {
  // x must move before the sign flips: x = 5 with width -3 becomes x = 2 with width 3.
  if (r.width < 0.0f) r.x += r.width, r.width = -r.width;
  if (r.height < 0.0f) r.y += r.height, r.height = -r.height;
  return r;
}

}  // namespace

void Rect::xMin(float value) {
  // xMax() is computed from x, so it has to be read before x changes.
  const float oldMax = xMax();
  x = value;
  width = oldMax - x;
}

void Rect::yMin(float value) {
  const float oldMax = yMax();
  y = value;
  height = oldMax - y;
}

bool Rect::Contains(const Vector2& p) const {
  // The half-open edges give a point on the border shared by two adjacent rectangles to just one
  // of them.
  return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Contains(const Vector3& p) const {
  return Contains(Vector2{p.x, p.y});
}

bool Rect::Contains(const Vector3& p, bool allowInverse) const {
  if (!allowInverse) return Contains(p);
  return Normalized(*this).Contains(p);
}

bool Rect::Overlaps(const Rect& o) const {
  return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& o, bool allowInverse) const {
  if (!allowInverse) return Overlaps(o);
  return Normalized(*this).Overlaps(Normalized(o));
}

Rect RectOffset::Add(const Rect& r) const {
  return {r.x - left, r.y - top, r.width + horizontal(), r.height + vertical()};
}

Rect RectOffset::Remove(const Rect& r) const {
  // Insets larger than the rectangle give a negative size: width 10 less 12 is -2.
  return {r.x + left, r.y + top, r.width - horizontal(), r.height - vertical()};
}

}  // namespace engine
