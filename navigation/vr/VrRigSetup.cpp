/*
 * Sets up the persistent VR rig and moves it between standing places. Awake clones the two
 * controllers and attaches the main UI; Start, which relies on those controllers, records the home
 * pose, registers the scene-exit reset and initialises the pointers. TeleportTo works out the
 * destination and passes MoveTo to the headset fade, or runs it directly when there is none.
 * ResetVrRig brings the hands home before it returns the rig to the recorded pose.
 */
#include "navigation/vr/VrRigSetup.h"

#include "core/EventManager.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Primitive.h"
#include "instruments/vr/VrToolUi.h"
#include "navigation/inspection/InspectorController.h"
#include "navigation/vr/PortalHandTrigger.h"
#include "navigation/vr/PortalTrigger.h"
#include "navigation/vr/ScaleTeleport.h"
#include "navigation/vr/VRUIInteractablePointer.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrInspectorLocation.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta {

QV_REGISTER_TYPES(VrRigSetup) {
  // The UI reaches the rig through this interface hook; the instance is looked up on each call, so
  // a rig made later is still found.
  UI::IVrRig::finder() = []() -> UI::IVrRig* { return VrRigSetup::Instance(); };
  engine::RegisterClass<VrRigSetup>("VrRigSetup", kSystemModule, registry)
      .Field("MyCamera", &VrRigSetup::MyCamera)
      .Field("HandCamera", &VrRigSetup::HandCamera)
      .Field("ReturnToCenterVisualizer", &VrRigSetup::ReturnToCenterVisualizer)
      .Field("controllerTemplate", &VrRigSetup::controllerTemplate)
      .Field("ReturnToCenterDistance", &VrRigSetup::ReturnToCenterDistance);
}

namespace {
// Ignores height. The headset is normally well above the rig's floor, so a full 3D distance would
// hardly ever fall below a limit such as 0.25. Offsets of 3 in x and 4 in z give 5, whatever y is.
float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

VR::VrController* CloneController(const engine::SceneObject* source, engine::Transform* rig,
                                  const char* name, bool right) {
  engine::SceneObject* copy =
      engine::Instantiate(source, rig->position(), engine::Quaternion::identity, rig);
  copy->name(name);
  // The rig template keeps its controller source inactive, so the copy has to be switched on.
  copy->SetActive(true);
  auto* controller = copy->GetComponent<VR::VrController>();
  // VrTeleportPointer::Start reads rightHand once to choose its input device, so the side must be
  // set before that runs. A source without a VrController yields null.
  if (controller != nullptr) controller->rightHand = right;
  return controller;
}
}  // namespace

void VrRigSetup::Awake() {
  PersistentSingleton::Awake();
  // The base Awake may leave this object no longer alive; it must then not clone controllers or
  // attach the main UI to itself.
  if (!alive()) return;
  if (const engine::SceneObject* source = controllerTemplate.get()) {
    leftController = CloneController(source, transform(), "LeftController", false);
    rightController = CloneController(source, transform(), "RightController", true);
  }
  if (MainUIManager* mainUI = MainUIManager::Instance()) {
    mainUI->SetUpForVR(transform());
  } else {
    // The main UI may come up after the rig, so the attachment waits for it instead of being
    // dropped.
    StartRoutine(SetUpMainUIWhenReady(), "SetUpMainUI");
  }
}

engine::Routine VrRigSetup::SetUpMainUIWhenReady() {
  auto ready = engine::Wait::Until([] { return MainUIManager::Instance() != nullptr; });
  co_await ready;
  if (MainUIManager* mainUI = MainUIManager::Instance()) mainUI->SetUpForVR(transform());
}

