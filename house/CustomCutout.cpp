/*
 * Turns clicks on a plane into an outline of model corners, and that outline into a two-sided
 * mesh. A free outline gains a corner with each click, while a circle first exists only as points
 * in MeshPoints, where its radius and edge count can still change. finishDrawing turns circle
 * points into corners and hands the cutout to the model if the outline has at least three.
 */
#include "house/CustomCutout.h"

#include <cmath>

#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "house/Corner.h"
#include "house/Floor.h"
#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/mesh/EarClipping.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

// Angle 0 lies on the +z side of the centre, and turning about the vertical keeps the circle
// level.
Vector3 OnCircle(const Vector3& center, float radius, float degrees) {
  return center + RotateAboutVertical(Vector3(0, 0, 1), degrees) * radius;
}

}  // namespace

CustomCutout::CustomCutout(IModHouseModel* model, const Vector3& center, const Vector3& normal)
    : centerPoint(center), planeNormal(normal) {
  myModel = model;
}

const std::vector<std::shared_ptr<Corner>>& CustomCutout::getCorners() {
  return HouseUtility::resolveCorners(*myModel, cornerIDs, tempCorners);
}

void CustomCutout::initializeMesh() {
  MeshPoints.clear();
  for (const auto& corner : getCorners())
    MeshPoints.push_back(corner->position);
}

bool CustomCutout::addPoint(const engine::Ray& mouseRay, DrawingHost& host,
                            int32_t circleSideCount) {
  const engine::Plane plane(planeNormal, centerPoint);
  float distance = 0.0f;
  // A ray that misses the plane changes nothing.
  if (!plane.Raycast(mouseRay, distance)) return false;
  const Vector3 p = mouseRay.GetPoint(distance);
  const Vector3 bound = lastClickPoint != kNoClick ? host.ApplyAxisBinding(lastClickPoint, p) : p;
  if (!isCircle || !cornerIDs.empty()) {
    host.addUndoPoint(p);
    std::shared_ptr<Corner> corner = host.houseModel().AddCorner(p, host.currentLevelName(), true);
    // The id and the resolved corner are added together so that the cache keeps matching the id
    // list.
    cornerIDs.push_back(corner->UID);
    tempCorners.push_back(corner);
    lastClickPoint = bound;
    return true;
  }
  circleCenter = p;
  for (int32_t k = 0; k < circleSideCount; ++k)
    MeshPoints.push_back(OnCircle(p, 1.0f, 30.0f * static_cast<float>(k)));
  return true;
}

void CustomCutout::changeCircleEdges(int32_t newCount) {
  if (MeshPoints.empty() || newCount < 1) return;
  // The radius is not stored but read back from the first point, so this must happen before the
  // points are cleared. Eight edges then give a step of 45 degrees.
  const float r = Vector3::Distance(MeshPoints.front(), circleCenter);
  const float step = static_cast<float>(360 / newCount);
  MeshPoints.clear();
  for (int32_t k = 0; k < newCount; ++k)
    MeshPoints.push_back(OnCircle(circleCenter, r, step * static_cast<float>(k)));
}

// Keeps the number of points and their angles; only the distance of `newPoint` from the centre
// matters, not its direction.
void CustomCutout::changeCircleRadius(const Vector3& newPoint) {
  if (MeshPoints.empty()) return;
  const float r = Vector3::Distance(newPoint, circleCenter);
  const float step = static_cast<float>(360 / static_cast<int>(MeshPoints.size()));
  for (size_t k = 0; k < MeshPoints.size(); ++k)
    MeshPoints[k] = OnCircle(circleCenter, r, step * static_cast<float>(k));
}

void CustomCutout::finishDrawing(DrawingHost& host) {
  if (isCircle) {
    for (const Vector3& point : MeshPoints) {
      std::shared_ptr<Corner> corner = myModel->AddCorner(point, host.currentLevelName(), true);
      cornerIDs.push_back(corner->UID);
      tempCorners.push_back(corner);
    }
  }
  MeshPoints.clear();
  if (getCorners().size() > 2) {
    // shared_from_this requires that the cutout is already owned by a shared_ptr.
    myModel->AddCustomCutout(shared_from_this());
  }
}

MeshData CustomCutout::getInvertedWallMesh(float TopOffset, float bottomOffset) {
  MeshData mesh;
  const Vector3 n = planeNormal;
  // A zero normal gives no direction to offset along, so the mesh stays empty.
  if (n.sqrMagnitude() == 0.0f) return mesh;
  const auto& corners = getCorners();
  const size_t k = corners.size();
  const float d = TopOffset + bottomOffset;
  const engine::Quaternion q = engine::Quaternion::FromToRotation(n, Vector3::up);
  std::vector<engine::Vector2> outline;
  outline.reserve(k);
  mesh.vertices.reserve(2 * k);
  mesh.uv.reserve(2 * k);
  for (const auto& corner : corners) {
    // Turning the normal upwards lays the outline flat, so x and z alone describe it for the
    // triangulation.
    const Vector3 flat = q * (corner->position - centerPoint);
    outline.emplace_back(flat.x, flat.z);
    mesh.vertices.push_back(corner->position + n * TopOffset - n * (d * FrontSideDepth));
    mesh.uv.emplace_back(0.0f, 1.0f);
  }
  for (size_t j = 0; j < k; ++j) {
    // With both depths 0 and both offsets 0.1, the first ring lies 0.1 above the corners along the
    // normal and this one 0.1 below.
    mesh.vertices.push_back(mesh.vertices[j] - n * (d * (1.0f - BackSideDepth)));
    mesh.uv.push_back(outline[j]);
  }
  const std::vector<int32_t> triangles = EarClipping::Triangulate(outline);
  mesh.triangles = triangles;
  // The second ring starts at index k, and reading the triangles backwards flips their winding so
  // that they face the other way: with k = 4, triangle 0, 1, 2 becomes 6, 5, 4.
  for (auto it = triangles.rbegin(); it != triangles.rend(); ++it)
    mesh.triangles.push_back(*it + static_cast<int32_t>(k));
  return mesh;
}

float CustomCutout::AngleOffAroundAxis(const Vector3& v, const Vector3& forward,
                                       const Vector3& axis, bool clockwise) {
  return Floor::AngleOffAroundAxis(v, forward, axis, clockwise);
}

bool CustomCutout::isClockWise(const std::vector<Vector3>& corners) {
  return Floor::isClockwise(corners);
}

}  // namespace Quorvanta::House
