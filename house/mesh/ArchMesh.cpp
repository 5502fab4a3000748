/*
 * Builds the solid part of a wall around an arched opening: two faces, the curved underside
 * between them and a quad at either end. The arch points are walked in order, and each step is
 * joined in a fan to the top corner it is nearer to, once per face. Vertices and texture
 * coordinates go into parallel lists, so every shape added must be followed at once by its own
 * coordinates. The side material must already be registered in the triangle dictionary.
 */
#include <cmath>

#include "engine/math/Plane.h"
#include "house/Arch.h"
#include "house/Corner.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House::HouseMeshMaker {

namespace {

using engine::Vector2;
using engine::Vector3;

// The order matches the corners of addRectFace: lower left, lower right, upper left, upper right.
void FixedQuadUV(std::vector<Vector2>& uvList) {
  uvList.insert(uvList.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
}

}  // namespace

void addArchTriUV(std::vector<Vector2>& uvList, Surface& surf, const Vector2& Scale,
                  const Vector3& A, const Vector3& B, const Vector3& C, bool inverted) {
  Segment& bottom = *surf.getBottomSegment();
  const Vector3 s = bottom.getStartCorner()->position;
  const Vector3 e = bottom.getEndCorner()->position;
  const Vector3 t = surf.getTopSegment()->getStartCorner()->position;
  const engine::Plane plane(s, e, t);
  const float sign = inverted ? 1.0f : -1.0f;
  for (const Vector3& point : {A, B, C}) {
    const Vector3 p = plane.ClosestPointOnPlane(point);
    // Distance along the wall is measured on the ground from the start corner, so it works for a
    // wall at any angle. With the start corner at the origin, a wall along x and a scale of (2,
    // 2), the point (3, 2, 0) gives (-1.5, 1), or (1.5, 1) when inverted.
    const float h = std::hypot(p.x - s.x, p.z - s.z);
    uvList.push_back({sign * h / Scale.x, (p.y - s.y) / Scale.y});
  }
}

void CreateArch(Surface& Surf, const Arch& arch, std::vector<Vector3>& vertList,
                std::vector<Vector2>& uvList, TriangleDict& triangleDict) {
  const SurfaceProperty& property = *Surf.getProperty();
  engine::Material* mat = property.getSideMat();
  if (mat == nullptr || arch.SegmentCount < 1) return;
  const Vector3 n = Surf.getNormal();
  const float t = Surf.thickness;
  // An interior wall is centred on its line, others grow from it along the normal. A thickness of
  // 0.2 puts the faces at -0.1 and 0.1, or at 0 and 0.2.
  const Vector3 o = Surf.isInteriorWall ? n * (-t / 2.0f) : Vector3::zero;
  const Vector3 f = Surf.isInteriorWall ? n * (t / 2.0f) : n * t;
  const Vector3 tl = arch.getTopLeft(Surf);
  const Vector3 tr = arch.getTopRight(Surf);
  const std::vector<Vector3> points = arch.getArchPoints(Surf);
  const Vector2& tiling = property.ExteriorTiling;
  const bool odd = arch.SegmentCount % 2 != 0;
  bool leftHalfStarted = false;

  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector3& pi = points[i];
    const Vector3& pn = points[i + 1];
    // An apex equally far from both corners falls through to the left fan, because the comparison
    // is strict.
    if (Vector3::Distance(tl, pi) > Vector3::Distance(tr, pi)) {
      addTriangle(triangleDict, vertList, mat, o + pi, o + pn, o + tr);
      addArchTriUV(uvList, Surf, tiling, pi, pn, tr, false);
      // The first two points are swapped against the near face, which reverses the winding so that
      // this face looks the other way.
      addTriangle(triangleDict, vertList, mat, f + pn, f + pi, f + tr);
      addArchTriUV(uvList, Surf, tiling, pn, pi, tr, true);
      addRectFace(triangleDict, vertList, mat, o + pi, f + pi, o + pn, f + pn);
      FixedQuadUV(uvList);
      continue;
    }
    if (!leftHalfStarted && odd) {
      // Closes the gap under the apex between the two fans.
      const auto gapUV = [&] {
        uvList.insert(uvList.end(), {{tr.x, tr.y}, {pi.x, pi.y}, {tl.x, tl.y}});
      };
      addTriangle(triangleDict, vertList, mat, o + pi, o + tl, o + tr);
      gapUV();
      addTriangle(triangleDict, vertList, mat, f + tl, f + pi, f + tr);
      gapUV();
    }
    leftHalfStarted = true;
    addTriangle(triangleDict, vertList, mat, o + pi, o + pn, o + tl);
    addArchTriUV(uvList, Surf, tiling, pi, pn, tl, false);
    addTriangle(triangleDict, vertList, mat, f + pn, f + pi, f + tl);
    addArchTriUV(uvList, Surf, tiling, pn, pi, tl, true);
    // Winds the same way as the quad of the right fan, but starts at the opposite corner, which
    // turns the texture by half a turn.
    addRectFace(triangleDict, vertList, mat, f + pn, o + pn, f + pi, o + pi);
    FixedQuadUV(uvList);
  }

  const Vector3 bl = arch.getBottomLeft(Surf);
  const Vector3 br = arch.getBottomRight(Surf);
  // The last arch point belongs to the bottom left and the first to the bottom right, so the point
  // list must run from right to left and must not be empty.
  addRectFace(triangleDict, vertList, mat, o + bl, o + points.back(), f + bl, f + points.back());
  FixedQuadUV(uvList);
  addRectFace(triangleDict, vertList, mat, o + points.front(), o + br, f + points.front(), f + br);
  FixedQuadUV(uvList);
}

}  // namespace Quorvanta::House::HouseMeshMaker
