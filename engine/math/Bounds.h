#pragma once

#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box given by its centre and its extents (half its size). `==` compares
// centre and extents as vectors do (approximately).
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // `size` is the full size: extents = size / 2.
  constexpr Bounds(const Vector3& center_, const Vector3& size)
      : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  void size(const Vector3& value) { extents = value * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void min(const Vector3& value) { SetMinMax(value, max()); }
  void max(const Vector3& value) { SetMinMax(min(), value); }
  void SetMinMax(const Vector3& min, const Vector3& max);

  // Grows to include the point / the other box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Grows the size by `amount` on every axis (extents by half of it).
  void Expand(float amount);
  void Expand(const Vector3& amount);

  // Points on the surface count as inside.
  bool Contains(const Vector3& point) const;
  // True when the boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
  // The point itself when inside, else the nearest point on the box.
  Vector3 ClosestPoint(const Vector3& point) const;
  float SqrDistance(const Vector3& point) const;
  // Distance along the ray to where it enters the box (0 when the origin is inside), or
  // nullopt when it misses.
  std::optional<float> IntersectRay(const Ray& ray) const;

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace engine
