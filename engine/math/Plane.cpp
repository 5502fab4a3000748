/*
 * Builds planes with a normalised normal and answers side, projection and ray queries from one
 * signed value, Dot(normal, p) + distance.
 */
#include "engine/math/Plane.h"

#include "engine/math/Mathf.h"

namespace engine {

// The offset reads the member `normal`, already normalised because it is declared before
// `distance`: n (0, 2, 0) through (0, 3, 0) stores distance -3.
Plane::Plane(const Vector3& n, const Vector3& point)
    : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(const Vector3& n, float d) : normal(n.normalized()), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

float Plane::GetDistanceToPoint(const Vector3& p) const {
  return Vector3::Dot(normal, p) + distance;
}

bool Plane::GetSide(const Vector3& p) const {
  return GetDistanceToPoint(p) > 0.0f;
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
  const float da = GetDistanceToPoint(a);
  const float db = GetDistanceToPoint(b);
  // A point exactly on the plane counts with the negative side, matching the strict test in
  // GetSide.
  return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& p) const {
  return p - normal * GetDistanceToPoint(p);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.direction, normal);
  const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  // Solves Dot(origin + direction * t, normal) + distance = 0 for t.
  enter = toPlane / along;
  return enter > 0.0f;
}

}  // namespace engine
