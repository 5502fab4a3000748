/*
 * Answers ray, sphere-cast, distance, overlap and capsule-sweep queries against one world-space
 * shape by switching on its kind. Box queries are moved into the box's own frame, spheres and
 * capsules are handled as a core segment a-b with a radius, and meshes are searched triangle by
 * triangle. DistanceToShape is the shared base: the sphere cast uses it to turn down a start
 * overlap, the overlap test compares its result with a radius, and the capsule sweep searches it
 * over time. Hit structures are meaningful only when the query returns true.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Geometry.h"
#include "engine/physics/MeshRuns.h"
#include "engine/physics/RaySlab.h"

namespace engine::detail {

namespace {

// Stands for "nothing to measure" as a result, so that a test against a finite radius fails, and
// for "no pruning" as a distance limit.
constexpr float kInf = std::numeric_limits<float>::infinity();

using Kind = Shape::Kind;

// Only a shift and a rotation, so lengths measured in the box frame are world lengths. Directions
// must be rotated without the shift, as RayShape does.
Vector3 ToBoxLocal(const Shape& box, const Vector3& p) {
  return Quaternion::Inverse(box.rotation) * (p - box.center);
}
Vector3 FromBoxLocal(const Shape& box, const Vector3& p) {
  return box.rotation * p + box.center;
}

// Front-facing world normal of a world triangle (not normalised).
Vector3 TriangleNormal(const Shape& mesh, const Vector3& p, const Vector3& q, const Vector3& r) {
  // The winding decides the side: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), or (0,0,-1) for
  // a flipped mesh.
  const Vector3 n = Vector3::Cross(q - p, r - p);
  return mesh.flipped ? -n : n;
}

// True when `point` lies behind every triangle of a convex mesh.
bool InsideConvex(const Shape& mesh, const Vector3& point) {
  const int32_t count = mesh.triangleCount();
  // Fewer than four triangles cannot enclose a volume. Without this an empty mesh would fall
  // through the loop and hold every point.
  if (count < 4) return false;
  for (int32_t i = 0; i < count; ++i) {
    Vector3 p;
    Vector3 q;
    Vector3 r;
    mesh.WorldTriangle(i, p, q, r);
    // Only the sign counts, so the normal needs no normalising. A point exactly on a face plane
    // gives 0 and is still inside.
    if (Vector3::Dot(point - p, TriangleNormal(mesh, p, q, r)) > 0.0f) return false;
  }
  return true;
}

// Grown from a zero-size box at the first corner, so that nothing but the three corners shapes the
// result.
Bounds TriangleBounds(const Vector3& p, const Vector3& q, const Vector3& r) {
  Bounds b(p, Vector3::zero);
  b.Encapsulate(q);
  b.Encapsulate(r);
  return b;
}

Bounds SegmentBounds(const Vector3& p, const Vector3& q, float grow) {
  Bounds b;
  b.SetMinMax(Vector3::Min(p, q), Vector3::Max(p, q));
  // Doubled because the growth is shared by two opposite faces: each face moves out by `grow`.
  b.Expand(2.0f * grow);
  return b;
}

// Distance from a segment to a rounded shape's core, less the radius (0 inside).
float RoundedDistance(const Shape& shape, const Vector3& p, const Vector3& q, Vector3& onSegment,
                      Vector3& onShape) {
  Vector3 onCore;
  const float d2 = ClosestPointsSegmentSegment(p, q, shape.a, shape.b, onSegment, onCore);
  const float d = std::sqrt(d2);
  // Covers d == 0 as well, which keeps the division below away from zero. With d = 3 and radius 1
  // the surface point lies a third of the way from the core to the segment, and the result is 2.
  if (d <= shape.radius) {
    onShape = onSegment;
    return 0.0f;
  }
  onShape = onCore + (onSegment - onCore) * (shape.radius / d);
  return d - shape.radius;
}

// Only a convex mesh has an inside here; for other meshes the result is the distance to the
// nearest triangle, even from within an enclosed space. Squared distances are compared and the
// root is taken once at the end.
float MeshDistance(const Shape& mesh, const Vector3& p, const Vector3& q, float limit,
                   Vector3& onSegment, Vector3& onShape) {
  // Testing the two ends is enough: a segment that crosses the mesh with both ends outside passes
  // through a triangle, and the loop finds 0 there.
  if (mesh.convex && (InsideConvex(mesh, p) || InsideConvex(mesh, q))) {
    onSegment = onShape = InsideConvex(mesh, p) ? p : q;
    return 0.0f;
  }
  // An infinite limit would give a box without finite corners, so it is replaced by 0 and `prune`
  // turns the box test off.
  const Bounds reach = SegmentBounds(p, q, std::isfinite(limit) ? limit : 0.0f);
  const bool prune = std::isfinite(limit);
  float best = kInf;
  const int32_t count = mesh.triangleCount();
  for (int32_t i = 0; i < count; ++i) {
    Vector3 a;
    Vector3 b;
    Vector3 c;
    mesh.WorldTriangle(i, a, b, c);
    // A triangle whose box misses `reach` is farther than `limit`. If all are skipped the result
    // is infinity and the out points are left as they were.
    if (prune && !reach.Intersects(TriangleBounds(a, b, c))) continue;
    Vector3 s;
    Vector3 t;
    const float d2 = ClosestPointsSegmentTriangle(p, q, a, b, c, s, t);
    if (d2 < best) {
      best = d2;
      onSegment = s;
      onShape = t;
      if (d2 == 0.0f) break;
    }
  }
  return std::sqrt(best);
}

// True when the ray o + t d, 0 <= t <= far, passes `pad` or more outside the box.
bool MissesBox(const Vector3& o, const Vector3& d, const Vector3& lo, const Vector3& hi, float pad,
               float far) {
  // The interval is narrowed by one axis after another, and a miss is proven once it is empty. If
  // x allows t in 1..3 and y allows 4..5, no t is left.
  float tNear = 0.0f;
  float tFar = far;
  for (int axis = 0; axis < 3; ++axis) {
    if (!RaySlab(o[axis], d[axis], lo[axis] - pad, hi[axis] + pad, tNear, tFar)) return true;
  }
  return false;
}

bool RayMesh(const Shape& mesh, const Vector3& origin, const Vector3& dir, float maxDistance,
             ShapeHit& hit) {
  // In mesh space the parameter along the ray is unchanged, so the distance found there is
  // the world distance.
  const Vector3 o = mesh.toLocal.MultiplyPoint3x4(origin);
  // Not normalised again: under a mesh scale of 2 the local direction has length 0.5 and the local
  // path is half as long, so t stays the world distance.
  const Vector3 d = mesh.toLocal.MultiplyVector(dir);
  const auto& verts = mesh.mesh->vertices;
  const auto& tris = mesh.mesh->triangles;
  static const std::vector<MeshRuns::Box> kNoRuns;
  const std::vector<MeshRuns::Box>* measured = MeshRuns::Of(*mesh.mesh);
  // Without measured runs the empty list makes both box tests below drop out, and every triangle
  // is tested.
  const auto& runs = measured ? *measured : kNoRuns;
  // The boxes only pass over triangles the ray cannot meet, so the triangles tested, their
  // order and the hit chosen are those of a test of every triangle. The pad (far above float
  // rounding, and above the triangle test's edge slack) keeps a hit on a box's face in.
  const Vector3 extent = mesh.mesh->bounds.size();
  // Rounding error grows with the size of the coordinates, and the pad grows with it: a largest
  // value of 50 gives 1e-4 * 51 = 0.0051.
  const float pad = 1e-4f * (1.0f + std::max({extent.x, extent.y, extent.z, std::fabs(o.x),
                                              std::fabs(o.y), std::fabs(o.z)}));
  // Stretches a range slightly so that rounding cannot drop a box holding a hit right at the
  // limit: 100 becomes about 100.01, and infinity stays infinity.
  auto beyond = [](float distance) { return distance + distance * 1e-4f + 1e-6f; };
  if (!runs.empty() &&
      MissesBox(o, d, mesh.mesh->bounds.min(), mesh.mesh->bounds.max(), pad, beyond(maxDistance)))
    return false;
  float best = maxDistance;
  int32_t found = -1;
  const size_t runSize = MeshRuns::kLength * 3;
  // Steps through the index list, three indices to a triangle. A run that has no box is tested in
  // full, and one or two leftover indices at the end are ignored.
  for (size_t start = 0; start + 2 < tris.size(); start += runSize) {
    const size_t run = start / runSize;
    // Uses the best distance so far, so a near hit lets the runs behind it be skipped.
    if (run < runs.size() && MissesBox(o, d, runs[run].lo, runs[run].hi, pad, beyond(best)))
      continue;
    const size_t end = std::min(tris.size(), start + runSize);
    for (size_t i = start; i + 2 < end; i += 3) {
      const Vector3& a = verts[static_cast<size_t>(tris[i])];
      const Vector3& b = verts[static_cast<size_t>(tris[i + 1])];
      const Vector3& c = verts[static_cast<size_t>(tris[i + 2])];
      float t = 0.0f;
      float u = 0.0f;
      float v = 0.0f;
      // The first hit is taken even at exactly maxDistance; after that a triangle must be strictly
      // nearer, so the lowest index wins a tie.
      if (RayTriangle(o, d, a, b, c, false, best, t, u, v) && (found < 0 || t < best)) {
        best = t;
        found = static_cast<int32_t>(i / 3);
      }
    }
  }
  if (found < 0) return false;
  const size_t base = static_cast<size_t>(found) * 3;
  const Vector3& a = verts[static_cast<size_t>(tris[base])];
  const Vector3& b = verts[static_cast<size_t>(tris[base + 1])];
  const Vector3& c = verts[static_cast<size_t>(tris[base + 2])];
  const Vector3 n = Vector3::Cross(b - a, c - a);
  // Normals go to world space by the transpose of the world-to-mesh matrix.
  const Matrix4x4& m = mesh.toLocal;
  // This keeps the normal perpendicular under uneven scale. With x scaled by 2, normal (1,1,0)
  // becomes (0.5,1,0), still square to the edge (1,-1,0) stretched to (2,-1,0). Its side also
  // survives mirroring, so `flipped` is not needed here.
  Vector3 world(m(0, 0) * n.x + m(1, 0) * n.y + m(2, 0) * n.z,
                m(0, 1) * n.x + m(1, 1) * n.y + m(2, 1) * n.z,
                m(0, 2) * n.x + m(1, 2) * n.y + m(2, 2) * n.z);
  hit.distance = best;
  hit.point = origin + dir * best;
  hit.normal = world.normalized();
  hit.triangleIndex = found;
  return true;
}

// Separating axis test on 15 axes: three face normals of each box and the nine cross products of
// their edges. One axis with a gap proves the boxes apart; boxes that just touch count as
// overlapping.
bool BoxesOverlap(const Shape& a, const Shape& b) {
  const Vector3 au[3] = {a.rotation * Vector3::right, a.rotation * Vector3::up,
                         a.rotation * Vector3::forward};
  const Vector3 bu[3] = {b.rotation * Vector3::right, b.rotation * Vector3::up,
                         b.rotation * Vector3::forward};
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(au[i], bu[j]);
      // Parallel edges have a cross product near zero, where rounding alone could look like a gap.
      // The small term tips such cases toward overlap.
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  }
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, au[0]), Vector3::Dot(d, au[1]), Vector3::Dot(d, au[2])};
  const Vector3& ea = a.half;
  const Vector3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i];
    // Half the width of b along a's axis. A box with half size 1 turned 45 degrees about that
    // frame's z reaches 0.707 + 0.707 = 1.414 along x.
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float rb = eb[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // A box has no extent along a cross product with its own edge, so two half sizes per box
      // remain. Both sides of the comparison carry the same unnormalised axis length, so no
      // division is needed.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool BoxMeshOverlap(const Shape& box, const Shape& mesh) {
  // A box wholly inside a convex mesh touches no triangle, so its centre is tested first. A box
  // only partly inside meets a triangle in the loop.
  if (mesh.convex && InsideConvex(mesh, box.center)) return true;
  const Bounds reach = box.bounds();
  const int32_t count = mesh.triangleCount();
  for (int32_t i = 0; i < count; ++i) {
    Vector3 a;
    Vector3 b;
    Vector3 c;
    mesh.WorldTriangle(i, a, b, c);
    if (!reach.Intersects(TriangleBounds(a, b, c))) continue;
    if (TriangleBoxOverlap(ToBoxLocal(box, a), ToBoxLocal(box, b), ToBoxLocal(box, c), box.half)) {
      return true;
    }
  }
  return false;
}

// The first time in [0, 1] at which distance(t) falls to `radius`, for a distance that is
// convex in t (one convex part against a moving capsule).
template <class Distance>
bool SweepConvex(Distance&& distance, float radius, const Vector3& motion, SweepHit& hit) {
  Vector3 onCore;
  Vector3 onShape;
  const float d0 = distance(0.0f, onCore, onShape);
  // Measures again at t, because the out points still hold whatever the last probe left. When the
  // points coincide there is no direction between them, and the normal faces against the motion.
  auto contactAt = [&](float t) {
    distance(t, onCore, onShape);
    Vector3 n = (onCore - onShape).normalized();
    if (n == Vector3::zero) n = (-motion).normalized();
    hit.fraction = t;
    hit.point = onShape;
    hit.normal = n;
    return true;
  };
  // For radius 0.5 a start distance of 0.4998 is an overlap, while 0.49995 only counts as touching
  // and goes on to the search.
  if (d0 < radius - kContactTolerance) {
    // Already overlapping: a contact only when the motion goes further in.
    const Vector3 n = (onCore - onShape).normalized();
    // A zero normal means the core itself meets the shape, which leaves no direction to judge by.
    // Sliding along the surface gives no contact either.
    if (n == Vector3::zero || Vector3::Dot(motion, n) >= 0.0f) return false;
    hit.fraction = 0.0f;
    hit.point = onShape;
    hit.normal = n;
    return true;
  }
  // Minimum of the convex distance (golden section), then the crossing before it.
  constexpr float kRatio = 0.618033988f;
  float lo = 0.0f;
  float hi = 1.0f;
  // The probes start at 0.382 and 0.618. Whichever part is kept, one old probe falls where a new
  // one is needed, so a step costs a single distance call. Forty steps shrink the bracket to
  // roughly 4e-9 of the motion.
  float x1 = hi - kRatio * (hi - lo);
  float x2 = lo + kRatio * (hi - lo);
  float f1 = distance(x1, onCore, onShape);
  float f2 = distance(x2, onCore, onShape);
  for (int i = 0; i < 40; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = distance(x1, onCore, onShape);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = distance(x2, onCore, onShape);
    }
  }
  float tMin = 0.5f * (lo + hi);
  float dMin = distance(tMin, onCore, onShape);
  const float dEnd = distance(1.0f, onCore, onShape);
  // The search closes in on 1 without probing it, so a distance that falls during the whole motion
  // needs the end checked separately.
  if (dEnd < dMin) {
    tMin = 1.0f;
    dMin = dEnd;
  }
  // The motion must go deeper than the tolerance, so a capsule that merely grazes the surface
  // passes.
  if (dMin >= radius - kContactTolerance) return false;
  // Touching at the start and going deeper later: the contact is at once. Past this line d0 is
  // above the radius, which the bisection relies on.
  if (d0 <= radius) return contactAt(0.0f);
  float outside = 0.0f;  // distance above radius
  float inside = tMin;   // distance below radius
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (outside + inside);
    // Up to the minimum a convex distance only falls, so there is one crossing. `outside` stays
    // above the radius throughout, and returning it leaves the capsule just short of the surface.
    if (distance(mid, onCore, onShape) > radius) {
      outside = mid;
    } else {
      inside = mid;
    }
  }
  return contactAt(outside);
}

}  // namespace

bool RayShape(const Shape& shape, const Vector3& origin, const Vector3& dir, float maxDistance,
              ShapeHit& hit) {
  switch (shape.kind) {
    case Kind::None:
      return false;
    case Kind::Box: {
      float t = 0.0f;
      Vector3 n;
      const Vector3 o = ToBoxLocal(shape, origin);
      const Vector3 d = Quaternion::Inverse(shape.rotation) * dir;
      if (!RayBox(o, d, shape.half, maxDistance, t, n)) return false;
      hit.distance = t;
      hit.point = origin + dir * t;
      hit.normal = shape.rotation * n;
      hit.triangleIndex = -1;
      return true;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      float t = 0.0f;
      const bool found =
          shape.kind == Kind::Sphere
              ? RaySphere(origin, dir, shape.a, shape.radius, maxDistance, t)
              : RayCapsule(origin, dir, shape.a, shape.b, shape.radius, maxDistance, t);
      if (!found) return false;
      hit.distance = t;
      hit.point = origin + dir * t;
      float s = 0.0f;
      // For a sphere both core ends are the centre, so the normal is radial. A hit on the core
      // itself has no such direction and faces back along the ray.
      Vector3 n = (hit.point - ClosestPointOnSegment(hit.point, shape.a, shape.b, s)).normalized();
      hit.normal = n == Vector3::zero ? -dir : n;
      hit.triangleIndex = -1;
      return true;
    }
    case Kind::Mesh:
      return shape.mesh && RayMesh(shape, origin, dir, maxDistance, hit);
  }
  return false;
}

bool SphereCastShape(const Shape& shape, const Vector3& origin, const Vector3& dir, float radius,
                     float maxDistance, ShapeHit& hit) {
  if (radius <= 0.0f) return RayShape(shape, origin, dir, maxDistance, hit);
  Vector3 onSegment;
  Vector3 onShape;
  // Passing the radius as limit lets far mesh triangles be skipped. A sphere exactly touching at
  // the start is still cast.
  if (DistanceToShape(shape, origin, origin, radius, onSegment, onShape) < radius) return false;
  float t = 0.0f;
  Vector3 contact;
  switch (shape.kind) {
    case Kind::None:
      return false;
    case Kind::Box: {
      const Vector3 o = ToBoxLocal(shape, origin);
      const Vector3 d = Quaternion::Inverse(shape.rotation) * dir;
      if (!RayRoundedBox(o, d, shape.half, radius, maxDistance, t, contact)) return false;
      contact = FromBoxLocal(shape, contact);
      break;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      // Moving a sphere against a capsule equals casting its centre at a capsule with both radii
      // added: 0.5 against 1 is a ray against 1.5. The touched point is then set back to the
      // shape's own radius from the axis.
      if (!RayCapsule(origin, dir, shape.a, shape.b, shape.radius + radius, maxDistance, t)) {
        return false;
      }
      const Vector3 c = origin + dir * t;
      float s = 0.0f;
      const Vector3 axis = ClosestPointOnSegment(c, shape.a, shape.b, s);
      contact = axis + (c - axis).normalized() * shape.radius;
      break;
    }
    case Kind::Mesh: {
      if (!shape.mesh) return false;
      float best = maxDistance;
      int32_t found = -1;
      Bounds reach = SegmentBounds(origin, origin + dir * std::min(maxDistance, 1e6f), radius);
      const int32_t count = shape.triangleCount();
      for (int32_t i = 0; i < count; ++i) {
        Vector3 a;
        Vector3 b;
        Vector3 c;
        shape.WorldTriangle(i, a, b, c);
        if (std::isfinite(maxDistance) && !reach.Intersects(TriangleBounds(a, b, c))) continue;
        float ti = 0.0f;
        Vector3 ci;
        if (RayRoundedTriangle(origin, dir, a, b, c, radius, shape.flipped, best, ti, ci) &&
            (found < 0 || ti < best)) {
          best = ti;
          found = i;
          contact = ci;
        }
      }
      if (found < 0) return false;
      t = best;
      hit.triangleIndex = found;
      hit.distance = t;
      hit.point = contact;
      // Meshes fill in the hit here because they carry a triangle index; the other kinds share the
      // code after the switch.
      const Vector3 n = (origin + dir * t - contact).normalized();
      hit.normal = n == Vector3::zero ? -dir : n;
      return true;
    }
  }
  hit.distance = t;
  hit.point = contact;
  const Vector3 n = (origin + dir * t - contact).normalized();
  hit.normal = n == Vector3::zero ? -dir : n;
  hit.triangleIndex = -1;
  return true;
}

// Only the mesh branch looks at `limit`; the other kinds are measured in full.
float DistanceToShape(const Shape& shape, const Vector3& p, const Vector3& q, float limit,
                      Vector3& onSegment, Vector3& onShape) {
  switch (shape.kind) {
    case Kind::None:
      onSegment = p;
      onShape = shape.center;
      return kInf;
    case Kind::Box: {
      Vector3 s;
      Vector3 b;
      const float d2 =
          ClosestPointsSegmentBox(ToBoxLocal(shape, p), ToBoxLocal(shape, q), shape.half, s, b);
      onSegment = FromBoxLocal(shape, s);
      onShape = FromBoxLocal(shape, b);
      return std::sqrt(d2);
    }
    case Kind::Sphere:
    case Kind::Capsule:
      return RoundedDistance(shape, p, q, onSegment, onShape);
    case Kind::Mesh:
      if (!shape.mesh) {
        onSegment = p;
        onShape = p;
        return kInf;
      }
      return MeshDistance(shape, p, q, limit, onSegment, onShape);
  }
  return kInf;
}

Vector3 ClosestPointOnShape(const Shape& shape, const Vector3& point) {
  Vector3 onSegment;
  Vector3 onShape;
  if (shape.kind == Kind::None) return point;
  // With no triangles the nearest point would never be assigned, so the query point is handed
  // back.
  if (shape.kind == Kind::Mesh && (!shape.mesh || shape.mesh->triangles.empty())) return point;
  DistanceToShape(shape, point, point, kInf, onSegment, onShape);
  return onShape;
}

bool ShapesOverlap(const Shape& first, const Shape& second) {
  if (first.kind == Kind::None || second.kind == Kind::None) return false;
  if (!first.bounds().Intersects(second.bounds())) return false;
  Vector3 onSegment;
  Vector3 onShape;
  // DistanceToShape already takes off the other shape's radius, so two rounded shapes work too:
  // radii 1 and 2 with centres 3 apart give 3 - 2 = 1 <= 1, a touch.
  if (first.rounded()) {
    return DistanceToShape(second, first.a, first.b, first.radius, onSegment, onShape) <=
           first.radius;
  }
  if (second.rounded()) {
    return DistanceToShape(first, second.a, second.b, second.radius, onSegment, onShape) <=
           second.radius;
  }
  if (first.kind == Kind::Box && second.kind == Kind::Box) return BoxesOverlap(first, second);
  if (first.kind == Kind::Box && second.mesh) return BoxMeshOverlap(first, second);
  if (second.kind == Kind::Box && first.mesh) return BoxMeshOverlap(second, first);
  return true;  // two meshes: their bounds meet
}

bool SweepCapsule(const Shape& shape, const Vector3& p, const Vector3& q, float radius,
                  const Vector3& motion, SweepHit& hit) {
  if (shape.kind == Kind::None) return false;
  // These kinds are convex as a whole, so one search over the motion is enough.
  if (shape.kind != Kind::Mesh) {
    const bool touched = SweepConvex(
        [&](float t, Vector3& onCore, Vector3& onShape) {
          return DistanceToShape(shape, p + motion * t, q + motion * t, kInf, onCore, onShape);
        },
        radius, motion, hit);
    if (touched && shape.kind == Kind::Box) {
      // On a face when the normal is that of a face the point lies on.
      const Vector3 local = ToBoxLocal(shape, hit.point);
      hit.edge = true;
      for (int i = 0; i < 3 && hit.edge; ++i) {
        // Skips axes on whose faces the point does not lie. With half size 1, a coordinate of
        // 0.99995 is on the face; at a corner up to three faces are tried.
        if (std::fabs(local[i]) < shape.half[i] - 1e-4f) continue;
        Vector3 axis;
        axis[i] = local[i] < 0.0f ? -1.0f : 1.0f;
        // 0.999 allows about 2.6 degrees between the contact normal and the face normal.
        if (Vector3::Dot(hit.normal, shape.rotation * axis) > 0.999f) hit.edge = false;
      }
    }
    return touched;
  }
  if (!shape.mesh) return false;
  // A mesh is swept triangle by triangle, each a convex part.
  Bounds reach = SegmentBounds(p, q, radius + kContactTolerance);
  // The motion is straight, so a box around the start and end positions also holds the positions
  // between them.
  reach.Encapsulate(SegmentBounds(p + motion, q + motion, radius + kContactTolerance));
  bool found = false;
  const int32_t count = shape.triangleCount();
  for (int32_t i = 0; i < count; ++i) {
    Vector3 a;
    Vector3 b;
    Vector3 c;
    shape.WorldTriangle(i, a, b, c);
    if (!reach.Intersects(TriangleBounds(a, b, c))) continue;
    SweepHit candidate;
    const bool touched = SweepConvex(
        [&](float t, Vector3& onCore, Vector3& onShape) {
          return std::sqrt(ClosestPointsSegmentTriangle(p + motion * t, q + motion * t, a, b, c,
                                                        onCore, onShape));
        },
        radius, motion, candidate);
    // Swept into a separate candidate so that a later contact cannot overwrite an earlier one; on
    // equal fractions the first triangle stays.
    if (touched && (!found || candidate.fraction < hit.fraction)) {
      const Vector3 face = Vector3::Cross(b - a, c - a).normalized();
      // The absolute value makes winding irrelevant, since a triangle can be touched from either
      // side here.
      candidate.edge = std::fabs(Vector3::Dot(candidate.normal, face)) < 0.999f;
      hit = candidate;
      found = true;
    }
  }
  return found;
}

}  // namespace engine::detail
