/*
 * Builds the walls of a house and then its floors into shared vertex, texture and triangle
 * buffers. For each wall, getExtrusionLine finds the four upright lines at which its two faces
 * end, using the neighbouring walls so that corners meet. generateWall fits the grid of cells
 * between those lines, once for the near and once for the far face, and adds the faces, the sides
 * of openings, the top and bottom strips and the end caps. When a wall throws, its part is taken
 * out of the buffers again and the next wall follows.
 */
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "house/Corner.h"
#include "house/Floor.h"
#include "house/IModHouseModel.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House::HouseMeshMaker {

namespace {

using engine::Vector2;
using engine::Vector3;
using WallClasses::HoriSubdivision;
using WallClasses::verticalDivision;

constexpr float kTwoPi = 6.2831855f;

std::string HouseName(const Surface& wall) {
  IModHouseModel* model = wall.myModel.get();
  return model != nullptr && model->sceneObject() != nullptr ? model->sceneObject()->name()
                                                             : std::string("(no object)");
}

// Where the buffers stood before a wall, to take back what a failed wall appended.
class BufferMark {
 public:
  // Only sizes are recorded, which is enough as long as the work between the mark and Restore does
  // nothing but append.
  BufferMark(const TriangleDict& dict, const std::vector<Vector3>& verts,
             const std::vector<Vector2>& uvs)
      : vertices_(verts.size()), uvs_(uvs.size()), keys_(dict.size()) {
    lengths_.reserve(dict.size());
    for (const auto& entry : dict)
      lengths_.push_back(entry.second.size());
  }
  void Restore(TriangleDict& dict, std::vector<Vector3>& verts, std::vector<Vector2>& uvs) const {
    verts.resize(vertices_);
    uvs.resize(uvs_);
    // Keys added since the mark stand at the end, so they go first. The entries that remain then
    // match `lengths_` by position.
    while (dict.size() > keys_)
      dict.pop_back();
    size_t i = 0;
    for (auto it = dict.begin(); it != dict.end(); ++it, ++i)
      it.value().resize(lengths_[i]);
  }

 private:
  size_t vertices_;
  size_t uvs_;
  size_t keys_;
  std::vector<size_t> lengths_;
};

}  // namespace

float sideOffset(const Surface& wall, bool origin) {
  // An interior wall lies half on each side of its corner line, another wall begins on that line
  // and extends along the normal. For a thickness of 0.2 the two faces are at -0.1 and 0.1, or at
  // 0 and 0.2.
  if (wall.isInteriorWall) return origin ? -wall.thickness / 2.0f : wall.thickness / 2.0f;
  return origin ? 0.0f : wall.thickness;
}

void generateFaces(TriangleDict& triangleDict, std::vector<Vector3>& vertList,
                   SurfaceSerDict& surfaceList, FloorSerDict& floorList,
                   std::vector<Vector2>& uvList) {
  for (const auto& [id, wall] : surfaceList) {
    if (!wall) continue;
    // Taken anew for each wall, so a failure removes that wall's part and keeps the walls before
    // it.
    const BufferMark mark(triangleDict, vertList, uvList);
    try {
      generateWall(triangleDict, vertList, uvList, *wall);
    } catch (const std::exception& e) {
      mark.Restore(triangleDict, vertList, uvList);
      engine::Log::Warning("House \"" + HouseName(*wall) + "\": wall " + std::to_string(id) +
                           " left out: " + e.what());
    }
  }
  // The floors are built outside the try block, so an exception from here goes on to the caller.
  createFloors(triangleDict, vertList, uvList, floorList);
}

float AngleOffAroundAxis(const Vector3& v, const Vector3& forward, const Vector3& axis,
                         bool clockwise) {
  return Floor::AngleOffAroundAxis(v, forward, axis, clockwise);
}

