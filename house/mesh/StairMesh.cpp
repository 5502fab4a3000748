/*
 * Builds staircases as triangles, one flight at a time, into the caller's buffers. A flight is
 * first checked for numbers that cannot be built, then its length is cut into whole steps that are
 * measured back from the end point. The steps add treads, risers and small side triangles, and
 * after the last one the flight is closed by two large side triangles or by one sloping underside.
 * Positions and texture coordinates go into separate lists, so each triangle must add three of
 * both, in the same order.
 */
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "house/Floor.h"
#include "house/StairCase.h"
#include "house/SurfaceProperty.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House::HouseMeshMaker {

namespace {

using engine::Vector2;
using engine::Vector3;

// The counting loop may go one past this limit, to 10001, so a flight of exactly 10000 steps is
// not reported as too long.
constexpr long kMaxSteps = 10000;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Three coordinates in the order given, each divided by the tiling.
void AddUVs(std::vector<Vector2>& uvList, const Vector2& a, const Vector2& b, const Vector2& c,
            const Vector2& tiling) {
  for (const Vector2& uv : {a, b, c})
    uvList.emplace_back(uv.x / tiling.x, uv.y / tiling.y);
}

// Whether the flight can be built; the reason otherwise.
std::string Refusal(const StairCase& s) {
  // These numbers go into the corners of the flight, where one NaN or infinity would spread
  // through the positions. An empty result means that the flight is accepted.
  if (!Finite(s.startPoint) || !Finite(s.endPoint) || !std::isfinite(s.stairHeight) ||
      !std::isfinite(s.stairDepth) || !std::isfinite(s.stairWidth) || !std::isfinite(s.LipHeight) ||
      !std::isfinite(s.LipOverhang))
    return "holds a number that is not finite";
  // The depth is the divisor of the length and the amount the counting loop subtracts, so 0 or
  // less would give no usable count.
  if (!(s.stairDepth > 0.0f)) return "has a step depth that is not above 0";
  return {};
}

void OneStairCase(StairCase& stair, TriangleDict& triangleDict, std::vector<Vector3>& vertList,
                  std::vector<Vector2>& uvList) {
  const SurfaceProperty& property = *stair.getProperty();
  engine::Material* top = property.getTopMat();
  engine::Material* interior = property.getInteriorMat();
  engine::Material* exterior = property.getExteriorMat();
  engine::Material* side = property.getSideMat();
  AddKey(triangleDict, top);
  AddKey(triangleDict, interior);
  AddKey(triangleDict, exterior);
  AddKey(triangleDict, side);

  const float h = stair.stairHeight;
  const float t = stair.stairDepth;
  const float w = stair.stairWidth;
  const Vector3 e = stair.endPoint;
  const Vector3 dir = (stair.endPoint - stair.startPoint).normalized();
  // Half the width, pointing sideways: added to a point on the centre line it reaches one side of
  // the flight, subtracted the other.
  const Vector3 hw = RotateAboutVertical(dir, 90.0f) * (w / 2.0f);
  const Vector3 up = Vector3::up;
  const float length = Vector3::Distance(stair.startPoint, stair.endPoint);
  // Cuts the length down to whole steps: 3.5 with a depth of 1 gives 3, and the remaining 0.5
  // stays without a step at the start.
  const float whole = length - std::fmod(length, t);
  // The step count is known before the loop, so no data can make it run for ever.
  long steps = 0;
  // The 0.001 keeps a rounding remainder from counting as a step. For a whole length of 3 and a
  // depth of 1, r runs through 3, 2 and 1. A depth too small to change r in float arithmetic is
  // stopped by the limit.
  for (float r = whole; r > 0.001f && steps <= kMaxSteps; r -= t)
    ++steps;
  if (steps > kMaxSteps) {
    engine::Log::Warning("House: staircase " + std::to_string(stair.UID) +
                         " has more than 10000 steps; it is built with 10000");
    steps = kMaxSteps;
  }

  const auto quad = [&](engine::Material* mat, const Vector2& size, const Vector2& tiling,
                        const Vector3& ll, const Vector3& lr, const Vector3& ul,
                        const Vector3& ur) {
    // Returns before either list is touched, so a missing material cannot shift the coordinates
    // against the positions.
    if (mat == nullptr) return;
    addRectUV(uvList, {0, 0}, {size.x, 0}, {0, size.y}, {size.x, size.y}, tiling);
    addRectFace(triangleDict, vertList, mat, ll, lr, ul, ur);
  };
  for (long k = 1; k <= steps; ++k) {
    // The distance from the front of step k to the end point, 3 for the first and 1 for the last
    // step in the example above. Working it out from k avoids adding up rounding errors along the
    // flight.
    const float r = whole - t * static_cast<float>(k - 1);
    const float fk = static_cast<float>(k);
    const Vector3 base = e - dir * r + up * (h * fk);
    const Vector3 np = base + hw;
    const Vector3 nm = base - hw;
    const Vector3 fp = base + hw + dir * t;
    const Vector3 fm = base - hw + dir * t;
    if (stair.LipOverhang == 0.0f) quad(top, {w, t}, property.TopTiling, np, nm, fp, fm);
    // The riser hangs one step height down from the front edge of the tread, to the level of the
    // tread before it.
    quad(exterior, {w, h}, property.ExteriorTiling, np - up * h, nm - up * h, np, nm);
    if (side != nullptr) {
      const Vector2& tiling = property.SideCapTiling;
      // The coordinates follow the distance along the flight and the height, so the texture runs
      // on from step to step. The two triples must stay in the order of the two triangles below.
      AddUVs(uvList, {t * fk, h * fk}, {t * (fk - 1), h * fk}, {t * (fk - 1), h * (fk - 1)},
             tiling);
      // This side runs the texture backwards, with whole units dropped: a depth of 0.3 at step 3
      // gives 1 - 0.6 = 0.4 at the front and 0.1 at the back.
      const float u0 = 1.0f - std::fmod(t * (fk - 1), 1.0f);
      AddUVs(uvList, {u0, h * fk}, {u0 - t, h * fk}, {u0, h * (fk - 1)}, tiling);
      // Fills the notch between a tread, its riser and the straight slope of the flight. The area
      // below that slope is handled after the loop.
      addTriangle(triangleDict, vertList, side, fm, nm, nm - up * h);
      addTriangle(triangleDict, vertList, side, np, fp, np - up * h);
    }
    if (stair.LipOverhang > 0.0f) {
      const float o = stair.LipOverhang;
      // The lip is a closed slab that replaces the flat tread. It sticks out by the overhang at
      // both sides and in front: a width of 1 with an overhang of 0.05 makes it 1.1 wide.
      const Vector3 hl = RotateAboutVertical(dir, 90.0f) * (w / 2.0f + o);
      const Vector3 b = base + up * stair.LipHeight;
      const Vector3 d = up * -stair.LipHeight;
      const Vector3 q1 = b + hl - dir * o;
      const Vector3 q2 = b - hl - dir * o;
      const Vector3 q3 = b + hl + dir * t;
      const Vector3 q4 = b - hl + dir * t;
      const Vector2 size{w, t};
      const Vector2& tiling = property.TopTiling;
      quad(top, size, tiling, q4, q3, q2, q1);
      quad(top, size, tiling, q2, q1, q2 + d, q1 + d);
      quad(top, size, tiling, q3, q4, q3 + d, q4 + d);
      quad(top, size, tiling, q1, q3, q1 + d, q3 + d);
      quad(top, size, tiling, q4, q2, q4 + d, q2 + d);
      quad(top, size, tiling, q3 + d, q4 + d, q1 + d, q2 + d);
    }
  }

  const float n = static_cast<float>(steps);
  const Vector3 gp = e + hw;
  const Vector3 gm = e - hw;
  const Vector3 tp = gp + up * (h * n);
  const Vector3 tm = gm + up * (h * n);
  // One whole flight back from the end, at foot level. The line from here up to tp climbs h for
  // each t, which is the slope the notch triangles rest on.
  const Vector3 sp = gp - dir * (t * n);
  const Vector3 sm = gm - dir * (t * n);
  if (stair.fillInSides) {
    if (side == nullptr) return;
    addTriangle(triangleDict, vertList, side, gp, sp, tp);
    addTriangle(triangleDict, vertList, side, tm, sm, gm);
    const Vector2& tiling = property.SideCapTiling;
    AddUVs(uvList, {-t * n, 0}, {0, 0}, {-t * n, h * n}, tiling);
    AddUVs(uvList, {t * n, h * n}, {0, 0}, {t * n, 0}, tiling);
  } else {
    // The texture length is the step count, so the underside takes one unit per step before
    // tiling.
    quad(interior, {w, n}, property.InteriorTiling, sm, sp, tm, tp);
  }
}

}  // namespace

void GenerateStairMesh(std::vector<std::shared_ptr<StairCase>>& stairs, TriangleDict& triangleDict,
                       std::vector<Vector3>& vertList, std::vector<Vector2>& uvList) {
  for (const auto& stair : stairs) {
    if (!stair) continue;
    // A refused flight is dropped before it has added a key, a vertex or a coordinate.
    if (std::string why = Refusal(*stair); !why.empty()) {
      engine::Log::Warning("House: staircase " + std::to_string(stair->UID) + " " + why +
                           "; it is left out");
      continue;
    }
    OneStairCase(*stair, triangleDict, vertList, uvList);
  }
}

}  // namespace Quorvanta::House::HouseMeshMaker
