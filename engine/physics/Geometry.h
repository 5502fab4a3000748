#pragma once

#include "engine/math/Vector3.h"

// Exact tests between rays, points, segments and the primitive solids the colliders are
// made of. Directions of rays are unit vectors unless said otherwise; a ray "hit" is the
// first point where the ray enters the solid, so a ray starting strictly inside reports
// none. Boxes here are axis-aligned and centred at the origin (callers move into the
// box's frame), given by their half extents.
namespace engine::detail {

// The point of segment [a, b] nearest to p; `s` receives its parameter in 0..1.
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float& s);
// The nearest points of segments [p1, q1] and [p2, q2]; returns their squared distance.
float ClosestPointsSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                                  const Vector3& q2, Vector3& c1, Vector3& c2);
// The point of triangle (a, b, c) nearest to p.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c);
// The nearest points of segment [p, q] and triangle (a, b, c) (zero distance when the
// segment pierces it); returns their squared distance.
float ClosestPointsSegmentTriangle(const Vector3& p, const Vector3& q, const Vector3& a,
                                   const Vector3& b, const Vector3& c, Vector3& onSegment,
                                   Vector3& onTriangle);
// The nearest points of segment [p, q] and the box of half extents `half` (the segment
// point lies in the box when they meet); returns their squared distance.
float ClosestPointsSegmentBox(const Vector3& p, const Vector3& q, const Vector3& half,
                              Vector3& onSegment, Vector3& onBox);
// Clamps p into the box.
Vector3 ClosestPointOnBox(const Vector3& p, const Vector3& half);

// Ray against a sphere. Returns false for a ray starting inside or missing within
// `maxDistance`.
bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius,
               float maxDistance, float& t);
// Ray against the capsule of radius `radius` around segment [a, b].
bool RayCapsule(const Vector3& origin, const Vector3& dir, const Vector3& a, const Vector3& b,
                float radius, float maxDistance, float& t);
// Ray against the box; `normal` receives the outward normal of the face entered. A ray
// whose origin lies on the surface and points inward hits at distance 0.
bool RayBox(const Vector3& origin, const Vector3& dir, const Vector3& half, float maxDistance,
            float& t, Vector3& normal);
// Ray against the box grown by `radius` with rounded edges and corners (a sphere of that
// radius swept along the ray against the box). `contact` receives the touched point of the
// box itself. The ray must start outside the grown box.
bool RayRoundedBox(const Vector3& origin, const Vector3& dir, const Vector3& half, float radius,
                   float maxDistance, float& t, Vector3& contact);
// Ray against the front face of triangle (a, b, c), the side from which the corners run
// clockwise. `dir` need not be a unit vector: `t` is in multiples of it. `u`, `v` receive the
// barycentric weights of b and c. With `flipped` the back face counts instead.
bool RayTriangle(const Vector3& origin, const Vector3& dir, const Vector3& a, const Vector3& b,
                 const Vector3& c, bool flipped, float maxDistance, float& t, float& u, float& v);
// A sphere of `radius` swept along the ray against the front face of the triangle and its
// edges. `contact` receives the touched point of the triangle.
bool RayRoundedTriangle(const Vector3& origin, const Vector3& dir, const Vector3& a,
                        const Vector3& b, const Vector3& c, float radius, bool flipped,
                        float maxDistance, float& t, Vector3& contact);

// True when triangle (a, b, c) and the box overlap or touch.
bool TriangleBoxOverlap(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& half);

}  // namespace engine::detail
