#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionData.h"
#include "resource_ui/targets/InspectorTargetEditWindow.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::ViewHandling {

class InspectionController;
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
  static constexpr float speed = 1.0f;
  static constexpr float mouseRotateSpeed = 0.25f;
  static constexpr float mouseDragSpeed = 0.001f;
  static constexpr float mouseDragThreshold = 0.15f;
  static constexpr float mouseOrbitSpeed = 0.1f;
  static constexpr float mouseZoomSpeed = 0.25f;
  static constexpr float mouseRightClickZoomSpeed = 0.005f;
  static constexpr float arrowFadeDistance = 0.35f;
  static constexpr float kTweenSeconds = 1.0f;
  static constexpr float kMaxCameraDistance = 20.0f;
  static constexpr engine::Vector2 visualConeScale{0.05f, 0.05f};

  // The tool is open.
  bool active = false;
  // Camera distance behind the working object, clamped to [0, 20].
  float distanceFromCenter = 0.15f;
  engine::Ref<engine::SceneObject> workingObject;
  engine::Ref<InspectionTarget> currentSelection;
  std::vector<engine::Ref<InspectionTarget>> inspectionTargets;
  // The rig's inspection camera (the rig's root, parent of this object), found on opening.
  engine::Ref<InspectionController> inspectionController;
  // The window of the open tool, docked by the window manager.
  engine::Ref<InspectorTargetEditWindow> editWindow;
  engine::Vector2 lastMousePos;
  // How long the middle button has been held.
  float mouseDragTime = 0.0f;

  // The point the camera looks at; setting it tweens the working object there over 1 s.
  engine::Vector3 centerPoint() const;
  void centerPoint(const engine::Vector3& point);
  // Puts the working object there at once.
  void PlaceCenter(const engine::Vector3& point);

  // One frame later: entering edit mode adds the editor-bar button once; leaving it closes
  // the tool.
  void OnEditModeEnter(bool editMode);
  void Toggle();
  // Starts the opening: behind a "Loading Inspection Targets" alert, the stored targets
  // are made a frame later, and a frame after that the alert goes and the working object
  // and window come. Refused (logged, false) for anyone but a logged-in admin.
  bool Open();
  // The opening's targets are being made (Open called, not yet `active`).
  bool loading() const { return loading_; }
  // Hands the edited targets to the inspector; only when open. While loading, the opening
  // stops and its targets go.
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
  // Turns the working object about a world axis (the window's arrow buttons).
  void RotateAroundAxis(const engine::Vector3& axis, float angle);
  // The working object faces the world forward again.
  void ResetCamera();
  // While open: flies the working object with the keyboard and mouse, places the camera,
  // draws the targets' cones and selects a target under a left click.
  void Update() override;
  // The cones of the targets farther than arrowFadeDistance, and their colours.
  void DrawInspectionTargets();

  // A target object made from a record: named, a 0.1 box collider, the target component,
  // a "Sphere" and a "Pointer" child.
  static InspectionTarget* CreateTargetObject(const InspectionData& record,
                                              const std::string& locationName);

 protected:
  void Awake() override {}

 private:
  engine::Routine AddEditorBarButton();
  engine::Routine OpenRoutine(uint32_t opening);
  void LoadTargets();
  // The camera leaves the rig, the working object and the window are made.
  void Begin();
  void HandleKeyboard(float step);
  void HandleMouse(float step, const engine::Vector2& mouse);
  void TurnTowards(const engine::Vector3& forward);
  void SelectUnderPointer(const engine::Vector2& mouse);
  bool NameInUse(const std::string& name, const InspectionTarget* except) const;
  std::string NewTargetName() const;
  engine::Vector3 origPos_;
  bool buttonAdded_ = false;
  bool loading_ = false;
  uint32_t openings_ = 0;
  int32_t centerTween_ = -1;
  int32_t turnTween_ = -1;
  int32_t homeTween_ = -1;
};

}  // namespace Quorvanta::ViewHandling
