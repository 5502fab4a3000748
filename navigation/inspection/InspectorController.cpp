/*
 * Moves the inspection camera between listed targets by index, stopping at the parent target on
 * the way. A choice made before Start is stored and replayed once the list is ready; a later one
 * updates the current target and parent, sends the camera to the parent, and starts a routine that
 * waits for the camera's tweens before flying on. Along the way box colliders around the chosen
 * target are switched off, and ChangeCurrent switches them on again when another target is chosen.
 */
#include "navigation/inspection/InspectorController.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TweenManager.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/vr/VrRigSetup.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectorController) {
  using C = InspectorController;
  engine::RegisterClass<C>("Quorvanta.ViewHandling.InspectorController", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("AutomaticallyGrabInspectorLocations", &C::AutomaticallyGrabInspectorLocations)
      .Field("InspectorObjectList", &C::InspectorObjectList)
      .Field("PersistentJumpLinks", &C::PersistentJumpLinks)
      .Field("covers", &C::covers)
      .Field("ButtonHighlight", &C::ButtonHighlight)
      .Field("TeleportButtons", &C::TeleportButtons)
      // A scene's teleport buttons call these with their target's index.
      .Method("SetInspectorObject", static_cast<void (C::*)(int)>(&C::SetInspectorObject))
      .Method("UpdateButtonHighlight", &C::UpdateButtonHighlight);
}

namespace {

void EnableBox(engine::Transform* node, bool enabled) {
  if (node == nullptr) return;
  if (auto* box = node->sceneObject()->GetComponent<engine::BoxCollider>()) box->enabled(enabled);
}

void EnableChildBoxes(engine::Transform* node, bool enabled) {
  if (node == nullptr) return;
  for (int32_t i = 0; i < node->childCount(); ++i)
    EnableBox(node->GetChild(i), enabled);
}

// The isOn test makes repeated calls harmless for a cover whose action switches it off: the second
// call then finds nothing to do.
void OpenIfOn(InteractionSystem::SimpleAction* cover) {
  if (cover != nullptr && cover->isOn) cover->action();
}

}  // namespace

void InspectorController::Start() {
  if (AutomaticallyGrabInspectorLocations) {
    // Entries set in the scene are dropped here, so target indices then follow the order in which
    // GetComponentsInChildren returns the targets.
    InspectorObjectList.clear();
    for (InspectionTarget* target : GetComponentsInChildren<InspectionTarget>(false))
      InspectorObjectList.emplace_back(target);
  }
  // Must be set after the list is filled and before the stored choice is replayed, because
  // SetInspectorObject would otherwise just store that choice again. An object index of -1 means
  // that none was made.
  sceneLoaded_ = true;
  if (targetObjectIDForWhenSceneLoaded >= 0)
    SetInspectorObject(targetCoverIDForWhenSceneLoaded, targetObjectIDForWhenSceneLoaded);
}

// The inspection camera takes precedence. Without one, in VR, the index goes straight to the rig's
// teleport, and neither the current target nor the colliders here change.
void InspectorController::SetInspectorObject(int objectId) {
  if (InspectionController::Instance() != nullptr) {
    SetInspectorObject(-1, objectId);
  } else if (engine::Application::isVR()) {
    if (VrRigSetup* rig = VrRigSetup::Instance()) rig->TeleportTo(objectId);
  }
}

void InspectorController::SetInspectorObject(int coverId, int objectId) {
  if (!sceneLoaded_) {
    targetCoverIDForWhenSceneLoaded = coverId;
    targetObjectIDForWhenSceneLoaded = objectId;
    return;
  }
  InspectionTarget* entry = GetInspectionTargetAt(objectId);
  if (entry == nullptr) return;
  defaultId = objectId;
  // A negative index means no cover and forgets the previous one, so that the routine below does
  // not open it.
  if (coverId < 0) {
    blockingCover.reset();
  } else if (coverId < static_cast<int>(covers.size())) {
    blockingCover = covers[static_cast<size_t>(coverId)];
    OpenIfOn(blockingCover.get());
  }
  // Has to run before CurrentParent is reassigned: it switches the colliders of the old parent
  // back on, and it finds that parent through this field.
  ChangeCurrent(entry);
  engine::Transform* parentNode = entry->transform()->parent();
  CurrentParent =
      parentNode != nullptr ? parentNode->sceneObject()->GetComponent<InspectionTarget>() : nullptr;
  InspectionController* camera = InspectionController::Instance();
  if (CurrentParent.get() != nullptr && camera != nullptr)
    camera->InspectorObject(CurrentParent.get());
  // A newer choice replaces a flight still waiting for the camera; otherwise both routines would
  // go on and the older one could send the camera to its own target.
  if (flight_.running()) StopRoutine(flight_);
  flight_ = StartRoutine(FlyAfterParent(engine::Ref<InspectionTarget>(entry)));
}

