/*
 * Turns house geometry into guides for the current GuideDrawer. OnGuideStep finds the proxy on the
 * same scene object and calls its DrawModel; the draw methods set a colour and issue lines,
 * spheres, meshes or icons. House-local points go through World first, while positions taken from
 * corners are already in world space. The drawer works with the last colour set, so SetColor has
 * to come before the shape it is meant for.
 */
#include "house/builder/EditorHouseView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "house/Corner.h"
#include "house/Floor.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

}  // namespace

// The copy takes only the base part and the icon: it looks up the proxy on its own scene object,
// and its drawer has to be set again.
EditorHouseView::EditorHouseView(const EditorHouseView& other)
    : IModHouseView(other), gizmoIcon(other.gizmoIcon) {}

ModHsEditProxy* EditorHouseView::proxy() {
  if (!myProxy_ && sceneObject() != nullptr)
    myProxy_ = sceneObject()->GetComponent<ModHsEditProxy>();
  return myProxy_.get();
}

void EditorHouseView::OnGuideStep() {
  if (ModHsEditProxy* found = proxy()) found->DrawModel();
}

Vector3 EditorHouseView::World(const Vector3& local) const {
  return sceneObject() != nullptr ? transform()->TransformPoint(local) : local;
}

void EditorHouseView::DrawPoint(const Vector3& position, float size, const engine::Color& colour,
                                bool local) {
  drawer().SetColor(colour);
  drawer().DrawSolidSphere(local ? World(position) : position, size);
}

void EditorHouseView::DrawPoint(Corner& corner, float size, const engine::Color& colour) {
  drawer().SetColor(colour);
  drawer().DrawSolidSphere(corner.getWorldPosition(), size);
}

void EditorHouseView::DrawLine(const Vector3& start, const Vector3& end,
                               const engine::Color& colour, bool local) {
  drawer().SetColor(colour);
  drawer().DrawLine(local ? World(start) : start, local ? World(end) : end);
}

void EditorHouseView::DrawLine(Corner& start, Corner& end, const engine::Color& colour) {
  drawer().SetColor(colour);
  drawer().DrawLine(start.getWorldPosition(), end.getWorldPosition());
}

void EditorHouseView::DrawLine(Segment& segment, const engine::Color& colour) {
  DrawLine(*segment.getStartCorner(), *segment.getEndCorner(), colour);
}

namespace {

// The four wall corners the surface drawings use, as world positions.
std::vector<Vector3> WallPoints(Surface& surface) {
  return {surface.Edge(0)->getStartCorner()->getWorldPosition(),
          surface.Edge(1)->getEndCorner()->getWorldPosition(),
          surface.Edge(2)->getStartCorner()->getWorldPosition(),
          surface.Edge(3)->getEndCorner()->getWorldPosition()};
}

}  // namespace

void EditorHouseView::DrawFace(Surface& surface) {
  const SurfaceProperty& property = *surface.getProperty();
  const std::vector<Vector3> points = WallPoints(surface);
  drawer().SetColor(property.interiorColor);
  drawer().DrawMesh(points, {0, 2, 1, 1, 2, 3});
  drawer().SetColor(property.exteriorColor);
  // This list winds the same quad the other way round, 0-1-3-2 against 0-2-3-1, so each colour
  // faces one side.
  drawer().DrawMesh(points, {2, 0, 3, 3, 0, 1});
}

void EditorHouseView::DrawSurface(Surface& surface) {
  const SurfaceProperty& property = *surface.getProperty();
  // One mesh takes one colour, so sides of different colours need two meshes; equal colours share
  // a single mesh holding both windings.
  if (property.interiorColor != property.exteriorColor) {
    DrawFace(surface);
    return;
  }
  drawer().SetColor(property.exteriorColor);
  drawer().DrawMesh(WallPoints(surface), {0, 2, 1, 1, 2, 3, 2, 0, 3, 3, 0, 1});
}

Vector3 EditorHouseView::DrawWallGizmo(Surface& surface, float, const engine::Color& colour) {
  const Vector3 p = World(surface.getMiddlePoint());
  drawer().SetColor(colour);
  drawer().DrawIcon(p, gizmoIcon);
  return p;
}