void VrRigSetup::Start() {
  engine::Camera* mainCamera = engine::Camera::main();
  const engine::SceneObject* mainObject =
      mainCamera != nullptr ? mainCamera->sceneObject() : nullptr;
  // With no main camera, mainObject is null and every listener found is disabled.
  for (engine::AudioListener* listener : engine::FindObjectsOfType<engine::AudioListener>()) {
    if (listener->sceneObject() != mainObject) listener->enabled(false);
  }
  // Taken before any teleport, because ResetVrRig returns to exactly these values.
  startPos = transform()->position();
  startRot = transform()->eulerAngles();
  ScenarioStages::PersistentRegisterSceneExitCallback(engine::Bind(this, &VrRigSetup::ResetVrRig));
  if (ReturnToCenterVisualizer) ReturnToCenterVisualizer->SetActive(false);
  if (HandCamera) HandCamera->SetActive(false);
  engine::Object::DontDestroyOnLoad(sceneObject());
  // Nothing else starts the pointers or the tool UI: without this no pointer works.
  for (VR::VrController* controller : {leftController.get(), rightController.get()}) {
    if (controller == nullptr) continue;
    if (VR::VRUIInteractablePointer* pointer = controller->pointer.get()) {
      engine::Transform* forward = pointer->pointerForward.get();
      // A pointer without its own forward transform aims along the controller itself.
      pointer->Init(forward != nullptr ? forward : controller->transform(), controller->rightHand);
    }
  }
  VR::VrToolUi* toolUi = GetComponent<VR::VrToolUi>();
  if (toolUi == nullptr) toolUi = sceneObject()->AddComponent<VR::VrToolUi>();
  toolUi->Initialize();
}

engine::Transform* VrRigSetup::Head() const {
  // Looks the headset up by name, so renaming that child makes this fall back to MyCamera.
  if (engine::Transform* head = transform()->Find("Main Camera")) return head;
  return MyCamera ? MyCamera->transform() : nullptr;
}

void VrRigSetup::TeleportTo(int index) {
  ViewHandling::InspectorController* list = ViewHandling::InspectorController::Instance();
  ViewHandling::InspectionTarget* target =
      list != nullptr ? list->GetInspectionTargetAt(index) : nullptr;
  VR::VrInspectorLocation* place = target != nullptr ? target->VrLocation.get() : nullptr;
  if (place == nullptr) return;
  // Hidden first, so a plate from the previous place does not stay on when the new place asks for
  // none.
  if (comfortPlatform) comfortPlatform->SetActive(false);

  engine::Vector3 destination = place->transform()->position();
  const float scale = place->playerScale;
  if (place->RecenterOnTeleport) {
    if (const engine::Transform* head = Head()) {
      const engine::Vector3 rig = transform()->position();
      // Shifts the rig by the headset's offset within the room. With the rig at x 2, the headset
      // at 2.5 and the place at 10, the rig goes to 9.5 and the headset ends over 10, provided
      // rotation and scale do not change. Height is left to the place.
      destination.x += rig.x - head->position().x;
      destination.z += rig.z - head->position().z;
    }
  }
  const engine::Quaternion rotation = place->transform()->rotation();

  const ViewHandling::InspectionTarget* current = list->CurrentInspectorObject.get();
  // Compares standing places rather than targets, so two targets sharing one place cause no second
  // fade.
  const bool alreadyThere = current != nullptr && current->VrLocation.get() == place;
  if (!alreadyThere) {
    // Carries the index and plain values instead of the target pointer, as the fade may run this
    // later; MoveTo looks the target up again.
    engine::Delegate<> move(this, [this, index, destination, rotation, scale] {
      MoveTo(index, destination, rotation, scale);
    });
    if (VR::VrHeadsetFade* fade = VR::VrHeadsetFade::Instance()) {
      fade->FadeOutIn(0.05f, 1.0f, std::move(move));
    } else {
      move();
    }
  }
  // Outside the check above, because the plate was hidden even when the rig stays where it is.
  if (place->SpawnComfortPlatform) CreateComfortPlatform(place->comfortPlatformSize);
}

void VrRigSetup::MoveTo(int index, engine::Vector3 position, engine::Quaternion rotation,
                        float scale) {
  // Comes first, so that the pose and scale set below are the ones that remain.
  VR::ScaleTeleport::ReturnToNormal();
  transform()->SetPositionAndRotation(position, rotation);
  transform()->localScale(engine::Vector3(scale, scale, scale));
  if (auto* list = ViewHandling::InspectorController::Instance())
    list->ChangeCurrent(list->GetInspectionTargetAt(index));
  if (auto* events = EventManager::Instance()) events->TriggerEvent("AudioUpdate");
}