// Second leg of the flight. It holds the target as a Ref and looks the camera up again on each
// pass, since either may be gone after a wait.
engine::Routine InspectorController::FlyAfterParent(engine::Ref<InspectionTarget> entry) {
  for (;;) {
    InspectionController* camera = InspectionController::Instance();
    // Polls every 0.1 seconds until the flight to the parent has no tweens left. With no camera
    // there is nothing to wait for, and the collider changes below still happen.
    if (camera == nullptr || !engine::TweenManager::Instance().HasTweens(camera)) break;
    co_await engine::Wait::Seconds(0.1f);
  }
  InspectionTarget* target = entry.get();
  if (target == nullptr) co_return;
  OpenIfOn(blockingCover.get());
  if (InspectionController* camera = InspectionController::Instance())
    camera->InspectorObject(target);
  // A target with children keeps its own box and loses those of its direct children. A childless
  // one switches off its parent's box and those of all the parent's direct children, its own among
  // them.
  if (target->transform()->childCount() > 0) {
    EnableChildBoxes(target->transform(), false);
    co_return;
  }
  InspectionTarget* parent = CurrentParent.get();
  if (parent != nullptr && parent->transform()->childCount() > 0) {
    EnableBox(parent->transform(), false);
    EnableChildBoxes(parent->transform(), false);
  }
}

void InspectorController::ChangeCurrent(InspectionTarget* target) {
  InspectionTarget* current = CurrentInspectorObject.get();
  // Choosing the same target again leaves its colliders as they are.
  if (current != nullptr && current != target) {
    EnableChildBoxes(current->transform(), true);
    if (InspectionTarget* parent = CurrentParent.get()) {
      EnableBox(parent->transform(), true);
      EnableChildBoxes(parent->transform(), true);
    }
  }
  CurrentInspectorObject = target;
}

InspectionTarget* InspectorController::GetInspectionTargetAt(int index) const {
  if (index < 0 || index >= static_cast<int>(InspectorObjectList.size())) return nullptr;
  return InspectorObjectList[static_cast<size_t>(index)].get();
}

void InspectorController::SetInspectorObjectToPersistentJumpLink(int selectedIndex) {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(PersistentJumpLinks.size())) return;
  InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return;
  // Index 0 is reserved for the last chosen target, so entry 0 of PersistentJumpLinks is not used
  // as a destination. Before a choice defaultId is 0, which gives the first target in the list.
  if (selectedIndex != 0) {
    camera->InspectorObject(PersistentJumpLinks[static_cast<size_t>(selectedIndex)].get());
  } else {
    camera->InspectorObject(GetInspectionTargetAt(defaultId));
  }
}

void InspectorController::UpdateButtonHighlight(int index) {
  engine::SceneObject* marker = ButtonHighlight.get();
  if (marker == nullptr || index < 0 || index >= static_cast<int>(TeleportButtons.size())) return;
  engine::Transform* button = TeleportButtons[static_cast<size_t>(index)].get();
  if (button == nullptr) return;
  // The offset is in world units and depth is dropped: a button at (100, 200, 5) puts the marker
  // at (126, 190, 0).
  engine::Vector3 at = button->position() + engine::Vector3(26.0f, -10.0f, 0.0f);
  at.z = 0.0f;
  marker->transform()->position(at);
}

void InspectorController::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  for (auto& entry : InspectorObjectList)
    remap(entry);
  for (auto& entry : PersistentJumpLinks)
    remap(entry);
  for (auto& entry : covers)
    remap(entry);
  remap(CurrentInspectorObject);
  remap(CurrentParent);
  remap(ButtonHighlight);
  for (auto& entry : TeleportButtons)
    remap(entry);
  remap(blockingCover);
}

}  // namespace Quorvanta::ViewHandling