Vector3 EditorHouseView::DrawFloorGizmo(Floor& floor, float, const engine::Color& colour) {
  const Vector3 p = World(floor.getMiddlePoint());
  drawer().SetColor(colour);
  drawer().DrawIcon(p, gizmoIcon);
  return p;
}

void EditorHouseView::drawRoof(Roof& roof, const engine::Color& colour) {
  // The four points come in two rows, so the outline runs 0-1-3-2 and point 3 is opposite point 0.
  const auto outline = [this](const std::vector<Vector3>& q, const engine::Color& c) {
    DrawLine(q[0], q[1], c, true);
    DrawLine(q[1], q[3], c, true);
    DrawLine(q[0], q[2], c, true);
    DrawLine(q[2], q[3], c, true);
  };
  for (const auto& group : roof.getRectangleSurfaces()) {
    for (const auto& q : group)
      outline(q, colour);
  }
  for (const auto& line : roof.SlopeChangeLines) {
    if (line->displayInEditor) outline(line->getCorners(), engine::Color::white);
  }
}

void EditorHouseView::DrawStairCase(StairCase& stair) {
  const engine::Color white = engine::Color::white;
  // The negated test also turns away a NaN depth, which a plain <= 0 check would let through.
  if (!(stair.stairDepth > 0.0f)) return;
  const Vector3 dir = (stair.endPoint - stair.startPoint).normalized();
  const float length = Vector3::Distance(stair.startPoint, stair.endPoint);
  // Rounds the length down to whole steps: length 1 and depth 0.3 leave a remainder of 0.1, so a
  // is about 0.9 and three steps follow, with the spare 0.1 left at the start point.
  float a = length - std::fmod(length, stair.stairDepth);
  const Vector3 side(dir.z, 0, -dir.x);
  const Vector3 w = side * (stair.stairWidth / 2.0f);
  const Vector3 f = dir * stair.stairDepth;
  const Vector3 g(0, -stair.stairHeight, 0);
  // Offsets from the middle of a tread's front edge; g drops one riser, so a step's front face
  // reaches down to the level of the tread before it.
  std::vector<std::pair<Vector3, Vector3>> lines = {{w, -w},     {w + f, f - w}, {w + g, w},
                                                    {-w, g - w}, {-w, f - w},    {w, w + f}};
  if (stair.LipOverhang > 0.0f) {
    const Vector3 W = side * (stair.stairWidth / 2.0f + stair.LipOverhang);
    const Vector3 o = dir * stair.LipOverhang;
    const Vector3 u(0, stair.LipHeight, 0);
    lines.insert(lines.end(), {{W + f + u, f - W + u},
                               {W - o + u, -W - o + u},
                               {W - o, -W - o},
                               {W - o + u, W + f + u},
                               {-W - o + u, f - W + u},
                               {W - o, W + f},
                               {-W - o, f - W},
                               {W - o + u, W - o},
                               {-W - o + u, -W - o}});
  }
  // k counts steps from 1, as the first tread is already one riser up. The 0.001 threshold below
  // keeps rounding left over from the repeated subtraction from adding a step.
  int k = 1;
  // Bounded as the mesh is: no data can keep the guide step from ending.
  for (; a > 0.001f && k <= 10000; a -= stair.stairDepth, ++k) {
    const Vector3 at = stair.endPoint - dir * a + Vector3(0, stair.stairHeight * k, 0);
    for (const auto& [p, q] : lines)
      DrawLine(at + p, at + q, white, true);
  }
  // The loop leaves k one past the steps drawn, so c is their count. top lies c depths back from
  // the end point with no riser added, so it marks the foot of the flight.
  const float c = static_cast<float>(k - 1);
  const Vector3 top = stair.endPoint - dir * (c * stair.stairDepth);
  DrawLine(top - w, top + w, white, true);
  // The side lines close the profile: along the base from the end point to top, and up from the
  // end point to the last tread, c risers high.
  if (stair.fillInSides) {
    for (const Vector3& s : {w, -w}) {
      DrawLine(stair.endPoint + s, top + s, white, true);
      DrawLine(stair.endPoint + s, stair.endPoint + s + Vector3(0, stair.stairHeight * c, 0), white,
               true);
    }
  }
}

}  // namespace Quorvanta::House
