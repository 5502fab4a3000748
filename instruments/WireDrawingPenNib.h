#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/BezierFit.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Quorvanta::Instruments {

class WireMesh;

// An authoring pen: its nib records the points it passes over, the path is fitted with
// cubic Bezier curves and previewed as a wire whose control points reproduce the curves.
// Single points can be deleted, and a stretch re-routed by detaching one point and drawing
// a detour. The authoring tool that drives it owns the pointer, the ray casts and the camera.
class WireDrawingPenNib : public engine::Behaviour {
 public:
  QV_CLONEABLE(WireDrawingPenNib)

  // Screen pixels for picking a point to delete; for detaching and joining a detour.
  static constexpr float MOUSE_DISTANCE_TOLERANCE = 15.0f;
  static constexpr float kDetourTolerance = 100.0f;

  std::vector<engine::Vector3> drugPoints;
  std::vector<engine::CubicBezier> curveArray;
  engine::Ref<WireMesh> drawnWire;
  float size = 0.05f;
  float tolerance = 1.0f;
  bool isDrawing = false;
  bool lineDrawingMode = false;
  engine::Vector3 lineStartPoint;
  engine::Vector3 lineEndPoint;

  void BeginPath(const engine::Vector3& point) { drugPoints.push_back(point); }
  void HandleNormalMouseMove(const engine::Vector3& point) {
    MoveNibAndAddPointsToList(point, drugPoints);
  }
  // Fits the path (maximum error size x tolerance) and draws it.
  void PreviewWire();
  // Replaces the preview wire; a path that fits no curve leaves none.
  void DrawWire();
  // Keeps the preview wire and starts afresh.
  void CommitWire();
  void DeleteWire();
  bool HasWire() const { return drawnWire.get() != nullptr; }
  bool HasSomePoints() const { return !drugPoints.empty(); }
  bool HasSomeInsertedPoints() const { return !newlyInsertedPoints_.empty(); }

  void BeginDeletingPoints() { isDeletingPoints_ = true; }
  void CeaseDeletingPoints() { isDeletingPoints_ = false; }
  bool IsDeletingPoints() const { return isDeletingPoints_; }
  void HandleDeletionMouseMove(const engine::Vector3& point, const engine::Camera& camera);
  void HandleDeletionMouseClick(const engine::Vector3& point, const engine::Camera& camera);

  void BeginInsertingPoints();
  bool IsInsertingPoints() const { return isInsertingPoints_; }
  bool IsReadyToStartInsertingPoints(const engine::Camera& camera) const;
  // Detaches the path point nearest on screen; the path's first and last points have no
  // neighbour on one side to join a detour to and are not detached.
  void BeginInsertionProceedure(const engine::Vector3& point, const engine::Camera& camera);
  void HandleInsertionMouseMove(const engine::Vector3& point) {
    MoveNibAndAddPointsToList(point, newlyInsertedPoints_);
  }
  void HandleInsertionMouseRelease() {}
  bool IsCloseToAnEndingPoint(const engine::Camera& camera);
  void CommitInsertedPoints(const engine::Camera& camera);
  void CancelInsertingPoints();

  // The index of the path point nearest to `point` on screen, when nearer than tolerance.
  std::optional<size_t> GetClosestPoint(const engine::Camera& camera, const engine::Vector3& point,
                                        float pixels) const;
  void MoveNibAndAddPointsToList(const engine::Vector3& point, std::vector<engine::Vector3>& list);

  const std::optional<engine::Vector3>& closestPointToMouse() const { return closestPointToMouse_; }
  const std::optional<engine::Vector3>& closestEndpointToMouse() const {
    return closestEndpointToMouse_;
  }
  const std::vector<engine::Vector3>& newlyInsertedPoints() const { return newlyInsertedPoints_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  // Screen distances from `from` to the points after and before the detached one.
  std::pair<float, float> NeighbourDistances(const engine::Camera& camera,
                                             const engine::Vector3& from) const;

  bool isDeletingPoints_ = false;
  bool isInsertingPoints_ = false;
  std::optional<engine::Vector3> closestPointToMouse_;
  std::optional<engine::Vector3> closestEndpointToMouse_;
  std::vector<engine::Vector3> newlyInsertedPoints_;
  size_t insertionAttachmentIndex_ = 0;
};

}  // namespace Quorvanta::Instruments
