/*
 * Answers box queries and grows boxes stored as a centre and a half size. Corners are derived anew
 * through min() and max() on each call, so center and extents are the sole state. Growing to a
 * point turns the box into corners and back through SetMinMax.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

// Corners 2 and 6 on an axis give extents 2 and center 4. Swapped corners give negative extents,
// which no point satisfies in Contains.
void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

// Two opposite corners suffice because both boxes are axis-aligned.
void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.center - other.extents);
  Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
  extents += Vector3{amount, amount, amount} * 0.5f;
}
void Bounds::Expand(const Vector3& amount) {
  extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 mn = min();
  const Vector3 mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 mn = min(), mx = max(), omn = o.min(), omx = o.max();
  return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z &&
         mx.z >= omn.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  return Vector3::Min(Vector3::Max(p, min()), max());
}

float Bounds::SqrDistance(const Vector3& p) const {
  return (ClosestPoint(p) - p).sqrMagnitude();
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  // Slabs: intersect the ray's parameter range with each axis's entry and exit.
  float tNear = 0.0f;
  float tFar = std::numeric_limits<float>::infinity();
  const Vector3 mn = min(), mx = max();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis];
    const float d = ray.direction[axis];
    // A ray parallel to the slab would divide by zero, so its origin alone decides.
    if (d == 0.0f) {
      if (o < mn[axis] || o > mx[axis]) return std::nullopt;
      continue;
    }
    float t0 = (mn[axis] - o) / d;
    float t1 = (mx[axis] - o) / d;
    // A negative direction meets the max face first.
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) tNear = t0;
    if (t1 < tFar) tFar = t1;
    // Faces at -5 and -3 leave tFar at -3, below the starting tNear of 0, so a box behind the
    // origin misses.
    if (tNear > tFar) return std::nullopt;
  }
  return tNear;
}

}  // namespace engine
