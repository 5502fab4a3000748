/*
 * Builds roof geometry by appending to the caller's buffers: a triangle list per material, the
 * vertices and the texture coordinates. A roof with a usable base edge supplies four groups of
 * quads, drawn in turn with its top, side, interior and exterior material. A face adds its
 * coordinates and its corners together or not at all, so that the two lists stay in step.
 */
#include <string>

#include "engine/core/Log.h"
#include "house/Roof.h"
#include "house/SurfaceProperty.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House::HouseMeshMaker {

namespace {

using engine::Vector2;
using engine::Vector3;

// Ignores the height, so a sloping edge is measured by its run over the ground: from (0, 0, 0) to
// (3, 4, 0) the result is 3.
float Horizontal(const Vector3& a, const Vector3& b) {
  return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

}  // namespace

void GenerateRoof(std::vector<std::shared_ptr<Roof>>& roofs, TriangleDict& triangleDict,
                  std::vector<Vector3>& vertList, std::vector<Vector2>& uvList) {
  for (const auto& roof : roofs) {
    if (!roof) continue;
    // A base edge without length has no direction to build along.
    if (Vector3::Distance(roof->LeftPoint, roof->RightPoint) < 1e-6f) {
      engine::Log::Warning("House: roof " + std::to_string(roof->UID) +
                           " has a base edge without length; it is left out");
      continue;
    }
    const SurfaceProperty& property = *roof->getProperty();
    engine::Material* side = property.getSideMat();
    engine::Material* top = property.getTopMat();
    engine::Material* interior = property.getInteriorMat();
    engine::Material* exterior = property.getExteriorMat();
    AddKey(triangleDict, top);
    AddKey(triangleDict, interior);
    AddKey(triangleDict, exterior);
    AddKey(triangleDict, side);
    const Roof::Surfaces quads = roof->getRectangleSurfaces();
    const float length = roof->Length;
    const Vector2 one{1.0f, 1.0f};
    // The plain quad coordinates: the roof's length across, the quad's side up.
    const auto plain = [&](const Roof::Quad& q) {
      // Entries 0 and 2 are the ends of one side edge. A roof of length 6 with a side of 3 gets
      // coordinates from (0, 0) to (6, 3).
      const float up = Vector3::Distance(q[0], q[2]);
      addRectUV(uvList, {0, 0}, {length, 0}, {0, up}, {length, up}, one);
    };
    const auto face = [&](engine::Material* mat, const Roof::Quad& q, bool triples) {
      if (mat == nullptr) return;
      // In a quad of six entries the last two are not corners but texture coordinates, two to an
      // entry with a shared y: (0, 1, 5) in q[4] stands for (0, 1) and (5, 1).
      if (triples && q.size() == 6) {
        addRectUV(uvList, {q[4].x, q[4].y}, {q[4].z, q[4].y}, {q[5].x, q[5].y}, {q[5].z, q[5].y},
                  one);
      } else {
        plain(q);
      }
      // Each pair of corners is passed in swapped order, which turns the winding over against the
      // stored order.
      addRectFace(triangleDict, vertList, mat, q[1], q[0], q[3], q[2]);
    };
    for (const Roof::Quad& q : quads[0])
      face(top, q, true);
    for (const Roof::Quad& q : quads[1])
      face(side, q, false);
    for (const Roof::Quad& q : quads[2])
      face(interior, q, false);
    // The exterior quads are the last group, so going on to the next roof here skips nothing else.
    if (exterior == nullptr) continue;
    const Vector2& tiling = property.ExteriorTiling;
    for (const Roof::Quad& p : quads[3]) {
      const float a = Horizontal(p[0], p[2]);
      const float b = Horizontal(p[1], p[3]);
      const float c = Vector3::Distance(p[0], p[1]);
      const float h = p[3].y - p[0].y;
      // The quad is laid out flat for its texture. With a bottom edge of 4, a run of 1 at both
      // ends and a height of 2, the upper corners land at (1, 2) and (3, 2), so slanted sides keep
      // their shape.
      const Vector2 tl{a, h};
      const Vector2 tr{c - b, h};
      if (c < 0.01f) {
        addRectUV(uvList, {0, 0}, {1, 1}, tl, tr, tiling);
        addRectFace(triangleDict, vertList, exterior, p[0], p[1], p[2], p[3]);
        addRectUV(uvList, {1, 1}, tl, tr, tl, tiling);
        addRectFace(triangleDict, vertList, exterior, p[1], p[0], p[3], p[2]);
      } else {
        addRectUV(uvList, {0, 0}, {c, 0}, tl, tr, tiling);
        addRectFace(triangleDict, vertList, exterior, p[0], p[1], p[2], p[3]);
        addRectUV(uvList, {1, 1}, {0, 0}, tr, tl, tiling);
        // The same corners are added a second time with left and right swapped, which gives the
        // quad a face in both directions.
        addRectFace(triangleDict, vertList, exterior, p[1], p[0], p[3], p[2]);
      }
    }
  }
}

}  // namespace Quorvanta::House::HouseMeshMaker
