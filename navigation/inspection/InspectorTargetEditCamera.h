#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "navigation/inspection/InspectionData.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::ViewHandling {

class InspectionTarget;

// The free-flying authoring camera for inspection targets, on the child camera of the
// walking rig. While open, authors create, re-aim, rename, preview and delete targets;
// the targets are kept as the UI loader's inspection-target admin data and, on closing,
// become the inspector's target list. Only a logged-in admin opens it. A scene singleton
// whose creation hook is its own: it neither removes a duplicate nor registers.
class InspectorTargetEditCamera : public SingletonComponent<InspectorTargetEditCamera> {
 public:
  QV_CLONEABLE(InspectorTargetEditCamera)

  static constexpr const char* kNewTargetName = "Inspection Target";
  static constexpr const char* kButtonText = "Edit Inspection Targets";
  static constexpr float kMaxDistanceFactor = 1.25f;

  // The tool is open.
  bool active = false;
  // Camera distance behind the working object, clamped to [0, 20].
  float distanceFromCenter = 0.15f;
  engine::Ref<engine::SceneObject> workingObject;
  engine::Ref<InspectionTarget> currentSelection;
  std::vector<engine::Ref<InspectionTarget>> inspectionTargets;

  // The point the camera looks at.
  engine::Vector3 centerPoint() const;
  void centerPoint(const engine::Vector3& point);

  // One frame later: entering edit mode adds the editor-bar button once; leaving it closes
  // the tool.
  void OnEditModeEnter(bool editMode);
  void Toggle();
  // Loads the stored targets and places the working object in front of the camera.
  // Refused (logged) for anyone but a logged-in admin.
  bool Open();
  // Hands the edited targets to the inspector; only when open.
  void Close();

  void UpdateInspectionTargetList(std::vector<engine::Ref<InspectionTarget>> list);
  // A target at the current view, named "Inspection Target", else "Inspection Target 2",
  // 3, … (the first name no target or stored record uses), stored and selected.
  InspectionTarget* CreateInspectionTarget();
  // Moves the target to the current view and stores its record under its name.
  void UpdateInspectionTarget(InspectionTarget* target);
  // Renames the target and moves its record to the new name, keeping the geometry. A name
  // used by another target or record is refused (the old name stays; false).
  bool RenameInspectionTarget(InspectionTarget* target, const std::string& newName);
  void SelectInspectionTarget(InspectionTarget* target);
  void DeleteInspectionTarget(InspectionTarget* target);
  // Centres on a target's view.
  void CenterOn(const engine::Vector3& point, const engine::Vector3& forward, float distance);
  // A quick middle click: centres on the surface under the screen point; on nothing, no change.
  void CenterOnScreenPoint(engine::Vector2 screenPoint);
  // Places the camera `distanceFromCenter` behind the working object, looking at it.
  void PlaceCamera();

  // A target object made from a record: named, a 0.1 box collider, the target component,
  // a "Sphere" and a "Pointer" child.
  static InspectionTarget* CreateTargetObject(const InspectionData& record,
                                              const std::string& locationName);

 protected:
  void Awake() override {}

 private:
  engine::Routine AddEditorBarButton();
  bool NameInUse(const std::string& name, const InspectionTarget* except) const;
  std::string NewTargetName() const;
  engine::Vector3 origPos_;
  bool buttonAdded_ = false;
};

}  // namespace Quorvanta::ViewHandling
