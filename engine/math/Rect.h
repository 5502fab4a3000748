#pragma once

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3;

// An axis-aligned 2D rectangle: position (x, y) of its minimum corner and its size. The
// engine's UI space has y up, so (x, y) is the bottom-left corner there. Width and height
// may be negative (an inverted rectangle). `==` is exact.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  // Edges: xMin is x and xMax is x + width (so xMin > xMax for a negative width). Setting one
  // edge keeps the opposite edge in place.
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  void xMin(float value);
  void yMin(float value);
  void xMax(float value) { width = value - x; }
  void yMax(float value) { height = value - y; }

  constexpr Vector2 position() const { return {x, y}; }
  void position(const Vector2& p) { x = p.x, y = p.y; }
  constexpr Vector2 size() const { return {width, height}; }
  void size(const Vector2& s) { width = s.x, height = s.y; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Moves the rectangle so that its centre is `c`, keeping its size.
  void center(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  void min(const Vector2& m) { xMin(m.x), yMin(m.y); }
  void max(const Vector2& m) { xMax(m.x), yMax(m.y); }

  // xMin and yMin inclusive, xMax and yMax exclusive; a rectangle with a negative size
  // contains nothing unless allowInverse, which takes the edges in either order.
  bool Contains(const Vector2& point) const;
  bool Contains(const Vector3& point) const;
  bool Contains(const Vector3& point, bool allowInverse) const;
  // True when the interiors intersect (touching edges do not overlap); allowInverse as for
  // Contains.
  bool Overlaps(const Rect& other) const;
  bool Overlaps(const Rect& other, bool allowInverse) const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect Rect::zero{};

// Integer insets of a rectangle's four edges (UI padding).
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  constexpr RectOffset() = default;
  constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}

  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  // The rectangle grown by the offsets (x and y move by left and top) / shrunk by them.
  Rect Add(const Rect& rect) const;
  Rect Remove(const Rect& rect) const;

  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
