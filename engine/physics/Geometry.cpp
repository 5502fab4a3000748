/*
 * Finds closest points, ray entries and overlaps for segments, spheres, capsules, boxes and
 * triangles. Boxes are axis aligned, centred on the origin and given by half extents, so other
 * shapes must first be brought into the box's frame. The closest-pair functions return squared
 * distances. The rounded shapes are solved as a swept ball: flat faces pushed out by the radius,
 * then a capsule around each edge, keeping the nearest entry. Sphere and capsule rays need a unit
 * direction, and so do the rounded tests built on them. Nothing is kept between calls.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Tolerance on barycentric bounds, so that rays through a shared edge hit one of the two
// triangles instead of slipping between them.
constexpr float kEdgeSlack = 1e-6f;

float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

Vector3 Axis(int i, float sign) {
  Vector3 v;
  v[i] = sign;
  return v;
}

// Entry and exit parameters of the line origin + t * dir through the box slabs, t in
// [tMin, tMax]; `axis` is the slab entered last (-1 when the origin is inside every slab).
bool ClipToBox(const Vector3& origin, const Vector3& dir, const Vector3& half, float tMin,
               float tMax, float& tEnter, float& tExit, int& axis) {
  // With origin -3, direction 1 and half size 1, a slab is entered at 2 and left at 4. An origin
  // inside gives a negative tEnter. Starting tExit at tMax also rejects boxes entered beyond the
  // range.
  tEnter = -kInf;
  tExit = tMax;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    const float o = origin[i];
    const float d = dir[i];
    const float h = half[i];
    // A line parallel to the slab never crosses its planes: it is either outside for good or
    // unconstrained by this axis. Dividing by such a small d would give infinities or NaN.
    if (std::fabs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    const float inv = 1.0f / d;
    float t1 = (-h - o) * inv;
    float t2 = (h - o) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The strict comparison lets the lower axis win a tie, as when the line enters exactly through
    // an edge or a corner.
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // The overlap may lie wholly before tMin, in which case the box is behind the start.
  return tExit >= tMin;
}

}  // namespace

// Projects p on the line and clamps the fraction, which is also handed back in `s`. For a =
// (0,0,0), b = (4,0,0) and p = (5,1,0), 20 / 16 = 1.25 clamps to 1 and gives b. A zero-length
// segment gives s = 0 and a.
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float& s) {
  const Vector3 ab = b - a;
  const float len2 = ab.sqrMagnitude();
  s = len2 > 0.0f ? Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
  return a + ab * s;
}

// Finds the best parameters on the two infinite lines, then clamps them to the segments, treating
// segments of almost no length as points. Writes the closest points and returns their squared
// distance.
float ClosestPointsSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                                  const Vector3& q2, Vector3& c1, Vector3& c2) {
  constexpr float kEps = 1e-12f;
  const Vector3 d1 = q1 - p1;
  const Vector3 d2 = q2 - p2;
  const Vector3 r = p1 - p2;
  const float a = d1.sqrMagnitude();
  const float e = d2.sqrMagnitude();
  const float f = Vector3::Dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kEps && e <= kEps) {
    // Both are points.
  } else if (a <= kEps) {
    t = Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kEps) {
      s = Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      // Equals a * e times the squared sine of the angle between the segments, which is why the
      // parallel test below scales its tolerance by a * e.
      const float denom = a * e - b * b;
      // Parallel segments: any s works; start from 0 and let t's clamp settle it.
      s = denom > 1e-7f * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
      // This is the best t for the s just chosen. If it has to be clamped, s is no longer the best
      // partner, so the branches below project the chosen end of the second segment back onto the
      // first.
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

// Decides which part of the triangle is nearest: a corner, an edge or the interior. The dot
// products place p along ab and ac as seen from each corner, and the first matching region
// returns.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c) {
  const Vector3 ab = b - a;
  const Vector3 ac = c - a;
  const Vector3 ap = p - a;
  const float d1 = Vector3::Dot(ab, ap);
  const float d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;

  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp);
  const float d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;

  // Has the sign of c's barycentric weight: zero or less puts the projection of p on or beyond
  // edge ab. The signs of d1 and d3 then confirm that it falls between a and b.
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
    // d1 - d3 is the squared length of ab, so v is the fraction of the way from a to b.
    const float v = d1 / (d1 - d3);
    return a + ab * v;
  }

  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp);
  const float d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;

  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
    const float w = d2 / (d2 - d6);
    return a + ac * w;
  }

  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return b + (c - b) * w;
  }

  // The projection is inside the triangle. Dividing by the sum makes the three weights add up to
  // 1.
  const float denom = va + vb + vc;
  if (denom == 0.0f) return a;  // degenerate triangle
  const float v = vb / denom;
  const float w = vc / denom;
  return a + ab * v + ac * w;
}

// Tests for a crossing first. Failing that, the shortest distance involves either an end of the
// segment or an edge of the triangle, so those five pairs are compared.
float ClosestPointsSegmentTriangle(const Vector3& p, const Vector3& q, const Vector3& a,
                                   const Vector3& b, const Vector3& c, Vector3& onSegment,
                                   Vector3& onTriangle) {
  // A segment that pierces the triangle touches it.
  const Vector3 n = Vector3::Cross(b - a, c - a);
  // A triangle with almost no area has no usable normal and is handled by the pairs below.
  if (n.sqrMagnitude() > 1e-20f) {
    const float dp = Vector3::Dot(p - a, n);
    const float dq = Vector3::Dot(q - a, n);
    // The ends lie on opposite sides of the plane, or one lies on it. Equal values mean both are
    // on it, where the division would be 0 / 0. With dp = 3 and dq = -1 the crossing is at 3 / 4
    // of the segment.
    if (dp * dq <= 0.0f && dp != dq) {
      const Vector3 x = p + (q - p) * (dp / (dp - dq));
      const Vector3 onTri = ClosestPointOnTriangle(x, a, b, c);
      // The crossing point is inside the triangle only if it is its own closest point, give or
      // take 1e-6 in distance.
      if ((onTri - x).sqrMagnitude() <= 1e-12f) {
        onSegment = x;
        onTriangle = onTri;
        return 0.0f;
      }
    }
  }
  float best = kInf;
  auto consider = [&](const Vector3& s, const Vector3& t) {
    const float d = (s - t).sqrMagnitude();
    if (d < best) {
      best = d;
      onSegment = s;
      onTriangle = t;
    }
  };
  consider(p, ClosestPointOnTriangle(p, a, b, c));
  consider(q, ClosestPointOnTriangle(q, a, b, c));
  const Vector3* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    Vector3 s;
    Vector3 t;
    ClosestPointsSegmentSegment(p, q, *corners[i], *corners[(i + 1) % 3], s, t);
    consider(s, t);
  }
  return best;
}

// A point inside the box comes back unchanged, not moved to the surface. The half extents must not
// be negative, since std::clamp needs ordered bounds.
Vector3 ClosestPointOnBox(const Vector3& p, const Vector3& half) {
  return {std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y),
          std::clamp(p.z, -half.z, half.z)};
}

float ClosestPointsSegmentBox(const Vector3& p, const Vector3& q, const Vector3& half,
                              Vector3& onSegment, Vector3& onBox) {
  const Vector3 d = q - p;
  if (d.sqrMagnitude() <= 1e-20f) {
    onSegment = p;
    onBox = ClosestPointOnBox(p, half);
    return (onSegment - onBox).sqrMagnitude();
  }
  float tEnter = 0.0f;
  float tExit = 0.0f;
  int axis = -1;
  // The direction is the whole segment, so parameters are fractions of it and 0 to 1 covers it
  // exactly.
  if (ClipToBox(p, d, half, 0.0f, 1.0f, tEnter, tExit, axis) && tEnter <= 1.0f) {
    onSegment = p + d * std::max(tEnter, 0.0f);
    onBox = ClosestPointOnBox(onSegment, half);
    return 0.0f;
  }
  // The squared distance from a point moving along the segment to the box is a sum of
  // squares, one per axis on which the point is outside the box: quadratic between the
  // parameters where the point crosses a face plane. Minimise each stretch exactly.
  auto distanceAt = [&](float s) {
    const Vector3 x = p + d * s;
    return (x - ClosestPointOnBox(x, half)).sqrMagnitude();
  };
  // Room for the two ends and two face planes on each of three axes.
  float cuts[8];
  int count = 0;
  cuts[count++] = 0.0f;
  cuts[count++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-20f) continue;
    for (float face : {-half[i], half[i]}) {
      const float s = (face - p[i]) / d[i];
      if (s > 0.0f && s < 1.0f) cuts[count++] = s;
    }
  }
  // At most eight cuts: an insertion sort (std::sort on this array trips a false
  // out-of-bounds warning in g++ 12 when optimising).
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
      std::swap(cuts[j], cuts[j - 1]);
  }
  float best = 0.0f;
  float bestValue = distanceAt(0.0f);
  for (int k = 0; k + 1 < count; ++k) {
    const float s0 = cuts[k];
    const float s1 = cuts[k + 1];
    // No face plane is crossed inside a stretch, so its midpoint tells which axes are outside the
    // box for all of it.
    const float mid = 0.5f * (s0 + s1);
    float num = 0.0f;
    float den = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float x = p[i] + d[i] * mid;
      if (x > half[i] || x < -half[i]) {
        // The offset from the face at s = 0. Each outside axis adds (a + d * s) squared, and the
        // sum is least at -sum(d * a) / sum(d * d). From (4,0,0) to (0,4,0) with half extents 1,
        // the middle stretch gives 16 / 32 = 0.5, the point (2,2,0) and squared distance 2.
        const float a = p[i] - (x > half[i] ? half[i] : -half[i]);
        num -= d[i] * a;
        den += d[i] * d[i];
      }
    }
    // With den at zero the distance does not change along the stretch, so its start serves as well
    // as any point.
    const float s = den > 0.0f ? std::clamp(num / den, s0, s1) : s0;
    for (float candidate : {s, s1}) {
      const float value = distanceAt(candidate);
      if (value < bestValue) {
        best = candidate;
        bestValue = value;
      }
    }
  }
  onSegment = p + d * best;
  onBox = ClosestPointOnBox(onSegment, half);
  return bestValue;
}

// Solves the quadratic for a unit `dir`, whose leading coefficient is 1 and is left out. From
// (-5,0,0) along +x at a radius 2 sphere on the origin, b = -5, c = 21, disc = 4 and the hit is at
// 3. `t` is written only on a hit.
bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius,
               float maxDistance, float& t) {
  const Vector3 m = origin - center;
  const float b = Vector3::Dot(m, dir);
  const float c = m.sqrMagnitude() - radius * radius;
  if (c < 0.0f) return false;  // starts inside
  if (b > 0.0f) return false;  // outside and pointing away
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float hit = std::max(-b - std::sqrt(disc), 0.0f);
  if (hit > maxDistance) return false;
  t = hit;
  return true;
}

bool RayCapsule(const Vector3& origin, const Vector3& dir, const Vector3& a, const Vector3& b,
                float radius, float maxDistance, float& t) {
  float s = 0.0f;
  // A start inside reports no hit. A start exactly on the surface goes on to the tests below.
  if ((origin - ClosestPointOnSegment(origin, a, b, s)).sqrMagnitude() < radius * radius) {
    return false;
  }
  float best = kInf;
  const Vector3 ab = b - a;
  const float len2 = ab.sqrMagnitude();
  if (len2 > 1e-12f) {
    // The side: the infinite cylinder, kept where the axis parameter lies on the segment.
    const Vector3 m = origin - a;
    const float md = Vector3::Dot(m, ab);
    const float nd = Vector3::Dot(dir, ab);
    // Removing the parts along the axis leaves a ray against a circle. For an axis from (0,0,0) to
    // (0,4,0), radius 1 and a ray from (-5,2,0) along +x, t0 is 4 and axial is 8 / 16 = 0.5, on
    // the side.
    const Vector3 dPerp = dir - ab * (nd / len2);
    const Vector3 mPerp = m - ab * (md / len2);
    const float qa = dPerp.sqrMagnitude();
    // A ray parallel to the axis can enter only through a cap.
    if (qa > 1e-12f) {
      const float qb = Vector3::Dot(mPerp, dPerp);
      const float qc = mPerp.sqrMagnitude() - radius * radius;
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float t0 = (-qb - std::sqrt(disc)) / qa;
        const float axial = (md + t0 * nd) / len2;
        if (t0 >= 0.0f && axial >= 0.0f && axial <= 1.0f) best = t0;
      }
    }
  }
  // The end caps. Every candidate lies on or inside the capsule, so the nearest one is
  // where the ray enters it.
  float cap = 0.0f;
  if (RaySphere(origin, dir, a, radius, kInf, cap)) best = std::min(best, cap);
  if (RaySphere(origin, dir, b, radius, kInf, cap)) best = std::min(best, cap);
  if (best == kInf || best > maxDistance) return false;
  t = best;
  return true;
}

bool RayBox(const Vector3& origin, const Vector3& dir, const Vector3& half, float maxDistance,
            float& t, Vector3& normal) {
  float tEnter = 0.0f;
  float tExit = 0.0f;
  int axis = -1;
  if (!ClipToBox(origin, dir, half, 0.0f, maxDistance, tEnter, tExit, axis)) return false;
  // Inside every slab, or entered behind the origin: the ray starts inside the box. On the
  // surface (entered at 0) it hits at once.
  if (axis < 0 || tEnter < -1e-6f * std::max(1.0f, std::fabs(origin[axis]))) {
    return false;
  }
  t = std::max(tEnter, 0.0f);
  if (t > maxDistance) return false;
  // The normal faces against the ray on the axis of the slab entered last.
  normal = Axis(axis, dir[axis] > 0.0f ? -1.0f : 1.0f);
  return true;
}

// Finds when a ball of `radius`, its centre moving along the ray, first touches the box. `contact`
// is the touched point on the box itself, not on the grown surface. It may be written even when
// the result is false.
bool RayRoundedBox(const Vector3& origin, const Vector3& dir, const Vector3& half, float radius,
                   float maxDistance, float& t, Vector3& contact) {
  if (radius <= 0.0f) {
    Vector3 normal;
    if (!RayBox(origin, dir, half, maxDistance, t, normal)) return false;
    contact = ClosestPointOnBox(origin + dir * t, half);
    return true;
  }
  // The grown box is the union of the six faces pushed out by the radius, the twelve edge
  // capsules and (inside those) the corner spheres; the nearest entry of any part is the
  // entry of the whole, since the ray starts outside it.
  float best = kInf;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    for (float sign : {-1.0f, 1.0f}) {
      const float d = dir[i] * sign;
      // Only faces turned towards the ray can be entered. This also keeps dir[i] from being zero
      // in the division.
      if (d >= 0.0f) continue;
      const float hit = (sign * (half[i] + radius) - origin[i]) / dir[i];
      if (hit < 0.0f || hit >= best) continue;
      const Vector3 p = origin + dir * hit;
      // Past the border of the flat face the grown surface is rounded, and the edge capsules
      // answer for it.
      if (std::fabs(p[j]) <= half[j] && std::fabs(p[k]) <= half[k]) {
        best = hit;
        contact = p;
        // Moves the contact from the pushed-out plane back to the real face.
        contact[i] = sign * half[i];
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    for (float sj : {-1.0f, 1.0f}) {
      for (float sk : {-1.0f, 1.0f}) {
        Vector3 a;
        a[i] = -half[i];
        a[j] = sj * half[j];
        a[k] = sk * half[k];
        Vector3 b = a;
        b[i] = half[i];
        float hit = 0.0f;
        // Passing `best` as the range drops capsules that are entered later than the part already
        // found.
        if (RayCapsule(origin, dir, a, b, radius, best, hit) && hit < best) {
          best = hit;
          float s = 0.0f;
          contact = ClosestPointOnSegment(origin + dir * hit, a, b, s);
        }
      }
    }
  }
  if (best == kInf || best > maxDistance) return false;
  t = best;
  return true;
}

// Solves for the distance and the barycentric weights together: u belongs to b, v to c and the
// rest to a. One side only is hit, the other one when `flipped`. The edge slack lets u and v come
// out slightly beyond 0 to 1.
bool RayTriangle(const Vector3& origin, const Vector3& dir, const Vector3& a, const Vector3& b,
                 const Vector3& c, bool flipped, float maxDistance, float& t, float& u, float& v) {
  const Vector3 e1 = b - a;
  const Vector3 e2 = c - a;
  const Vector3 pvec = Vector3::Cross(dir, e2);
  // det = -dot(dir, cross(e1, e2)): positive when the ray meets the front face.
  const float det = Vector3::Dot(e1, pvec);
  if (std::fabs(det) < 1e-20f) return false;
  if (flipped ? det >= 0.0f : det <= 0.0f) return false;
  const float inv = 1.0f / det;
  const Vector3 tvec = origin - a;
  const float bu = Vector3::Dot(tvec, pvec) * inv;
  if (bu < -kEdgeSlack || bu > 1.0f + kEdgeSlack) return false;
  const Vector3 qvec = Vector3::Cross(tvec, e1);
  const float bv = Vector3::Dot(dir, qvec) * inv;
  if (bv < -kEdgeSlack || bu + bv > 1.0f + kEdgeSlack) return false;
  const float hit = Vector3::Dot(e2, qvec) * inv;
  if (hit < 0.0f || hit > maxDistance) return false;
  t = hit;
  u = bu;
  v = bv;
  return true;
}

bool RayRoundedTriangle(const Vector3& origin, const Vector3& dir, const Vector3& a,
                        const Vector3& b, const Vector3& c, float radius, bool flipped,
                        float maxDistance, float& t, Vector3& contact) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  const float len = n.magnitude();
  if (len <= 1e-20f) return false;
  // Makes n a unit normal pointing out of the side that can be hit.
  n = n / (flipped ? -len : len);
  const float approach = Vector3::Dot(dir, n);
  if (approach > 0.0f) return false;  // leaving the front side
  if (radius <= 0.0f) {
    float u = 0.0f;
    float v = 0.0f;
    if (!RayTriangle(origin, dir, a, b, c, flipped, maxDistance, t, u, v)) return false;
    contact = a + (b - a) * u + (c - a) * v;
    return true;
  }
  float best = kInf;
  if (approach < 0.0f) {
    // The ball touches the plane when its centre is `radius` above it. Starting 5 above and moving
    // straight down with radius 1 gives (-5 + 1) / -1 = 4. A negative result means the centre is
    // already closer than that.
    const float hit = (Vector3::Dot(a - origin, n) + radius) / approach;
    if (hit >= 0.0f) {
      // The point of the plane directly below the ball's centre at that moment. The face is
      // touched only if it lies in the triangle; otherwise an edge may be.
      const Vector3 onPlane = origin + dir * hit - n * radius;
      const Vector3 onTri = ClosestPointOnTriangle(onPlane, a, b, c);
      if ((onTri - onPlane).sqrMagnitude() <= 1e-12f) {
        best = hit;
        contact = onTri;
      }
    }
  }
  const Vector3* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Vector3& p = *corners[i];
    const Vector3& q = *corners[(i + 1) % 3];
    float hit = 0.0f;
    if (RayCapsule(origin, dir, p, q, radius, best, hit) && hit < best) {
      best = hit;
      float s = 0.0f;
      contact = ClosestPointOnSegment(origin + dir * hit, p, q, s);
    }
  }
  if (best == kInf || best > maxDistance) return false;
  t = best;
  return true;
}

// Looks for an axis on which the projections of triangle and box are apart; if none of the
// thirteen candidates separates them, they overlap. The comparisons are strict, so mere touching
// counts as overlap.
bool TriangleBoxOverlap(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& half) {
  const Vector3 v[3] = {a, b, c};
  // The box's face normals.
  for (int i = 0; i < 3; ++i) {
    const float lo = std::min({v[0][i], v[1][i], v[2][i]});
    const float hi = std::max({v[0][i], v[1][i], v[2][i]});
    if (lo > half[i] || hi < -half[i]) return false;
  }
  // The triangle's normal.
  const Vector3 edges[3] = {b - a, c - b, a - c};
  const Vector3 n = Vector3::Cross(edges[0], edges[1]);
  {
    // All three corners project to the same value on the normal, while the box covers -r to r.
    const float d = Vector3::Dot(n, a);
    const float r = half.x * std::fabs(n.x) + half.y * std::fabs(n.y) + half.z * std::fabs(n.z);
    if (std::fabs(d) > r) return false;
  }
  // The nine cross products of box axes and triangle edges.
  for (int i = 0; i < 3; ++i) {
    for (const Vector3& e : edges) {
      const Vector3 axis = Vector3::Cross(Axis(i, 1.0f), e);
      // An edge parallel to the box axis gives a zero vector, which is no direction to test.
      if (axis.sqrMagnitude() < 1e-20f) continue;
      const float p0 = Vector3::Dot(v[0], axis);
      const float p1 = Vector3::Dot(v[1], axis);
      const float p2 = Vector3::Dot(v[2], axis);
      const float r =
          half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) + half.z * std::fabs(axis.z);
      if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
    }
  }
  return true;
}

}  // namespace engine::detail