// Finds the wall met first when turning from `origin` around the edge in the given direction. The
// start corner of `seg` must lie on the bottom segments of the connected walls, since the
// directions are measured from it. The result is null when no other wall meets at the edge.
std::shared_ptr<Surface> getAdjacentSurface(Segment& seg, Surface& origin, bool clockwise) {
  const auto& walls = seg.getSurfaceConnections();
  if (walls.size() < 2) return nullptr;
  const Corner& s = *seg.getStartCorner();
  const Vector3 v = origin.getBottomSegment()->getOtherSide(s)->position - s.position;
  std::shared_ptr<Surface> best;
  float bestAngle = 360.0f;
  for (const auto& wall : walls) {
    if (wall->UID == origin.UID) continue;
    const Vector3 forward = wall->getBottomSegment()->getOtherSide(s)->position - s.position;
    float a = AngleOffAroundAxis(v, forward, Vector3::up, clockwise);
    // A negative angle gets a full turn added, so that -0.5 counts as about 5.78 and does not win
    // as the smallest turn.
    if (a < 0.0f) a += kTwoPi;
    if (a < bestAngle) {
      bestAngle = a;
      best = wall;
    }
  }
  return best;
}

// Compares edges, not directions: true when both walls have the same left edge or the same right
// edge. Walls that follow one another, the right edge of one being the left edge of the next, give
// false.
bool PointingSameDirection(Surface& surf1, Surface& surf2) {
  return surf1.Edge(0)->UID == surf2.Edge(0)->UID || surf1.Edge(3)->UID == surf2.Edge(3)->UID;
}

SidePlane getExtrudedPlane(Surface& toExtrude, float center) {
  const Vector3 n = toExtrude.getNormal();
  return {n, toExtrude.getCorners()[0]->position + n * center};
}

// Chooses the face of `planeB` that continues the wanted face of `planeA`. Walls that follow one
// another go on with the same face; walls that share the same end have their faces swapped. With
// `origin` true and a thickness of 0.2, a neighbour that is no interior wall gives the offset 0 in
// the first case and 0.2 in the second.
SidePlane getIntersectionPlane(Surface& planeA, Surface& planeB, bool origin) {
  const bool same = PointingSameDirection(planeA, planeB);
  const float t = planeB.thickness;
  float offset = 0.0f;
  if (planeB.isInteriorWall) {
    offset = (same == origin) ? t / 2.0f : -t / 2.0f;
  } else {
    offset = (same == origin) ? t : 0.0f;
  }
  return getExtrudedPlane(planeB, offset);
}

bool planePlaneIntersection(Vector3& linePoint, Vector3& lineVec, const Vector3& plane1Normal,
                            const Vector3& plane2Normal, const Vector3& plane1Point,
                            const Vector3& plane2Point) {
  linePoint = Vector3::zero;
  lineVec = Vector3::Cross(plane1Normal, plane2Normal);
  // This direction lies in the second plane, at right angles to the line sought, so going along it
  // from plane2Point reaches the first plane. For unit normals `den` is the squared sine of the
  // angle between the planes, near 0 for parallel planes whichever way they face.
  const Vector3 d = Vector3::Cross(plane2Normal, lineVec);
  const float den = Vector3::Dot(plane1Normal, d);
  // On false, linePoint is still zero and no point of either plane, so the caller has to check the
  // result first.
  if (std::fabs(den) <= 0.000001f) return false;
  linePoint = plane2Point + d * (Vector3::Dot(plane1Normal, plane1Point - plane2Point) / den);
  return true;
}