void VrRigSetup::CreateComfortPlatform(const engine::Vector3& size) {
  if (!comfortPlatform) {
    engine::SceneObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    cube->name("Comfort Platform");
    cube->transform()->SetParent(transform(), true);
    // The layer on which VrTeleportPointer lets its arc land, so the learner can teleport onto the
    // plate.
    cube->layer(engine::Layers::NameToLayer("VrTeleportAllow"));
    comfortPlatform = cube;
  }
  comfortPlatform->SetActive(true);
  constexpr VR::RoomScaleMeasurements room = VR::RoomScaleMeasurements::Default();
  const bool zero = size.x == 0.0f && size.y == 0.0f && size.z == 0.0f;
  // Each component is a factor, not a length: (2, 1, 1) gives twice the room's width, a thickness
  // of 0.1 and the room's depth.
  const engine::Vector3 scale =
      zero ? engine::Vector3(room.width, 0.1f, room.depth)
           : engine::Vector3(size.x * room.width, size.y * 0.1f, size.z * room.depth);
  engine::Transform* plate = comfortPlatform->transform();
  plate->localScale(scale);
  // The cube is centred on its origin, so a plate 0.1 thick sits at -0.05 to bring its top to the
  // rig's floor.
  plate->localPosition(engine::Vector3(0.0f, -scale.y / 2.0f, 0.0f));
}

void VrRigSetup::ResetVrRig() {
  // A hand reaching through a portal hangs under the portal's proxy, which goes with the
  // scenario's scene: bring it home first. The engine lets no destroy callback move a
  // part out of the tree being destroyed, so this must happen before the unload.
  for (VR::VrController* controller : {leftController.get(), rightController.get()})
    VR::ReturnControllerToRig(controller);
  // Includes inactive triggers, since a hand may be switched off while it is still recorded as
  // inside a portal.
  for (auto* trigger : engine::FindObjectsOfType<VR::PortalHandTrigger>(true)) {
    VR::ReturnControllerToRig(trigger->controller.get());
    trigger->inside.reset();
  }
  // Done after the hands are back, so that they travel with the rig as its children.
  transform()->position(startPos);
  transform()->eulerAngles(startRot);
  if (HandCamera) HandCamera->SetActive(true);
}

void VrRigSetup::OnJsonLoad() {
  if (HandCamera) HandCamera->SetActive(false);
}

// ReturnToCenterDistance must be above zero, as the loop runs while the distance is at or over it.
engine::Routine VrRigSetup::WaitForPlayerToReturnToCenter(int index) {
  if (ReturnToCenterVisualizer) ReturnToCenterVisualizer->SetActive(true);
  engine::Ref<UI::DialogAlert> alert = UI::DialogManager::ShowAlert(
      "Please return to the center of your playspace to continue!", "Alert", nullptr);
  // Any value above the limit will do; it makes the loop measure at least once.
  float distance = 100.0f;
  while (distance >= ReturnToCenterDistance) {
    const engine::Transform* head = MyCamera ? MyCamera->transform() : Head();
    // Without a headset transform the distance counts as 0, which ends the wait instead of holding
    // the learner there for good.
    distance =
        head != nullptr ? HorizontalDistance(head->position(), transform()->position()) : 0.0f;
    co_await engine::Wait::NextFrame();
  }
  TeleportTo(index);
  // The alert may have gone during the wait, so its reference is checked again.
  if (UI::DialogAlert* shown = alert.get()) shown->Hide();
  if (ReturnToCenterVisualizer) ReturnToCenterVisualizer->SetActive(false);
}

engine::Routine VrRigSetup::PauseRenderingRoutine() {
  co_await engine::Wait::NextFrame();
}

// Covers each Ref field of the rig; a new one needs its own line here.
void VrRigSetup::RemapRefs(const engine::RefRemap& remap) {
  remap(MyCamera);
  remap(HandCamera);
  remap(ReturnToCenterVisualizer);
  remap(controllerTemplate);
  remap(leftController);
  remap(rightController);
  remap(comfortPlatform);
}

}  // namespace Quorvanta
