#pragma once

#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The plane of points p with Dot(normal, p) + distance == 0; `normal` is a unit vector.
struct Plane {
  Vector3 normal;
  float distance = 0.0f;

  constexpr Plane() = default;
  // Through `point`, facing `normal` (normalised).
  Plane(const Vector3& normal_, const Vector3& point);
  Plane(const Vector3& normal_, float distance_);
  // Through three points, facing Cross(b - a, c - a).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c);

  Plane flipped() const { return {-normal, -distance}; }
  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(const Vector3& point) const;
  bool GetSide(const Vector3& point) const;
  bool SameSide(const Vector3& a, const Vector3& b) const;
  Vector3 ClosestPointOnPlane(const Vector3& point) const;
  // True when the ray hits the plane ahead of its origin. `enter` receives the signed
  // distance along the ray to the plane (negative when the plane is behind), or 0 when the
  // ray is parallel to it.
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