TempSegment getExtrusionLine(Segment& Vertical, Surface& toExtrude, bool origin) {
  const bool isLeft = &Vertical == toExtrude.Edge(0).get();
  // The turning direction changes with the edge as well as with the face, so that the neighbour
  // found is the one on the side of this face.
  const bool clockwise = origin ? isLeft : !isLeft;
  const float own = sideOffset(toExtrude, origin);
  const Vector3 bottom = Vertical.getStartCorner()->position;
  const Vector3 top = Vertical.getEndCorner()->position;
  std::shared_ptr<Surface> neighbour = getAdjacentSurface(Vertical, toExtrude, clockwise);
  if (neighbour) {
    const SidePlane p1 = getExtrudedPlane(toExtrude, own);
    const SidePlane p2 = getIntersectionPlane(toExtrude, *neighbour, origin);
    if ((p1.normal - p2.normal).magnitude() > 0.001f) {
      Vector3 point;
      Vector3 direction;
      // Opposite side planes meet nowhere: the line keeps the wall's own offset, as for
      // parallel planes.
      if (planePlaneIntersection(point, direction, p1.normal, p2.normal, p1.anchor, p2.anchor)) {
        // The intersection may return a point at any height on the line, so only x and z are taken
        // from it and the heights come from the edge.
        return {{point.x, bottom.y, point.z}, {point.x, top.y, point.z}, false};
      }
    }
  }
  const Vector3 n = toExtrude.getNormal();
  // Without a usable intersection the line is the edge moved by the wall's own offset. The cap
  // flag is set only when there is no neighbour, and tells generateWall to close this end.
  return {bottom + n * own, top + n * own, !neighbour};
}

void addWallRectUV(std::vector<Vector2>& uvList, Surface& surf, const HoriSubdivision& hori,
                   const verticalDivision& vert, const Vector2& Scale, bool inverted) {
  const float length = surf.getTopSegment()->getLength();
  const float y0 = surf.getBottomSegment()->getStartCorner()->position.y;
  const float l = hori.leftPercent;
  const float r = hori.rightPercent;
  // Across, the coordinates follow the wall's length, and upward the world height, so the texture
  // runs on over cell borders. With length 10, a column from 0.4 to 0.6 and a cell from 1 to 2 on
  // a base at 0, they go from (4, 1) to (6, 2).
  const float b = y0 + vert.bottomYHeight;
  const float h = y0 + vert.topYHeight;
  if (!inverted) {
    addRectUV(uvList, {length * l, b}, {length * r, b}, {length * l, h}, {length * r, h}, Scale);
  } else {
    // For the face seen from the other side the same column runs from -6 to -4, which keeps the
    // texture from appearing mirrored.
    addRectUV(uvList, {-length * r, b}, {-length * l, b}, {-length * r, h}, {-length * l, h},
              Scale);
  }
}

void drawTop(TriangleDict& triangleDict, std::vector<Vector3>& vertList,
             std::vector<Vector2>& uvList, engine::Material* subMeshMat, const Vector3& LeftA,
             const Vector3& LeftB, const Vector3& LeftC, const Vector3& RightA,
             const Vector3& RightB, const Vector3& RightC) {
  if (subMeshMat == nullptr) return;
  const Vector2 one{1.0f, 1.0f};
  // The surface consists of two strips between three lines, first from A to B, then from B to C.
  // Each triangle is followed at once by its three coordinates, which keeps the lists in step.
  addTriangle(triangleDict, vertList, subMeshMat, RightA, RightB, LeftB);
  addTriangleUV(uvList, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, one);
  addTriangle(triangleDict, vertList, subMeshMat, RightA, LeftB, LeftA);
  addTriangleUV(uvList, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, one);
  Vector3 apex = LeftB;
  // The second strip has no width at an end where C falls on B, as when the near face passes
  // through the corner line. The flat triangle is then left out, and the one that may remain takes
  // B as its tip.
  if ((LeftC - LeftB).sqrMagnitude() >= 1e-10f) {
    addTriangle(triangleDict, vertList, subMeshMat, RightB, LeftC, LeftB);
    addTriangleUV(uvList, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, one);
    apex = LeftC;
  }
  if ((RightB - RightC).sqrMagnitude() >= 1e-10f) {
    addTriangle(triangleDict, vertList, subMeshMat, RightB, RightC, apex);
    addTriangleUV(uvList, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, one);
  }
}

