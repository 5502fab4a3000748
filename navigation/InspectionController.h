#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "navigation/InspectionTarget.h"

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
  // Orbit yaw and pitch, degrees.
  float _x = 0.0f;
  float _y = 0.0f;

  // The current target, or null while the learner walks.
  InspectionTarget* InspectorObject() const { return _inspectorObject.get(); }

  // Appends the target unless it is already registered; null is ignored.
  void RegisterTarget(InspectionTarget* target);

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Ref<InspectionTarget> _inspectorObject;
};

}  // namespace Quorvanta::ViewHandling
