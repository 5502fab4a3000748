#pragma once

#include <cstdint>

#include "engine/physics/Shape.h"

// Queries of one collider's world shape: ray casts, sphere casts, distances, overlaps and
// the capsule sweep of the character controller.
namespace engine::detail {

struct ShapeHit {
  float distance = 0.0f;
  Vector3 point;
  Vector3 normal;
  int32_t triangleIndex = -1;
};

// The first point where the ray (unit direction) enters the shape within `maxDistance`.
// None for a ray starting inside a solid shape; mesh triangles count from their front.
bool RayShape(const Shape& shape, const Vector3& origin, const Vector3& dir, float maxDistance,
              ShapeHit& hit);
// A sphere of `radius` swept from `origin` along `dir`: the first contact, with the
// distance the centre travelled and the touched point. None when the sphere overlaps the
// shape where it starts.
bool SphereCastShape(const Shape& shape, const Vector3& origin, const Vector3& dir, float radius,
                     float maxDistance, ShapeHit& hit);
// The distance between segment [p, q] (a point when p == q) and the shape, 0 where they
// meet (inside a solid shape counts); the nearest points go to the out parameters. Mesh
// triangles farther than `limit` may be skipped, giving a result above `limit`.
float DistanceToShape(const Shape& shape, const Vector3& p, const Vector3& q, float limit,
                      Vector3& onSegment, Vector3& onShape);
// `point` itself when inside the solid, else the nearest point of the shape.
Vector3 ClosestPointOnShape(const Shape& shape, const Vector3& point);
// True when the two shapes overlap or touch. Two meshes are compared by their bounds.
bool ShapesOverlap(const Shape& first, const Shape& second);

struct SweepHit {
  float fraction = 0.0f;  // of the motion, 0..1
  Vector3 point;          // touched point of the shape
  Vector3 normal;         // from the shape toward the capsule
  // The capsule touched an edge or corner (the contact normal is not a face normal there).
  bool edge = false;
};
// The capsule of `radius` around [p, q] moved by `motion`: the first time its distance to
// the shape falls to `radius`. A capsule that already overlaps by more than the contact
// tolerance reports a contact at 0 when it moves further in, and none when it moves out.
bool SweepCapsule(const Shape& shape, const Vector3& p, const Vector3& q, float radius,
                  const Vector3& motion, SweepHit& hit);

// Contact tolerance of sweeps: surfaces closer than this count as touching.
inline constexpr float kContactTolerance = 1e-4f;

}  // namespace engine::detail