void generateWall(TriangleDict& triangleDict, std::vector<Vector3>& vertList,
                  std::vector<Vector2>& uvList, Surface& wall) {
  using WallClasses::WallSubClasses::DoubleLerp;
  const SurfaceProperty& property = *wall.getProperty();
  engine::Material* side = property.getSideMat();
  engine::Material* top = property.getTopMat();
  engine::Material* interior = property.getInteriorMat();
  engine::Material* exterior = property.getExteriorMat();
  verifyKeyExists(triangleDict, wall);

  Segment& leftEdge = *wall.Edge(0);
  Segment& rightEdge = *wall.Edge(3);
  // The near face, with `origin` true, ends at ln and rn, the far face at lf and rf.
  const TempSegment ln = getExtrusionLine(leftEdge, wall, true);
  const TempSegment rn = getExtrusionLine(rightEdge, wall, true);
  const TempSegment lf = getExtrusionLine(leftEdge, wall, false);
  const TempSegment rf = getExtrusionLine(rightEdge, wall, false);

  const std::vector<HoriSubdivision> grid = WallClasses::WallSubClasses::CutOutWindows(wall);
  // Both faces get the columns and cells of `grid` in the same order, so the indices a and i below
  // fit all three.
  const std::vector<HoriSubdivision> far =
      WallClasses::WallSubClasses::clampDivisions(grid, lf, rf, wall);
  const std::vector<HoriSubdivision> near =
      WallClasses::WallSubClasses::clampDivisions(grid, ln, rn, wall);
  const float highest = wall.getTopSegment()->getHighestCorner()->position.y;

  // A face with its texture coordinates, both only when the material is present.
  const auto face = [&](engine::Material* mat, const HoriSubdivision& c, const verticalDivision& d,
                        const Vector2& tiling, bool inverted, const Vector3& ll, const Vector3& lr,
                        const Vector3& ul, const Vector3& ur) {
    if (mat == nullptr) return;
    addWallRectUV(uvList, wall, c, d, tiling, inverted);
    addRectFace(triangleDict, vertList, mat, ll, lr, ul, ur);
  };
  const auto corner = [](const TempSegment& l, const TempSegment& r, float x, float y) {
    return DoubleLerp(l.start, r.start, l.end, x, y);
  };
  const auto topCorner = [highest](const TempSegment& l, const TempSegment& r, float x,
                                   const Vector3& lerped) {
    // Cells at the top were made as high as the highest corner. For a wall on height 0 that falls
    // from 3 at the left to 2 at the right, the point halfway along comes in at 3 and is replaced
    // by 2.5 on the line between the upper ends.
    if (lerped.y == highest) return l.end + (r.end - l.end) * engine::Mathf::Clamp01(x);
    return lerped;
  };

  for (size_t a = 0; a < near.size(); ++a) {
    const HoriSubdivision& c = near[a];
    const HoriSubdivision& cf = far.at(a);
    for (size_t i = 0; i < c.myDivisions.size(); ++i) {
      const verticalDivision& d = c.myDivisions[i];
      const verticalDivision& df = cf.myDivisions.at(i);
      const Vector3 bl = corner(ln, rn, c.leftPercent, d.bottomYHeight);
      const Vector3 br = corner(ln, rn, c.rightPercent, d.bottomYHeight);
      const Vector3 tl =
          topCorner(ln, rn, c.leftPercent, corner(ln, rn, c.leftPercent, d.topYHeight));
      const Vector3 tr =
          topCorner(ln, rn, c.rightPercent, corner(ln, rn, c.rightPercent, d.topYHeight));
      const Vector3 fbl = corner(lf, rf, cf.leftPercent, df.bottomYHeight);
      const Vector3 fbr = corner(lf, rf, cf.rightPercent, df.bottomYHeight);
      const Vector3 ftl =
          topCorner(lf, rf, cf.leftPercent, corner(lf, rf, cf.leftPercent, df.topYHeight));
      const Vector3 ftr =
          topCorner(lf, rf, cf.rightPercent, corner(lf, rf, cf.rightPercent, df.topYHeight));

      if (d.filledin) {
        // This face looks the other way, so its corners are passed from right to left and its
        // coordinates are inverted to match.
        face(interior, c, d, property.InteriorTiling, true, br, bl, tr, tl);
      } else if (d.myArch) {
        CreateArch(wall, *d.myArch, vertList, uvList, triangleDict);
      }
      if (df.filledin) {
        face(exterior, c, d, property.ExteriorTiling, false, fbl, fbr, ftl, ftr);
        continue;
      }
      if (df.myArch) continue;
      // An opening: recessed panels, then the faces of its sides toward the wall.
      if ((df.Insets - Vector2(1.0f, 1.0f)).sqrMagnitude() >= 1e-10f) {
        // The insets count from 0 at the far face to 1 at the near face, y for the exterior panel
        // and x for the interior one. An inset of 0.25 puts a panel a quarter of the way in, and
        // the default of (1, 1) means no panels.
        const float p = engine::Mathf::Clamp01(df.Insets.y);
        const float q = engine::Mathf::Clamp01(df.Insets.x);
        const auto lerp = [](const Vector3& from, const Vector3& to, float s) {
          return from + (to - from) * s;
        };
        face(exterior, c, d, property.ExteriorTiling, false, lerp(fbl, bl, p), lerp(fbr, br, p),
             lerp(ftl, tl, p), lerp(ftr, tr, p));
        face(interior, c, d, property.InteriorTiling, true, lerp(fbr, br, q), lerp(fbl, bl, q),
             lerp(ftr, tr, q), lerp(ftl, tl, q));
      }
      const Vector2& capTiling = property.SideCapTiling;
      // Sides are added only toward filled cells, so an opening made of several cells gets no
      // partitions inside. A lowest cell has nothing below it and gets no sill.
      if (i > 0 && cf.myDivisions[i - 1].filledin) {
        face(side, c, d, capTiling, false, fbr, br, fbl, bl);
      }
      const auto wallBeside = [&](size_t column) {
        // Looks for the cell at the same height in the next column. If none shares a top or bottom
        // height, the space beside the opening counts as wall.
        const verticalDivision* next =
            WallClasses::WallSubClasses::findAdjacentVertical(d, grid[column].myDivisions);
        return next == nullptr || next->filledin;
      };
      // The first and last columns have no neighbour on their outer side, so the face there is
      // always asked for.
      if (a == 0 || wallBeside(a - 1)) face(side, c, d, capTiling, false, fbl, bl, ftl, tl);
      if (a + 1 == grid.size() || wallBeside(a + 1)) {
        face(side, c, d, capTiling, false, ftr, tr, fbr, br);
      }
      if (i + 1 < cf.myDivisions.size() && cf.myDivisions[i + 1].filledin) {
        face(side, c, d, capTiling, false, ftl, tl, ftr, tr);
      }
    }
  }

  const auto& corners = wall.getCorners();
  drawTop(triangleDict, vertList, uvList, top, lf.end, corners[2]->position, ln.end, rf.end,
          corners[3]->position, rn.end);
  // The bottom is the same pair of strips along the lower ends, with left and right swapped so
  // that it faces down. It uses the side material.
  drawTop(triangleDict, vertList, uvList, side, rf.start, corners[1]->position, rn.start, lf.start,
          corners[0]->position, ln.start);

  if (side == nullptr) return;
  const float t = wall.thickness;
  // An end where no other wall meets is open between the two faces. One quad, as wide as the
  // thickness and as high as the edge, closes it.
  if (lf.isCap) {
    const float l0 = leftEdge.getLength();
    addRectUV(uvList, {0.0f, 0.0f}, {t, 0.0f}, {0.0f, l0}, {t, l0}, property.SideCapTiling);
    addRectFace(triangleDict, vertList, side, ln.start, lf.start, ln.end, lf.end);
  }
  if (rf.isCap) {
    const float l3 = rightEdge.getLength();
    addRectUV(uvList, {0.0f, 0.0f}, {t, 0.0f}, {0.0f, l3}, {t, l3}, property.SideCapTiling);
    addRectFace(triangleDict, vertList, side, rf.start, rn.start, rf.end, rn.end);
  }
}

}  // namespace Quorvanta::House::HouseMeshMaker
