#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::ViewHandling {

// The desktop and touch camera of a scenario, on the root of the walking rig "Inspector".
// A scene singleton: found, never created.
class InspectionController : public SingletonComponent<InspectionController> {
 public:
  QV_CLONEABLE(InspectionController)

  // Pointer cursors; the loader sets them from the resources "OrbitCursor", "PanCursor"
  // and "ZoomCursor".
  engine::Ref<engine::Texture2D> orbitCursor;
  engine::Ref<engine::Texture2D> panCursor;
  engine::Ref<engine::Texture2D> zoomCursor;
  // Every target registered with RegisterTarget, in registration order.
  std::vector<engine::Ref<InspectionTarget>> targets;
  // The learner may orbit, zoom and pan; tools, probes and held objects switch it off.
  bool AllowOrbiter = true;
  // Orbit yaw and pitch, degrees.
  float _x = 0.0f;
  float _y = 0.0f;

  // The current target, or null while the learner walks.
  InspectionTarget* InspectorObject() const { return _inspectorObject.get(); }
  void InspectorObject(InspectionTarget* value) { _inspectorObject = value; }

  // Appends the target unless it is already registered; null is ignored.
  void RegisterTarget(InspectionTarget* target);

  // Outside VR and when the camera exists, sets its AllowOrbiter.
  static void ToggleAllowOrbiter(bool allow);

  // The start point of the current target's view: the target's position plus
  // max(StartDistance, MinDistance) along its forward direction turned by StartAngle.
  // The rig's own position without a target.
  engine::Vector3 initPosition() const;
  // Euler angles of the rotation that looks from initPosition at the target.
  engine::Vector3 initRotation() const;

  // True when a ray cast of the UI event system at the shared pointer position hits a
  // screen-space element (distance 0 or less).
  bool isPointerOverUIObject() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Ref<InspectionTarget> _inspectorObject;
};

}  // namespace Quorvanta::ViewHandling
