/*
 * Turns a drawn path into an editable wire. Nib moves append to drugPoints, PreviewWire fits
 * curveArray to them and DrawWire builds a WireMesh from the curves, which CommitWire then
 * releases. Deleting and re-routing change drugPoints alone, so the caller previews again to see
 * them. A detour is opened by BeginInsertionProceedure, collected in newlyInsertedPoints_, and
 * closed by CommitInsertedPoints or CancelInsertingPoints; insertionAttachmentIndex_ ties it to
 * the path, so the path must not be edited in between.
 */
#include "instruments/WireDrawingPenNib.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "instruments/WireMesh.h"

namespace Quorvanta::Instruments {

using engine::Vector3;

namespace {

// Depth is dropped, so two points far apart in the scene but on the same pixel have distance 0.
float ScreenDistance(const engine::Camera& camera, const Vector3& a, const Vector3& b) {
  Vector3 sa = camera.WorldToScreenPoint(a);
  Vector3 sb = camera.WorldToScreenPoint(b);
  sa.z = 0.0f;
  sb.z = 0.0f;
  return Vector3::Distance(sa, sb);
}

}  // namespace

// The nib follows the pointer in every mode, but a point is recorded only while isDrawing is set
// and line mode is off. A point equal to the last one is skipped, so a resting pointer adds no
// duplicates.
void WireDrawingPenNib::MoveNibAndAddPointsToList(const Vector3& point,
                                                  std::vector<Vector3>& list) {
  if (isDrawing && !lineDrawingMode && (list.empty() || !(list.back() == point)))
    list.push_back(point);
  transform()->position(point);
}

// --- The wire.

void WireDrawingPenNib::PreviewWire() {
  curveArray = engine::FitBezierCurves(drugPoints, size * tolerance);
  DrawWire();
}

// Builds one control point per curve end, so two curves give three nodes. WireMesh reads a node's
// local x axis as the tangent and its x scale as the handle length, which is how the nodes carry
// the fitted curves over.
void WireDrawingPenNib::DrawWire() {
  DeleteWire();
  if (curveArray.empty()) return;
  const auto node = [](size_t number, const Vector3& at, const Vector3& along, float scale) {
    engine::SceneObject* object = engine::SceneObject::Create("Node " + std::to_string(number));
    engine::Transform* t = object->transform();
    t->position(at);
    // Looking along the tangent, then a quarter turn about its own y puts x on the tangent.
    t->rotation(engine::Quaternion::LookRotation(along, Vector3::forward) *
                engine::Quaternion::AngleAxis(-90.0f, Vector3::up));
    t->localScale({scale, 1.0f, 1.0f});
    return t;
  };
  std::vector<engine::Ref<engine::Transform>> nodes;
  const engine::CubicBezier& first = curveArray.front();
  nodes.emplace_back(node(1, first.p0, first.p1 - first.p0, (first.p1 - first.p0).magnitude()));
  for (size_t c = 1; c < curveArray.size(); ++c) {
    const Vector3 in = curveArray[c - 1].p2;
    const Vector3 out = curveArray[c].p1;
    const Vector3 v = out - in;
    // One node has to serve both handles of a joint, so it sits midway between them. With handles
    // at x = 1 and x = 3 it stands at 2 with scale 1, and WireMesh's handles land on 1 and 3
    // again.
    nodes.emplace_back(node(c + 1, (in + out) / 2.0f, v, v.magnitude() / 2.0f));
  }
  const engine::CubicBezier& last = curveArray.back();
  nodes.emplace_back(
      node(curveArray.size() + 1, last.p3, last.p3 - last.p2, (last.p3 - last.p2).magnitude()));

  engine::SceneObject* object = engine::SceneObject::Create("Drawn Wire");
  auto* wire = object->AddComponent<WireMesh>();
  for (const auto& n : nodes)
    n->SetParent(object->transform(), true);
  wire->controlPoints = std::move(nodes);
  wire->radius = size;
  wire->OnJsonLoad();
  // OnJsonLoad chose the materials before the curve was sampled. Now TotalLength has a value, so a
  // striped wire type gets its texture scale from the real length.
  wire->SetMaterials();
  wire->DrawTube();
  drawnWire = wire;
}

void WireDrawingPenNib::CommitWire() {
  // Letting go of the wire first keeps the next DrawWire, which starts with DeleteWire, from
  // destroying it.
  drawnWire = nullptr;
  drugPoints.clear();
  curveArray.clear();
  isDrawing = false;
}

void WireDrawingPenNib::DeleteWire() {
  if (WireMesh* wire = drawnWire.get()) engine::Object::DestroyImmediate(wire->sceneObject());
  drawnWire = nullptr;
}

// --- Picking and deleting.

std::optional<size_t> WireDrawingPenNib::GetClosestPoint(const engine::Camera& camera,
                                                         const Vector3& point, float pixels) const {
  std::optional<size_t> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < drugPoints.size(); ++i) {
    const float distance = ScreenDistance(camera, point, drugPoints[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  // The limit is exclusive: with 15 pixels, a point at 14.9 is found and one at 15 is not. On
  // equal distances the lower index wins.
  if (best && bestDistance < pixels) return best;
  return std::nullopt;
}

void WireDrawingPenNib::HandleDeletionMouseMove(const Vector3& point,
                                                const engine::Camera& camera) {
  const auto index = GetClosestPoint(camera, point, MOUSE_DISTANCE_TOLERANCE);
  closestPointToMouse_ = index ? std::optional(drugPoints[*index]) : std::nullopt;
}

void WireDrawingPenNib::HandleDeletionMouseClick(const Vector3& point,
                                                 const engine::Camera& camera) {
  if (const auto index = GetClosestPoint(camera, point, MOUSE_DISTANCE_TOLERANCE))
    drugPoints.erase(drugPoints.begin() + static_cast<std::ptrdiff_t>(*index));
}

// --- Detours.

void WireDrawingPenNib::BeginInsertingPoints() {
  isInsertingPoints_ = true;
  // The detour's points are recorded only once the caller sets isDrawing again.
  isDrawing = false;
}

bool WireDrawingPenNib::IsReadyToStartInsertingPoints(const engine::Camera& camera) const {
  return !newlyInsertedPoints_.empty() ||
         GetClosestPoint(camera, transform()->position(), kDetourTolerance).has_value();
}

void WireDrawingPenNib::BeginInsertionProceedure(const Vector3& point,
                                                 const engine::Camera& camera) {
  const auto index = GetClosestPoint(camera, point, kDetourTolerance);
  if (!index || *index == 0 || *index + 1 >= drugPoints.size()) return;
  newlyInsertedPoints_.clear();
  // After the erase this index names the following point and the one below it the preceding point.
  // Detaching B from A B C D leaves A C D with index 1, so C follows and A precedes.
  insertionAttachmentIndex_ = *index;
  newlyInsertedPoints_.push_back(drugPoints[*index]);
  drugPoints.erase(drugPoints.begin() + static_cast<std::ptrdiff_t>(*index));
}

std::pair<float, float> WireDrawingPenNib::NeighbourDistances(const engine::Camera& camera,
                                                              const Vector3& from) const {
  const float inf = std::numeric_limits<float>::infinity();
  const size_t i = insertionAttachmentIndex_;
  const float following = i < drugPoints.size() ? ScreenDistance(camera, from, drugPoints[i]) : inf;
  const float preceding =
      i >= 1 && i - 1 < drugPoints.size() ? ScreenDistance(camera, from, drugPoints[i - 1]) : inf;
  return {following, preceding};
}

bool WireDrawingPenNib::IsCloseToAnEndingPoint(const engine::Camera& camera) {
  if (newlyInsertedPoints_.empty()) return false;
  const auto [following, preceding] = NeighbourDistances(camera, transform()->position());
  if (following < kDetourTolerance || preceding < kDetourTolerance) {
    closestEndpointToMouse_ = following < preceding ? drugPoints[insertionAttachmentIndex_]
                                                    : drugPoints[insertionAttachmentIndex_ - 1];
    return true;
  }
  closestEndpointToMouse_ = std::nullopt;
  return false;
}

void WireDrawingPenNib::CommitInsertedPoints(const engine::Camera& camera) {
  if (newlyInsertedPoints_.empty()) return;
  const auto [following, preceding] = NeighbourDistances(camera, newlyInsertedPoints_.back());
  if (following >= kDetourTolerance && preceding >= kDetourTolerance) return;
  // The detour ends near the point before the detached one: it is drawn backwards.
  if (following > preceding) std::reverse(newlyInsertedPoints_.begin(), newlyInsertedPoints_.end());
  // The detour begins with the detached point. With B detached from A B C and x, y drawn, ending
  // near C gives A B x y C, and ending near A gives A y x B C.
  drugPoints.insert(drugPoints.begin() + static_cast<std::ptrdiff_t>(insertionAttachmentIndex_),
                    newlyInsertedPoints_.begin(), newlyInsertedPoints_.end());
  newlyInsertedPoints_.clear();
  isInsertingPoints_ = false;
}

void WireDrawingPenNib::CancelInsertingPoints() {
  if (!newlyInsertedPoints_.empty()) {
    // Only the detached point goes back; the drawn ones are dropped.
    const auto at = std::min(insertionAttachmentIndex_, drugPoints.size());
    drugPoints.insert(drugPoints.begin() + static_cast<std::ptrdiff_t>(at),
                      newlyInsertedPoints_.front());
  }
  newlyInsertedPoints_.clear();
  isInsertingPoints_ = false;
  isDrawing = false;
}

void WireDrawingPenNib::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(drawnWire);
}

}  // namespace Quorvanta::Instruments
