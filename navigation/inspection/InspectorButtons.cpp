/*
 * Turns interface clicks and scene event bindings into camera requests. The tab and the exit
 * button hold no reference to a camera: they dispatch named events through EventController and
 * leave the reaction to its listeners. InspectorAccess instead looks up the active rig at each
 * call and changes its transform directly, doing nothing while there is no rig.
 */
#include "navigation/inspection/InspectorButtons.h"

#include <any>

#include "core/EventController.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "navigation/VrRigSetup.h"
#include "navigation/inspection/InspectionController.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectorButtons) {
  const std::string ns = "Quorvanta.ViewHandling.";
  engine::RegisterEnum<TabButton::tabSide>(ns + "TabButton+tabSide", kSystemModule, registry)
      .Value("left", TabButton::tabSide::left)
      .Value("right", TabButton::tabSide::right);
  engine::RegisterClass<TabButton>(ns + "TabButton", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("doNotOffsetCamera", &TabButton::doNotOffsetCamera)
      .SerializeField()
      .Field("tabScreenSide", &TabButton::tabScreenSide)
      .Field("tabStartsOpen", &TabButton::tabStartsOpen)
      .SerializeField();
  // Both are driven by a scene's event bindings (a button's or a step's calls).
  engine::RegisterClass<ExitInspectorButton>(ns + "ExitInspectorButton", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Method("OnClick", &ExitInspectorButton::OnClick);
  engine::RegisterClass<InspectorAccess>(ns + "InspectorAccess", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Method("SetInspectorParent", &InspectorAccess::SetInspectorParent)
      .Method("SetInspectorPositon", &InspectorAccess::SetInspectorPositon)
      .Method("SetInspectorRotation", &InspectorAccess::SetInspectorRotation);
}

void TabButton::Start() {
  if (tabStartsOpen) tabState_ = true;
}

// The sign comes from the state before the click, so the flip has to stay last. A closed left tab
// sends -1 and opens, and the next click sends 1 and closes it; a right tab sends 1, then -1. The
// payload is a plain int, not a tabSide, and std::any must be read back as exactly that type.
void TabButton::OnPointerClick(engine::PointerEventData&) {
  if (!doNotOffsetCamera) {
    const int side = static_cast<int>(tabScreenSide);
    Utilities::EventController::Instance()->Dispatch("ChangeCameraOffset",
                                                     std::any(tabState_ ? -side : side));
  }
  tabState_ = !tabState_;
}

void ExitInspectorButton::OnClick() {
  Utilities::EventController::Instance()->Dispatch("ExitInspectionView");
}

namespace {

// Finds the transform to move, chosen anew at each call. Null when the singleton for the current
// mode is absent, so callers check before use.
engine::Transform* Rig() {
  if (engine::Application::isVR()) {
    VrRigSetup* rig = VrRigSetup::Instance();
    return rig != nullptr ? rig->transform() : nullptr;
  }
  InspectionController* camera = InspectionController::Instance();
  return camera != nullptr ? camera->transform() : nullptr;
}

}  // namespace

void InspectorAccess::SetInspectorParent(engine::SceneObject* object) {
  engine::Transform* rig = Rig();
  if (rig == nullptr || object == nullptr) return;
  // The rig becomes a sibling of the object, not its child, and shifts in the world if the new
  // parent's pose differs from the old one's.
  rig->SetParent(object->transform()->parent(), false);
}

void InspectorAccess::SetInspectorPositon(engine::SceneObject* object) {
  engine::Transform* rig = Rig();
  if (rig != nullptr && object != nullptr) rig->position(object->transform()->position());
}

void InspectorAccess::SetInspectorRotation(engine::SceneObject* object) {
  engine::Transform* rig = Rig();
  if (rig != nullptr && object != nullptr) rig->rotation(object->transform()->rotation());
}

}  // namespace Quorvanta::ViewHandling
