// The camera rig of a scenario, set up right after the scene is in: a flat build gets a
// newly built walking inspector rig that carries over the scene inspector's pose and
// walking settings; a VR build remembers the scene inspector's pose and later puts the
// persistent VR rig there.
#include <tsl/ordered_map.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/EventController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "core/tools/CreateDebugDrawers.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "engine/ui/events/PhysicsRaycaster.h"
#include "interaction/HighlightCamera.h"
#include "navigation/VrRigSetup.h"
#include "navigation/inspection/FirstPersonController.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "platform/Scene.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"

namespace Quorvanta::Json {

namespace {

using ViewHandling::FirstPersonController;
using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

using ControllerProperties = tsl::ordered_map<std::string, float>;

// One name with three uses: the lookup of the scene's placeholder, the name of the rig built here,
// and the text of the warning when neither is found.
constexpr const char* kInspectorName = "Inspector";
// Walking speeds for when the scene has no inspector, or has one without a FirstPersonController.
constexpr float kDefaultWalkSpeed = 5.0f;
constexpr float kDefaultRunSpeed = 10.0f;
// Length of the downward ray in DefaultVRPosition; a floor further below the start than this
// counts as no floor.
constexpr float kFloorSearchDistance = 100.0f;

// The scene's inspector: the inspection camera's object (preferred) or the placeholder
// object "Inspector", with the placeholder found separately since both may exist.
struct SceneInspector {
  InspectionController* controller = nullptr;
  engine::SceneObject* placeholder = nullptr;

  // Supplies the pose and walking settings; null when the scene has neither object.
  engine::SceneObject* source() const {
    return controller != nullptr ? controller->sceneObject() : placeholder;
  }
  // The placeholder goes when there is one, else the inspection camera's object; at the
  // end of the frame.
  void DestroyAtEndOfFrame() const {
    // The preference is the reverse of source(). With both objects present, the pose comes from
    // the inspection camera while the placeholder is removed here; on the flat path
    // CreateInspector then removes the inspection camera's object itself.
    engine::SceneObject* doomed =
        placeholder != nullptr ? placeholder
                               : (controller != nullptr ? controller->sceneObject() : nullptr);
    if (doomed != nullptr) engine::Object::Destroy(doomed);
  }
};

// The two lookups are independent, so either result may be null, and both lead to the same object
// when the inspection camera's object is itself named "Inspector".
SceneInspector FindSceneInspector() {
  SceneInspector found;
  found.controller = InspectionController::Instance();
  found.placeholder = engine::SceneObject::Find(kInspectorName);
  return found;
}

// A shipped cursor texture, or null (with a warning) when the build carries none.
engine::Texture2D* LoadCursor(const std::string& name) {
  // The error_code overload reports a failed file check as "not a regular file" instead of
  // throwing, so such a failure ends in the missing-file warning.
  std::error_code ec;
  const std::filesystem::path file = engine::Resources::root() / (name + ".png");
  if (!std::filesystem::is_regular_file(file, ec)) {
    engine::Log::WarningFormat("The cursor resource '{0}' is missing", name);
    return nullptr;
  }
  auto bytes = engine::Resources::LoadBytes(name + ".png");
  // A file that exists but yields no bytes gives null without a warning from this function.
  if (!bytes) return nullptr;
  std::string error;
  engine::Texture2D* texture = engine::Texture2D::Decode(*bytes, &error);
  if (texture == nullptr) {
    engine::Log::WarningFormat("The cursor resource '{0}' does not read: {1}", name, error);
  }
  return texture;
}

// Copies the values out, because CreateInspector may destroy the source controller before it
// applies them. The keys must match those in ApplyController: a misspelt one is skipped there
// silently and the default stays.
ControllerProperties ReadController(const engine::CharacterController& controller) {
  ControllerProperties properties;
  properties.insert_or_assign("slopeLimit", controller.slopeLimit);
  properties.insert_or_assign("stepOffset", controller.stepOffset);
  properties.insert_or_assign("skinWidth", controller.skinWidth);
  properties.insert_or_assign("minMoveDistance", controller.minMoveDistance);
  // The map holds plain floats, so the centre vector travels as three separate entries.
  properties.insert_or_assign("centerX", controller.center.x);
  properties.insert_or_assign("centerY", controller.center.y);
  properties.insert_or_assign("centerZ", controller.center.z);
  properties.insert_or_assign("radius", controller.radius);
  properties.insert_or_assign("height", controller.height);
  return properties;
}

// Sets each value the dictionary holds; a missing key keeps the controller's default.
void ApplyController(engine::CharacterController& controller,
                     const ControllerProperties& properties) {
  auto take = [&properties](const char* key, float& field) {
    auto found = properties.find(key);
    if (found != properties.end()) field = found->second;
  };
  take("slopeLimit", controller.slopeLimit);
  take("stepOffset", controller.stepOffset);
  take("skinWidth", controller.skinWidth);
  take("minMoveDistance", controller.minMoveDistance);
  take("centerX", controller.center.x);
  take("centerY", controller.center.y);
  take("centerZ", controller.center.z);
  take("radius", controller.radius);
  take("height", controller.height);
}

// Builds the flat walking rig "Inspector": the inspection camera with its walking
// capsule, the main camera "Camera" and, under it, the "Tool Camera" that draws the
// instruments over the scene.
void CreateInspector(const engine::Vector3& pos, const engine::Vector3& scale,
                     const engine::Quaternion& rot,
                     const std::optional<ControllerProperties>& characterControllerProperties,
                     float walkSpeed, float runSpeed) {
  // Immediate removal, so that the old inspection controller is gone before the new one is added
  // below. A deferred Destroy would leave two of them until the end of the frame. The arguments
  // stay valid because the caller passes its own copies.
  if (InspectionController* existing = InspectionController::Instance()) {
    engine::Object::DestroyImmediate(existing->sceneObject());
  }

  engine::SceneObject* rig = engine::SceneObject::Create(kInspectorName);
  auto* inspection = rig->AddComponent<InspectionController>();
  // Each cursor may be null when its file is missing or unreadable; the rig is built regardless.
  inspection->orbitCursor = LoadCursor("OrbitCursor");
  inspection->panCursor = LoadCursor("PanCursor");
  inspection->zoomCursor = LoadCursor("ZoomCursor");

  auto* controller = rig->AddComponent<engine::CharacterController>();
  // Must come before the camera and the box are placed, since both positions are computed from
  // controller->height.
  if (characterControllerProperties) ApplyController(*controller, *characterControllerProperties);
  rig->AddComponent<engine::Rigidbody>()->isKinematic = true;

  auto* walker = rig->AddComponent<FirstPersonController>();
  walker->m_GravityMultiplier = 0.0f;
  walker->m_WalkSpeed = walkSpeed;
  walker->m_RunSpeed = runSpeed;

  engine::SceneObject* cameraObject = engine::SceneObject::Create("Camera", rig->transform());
  // Held inactive while the listener, camera, raycaster and highlight components are added and the
  // rig is posed, so the camera does not run half configured.
  cameraObject->SetActive(false);
  cameraObject->tag("MainCamera");
  cameraObject->AddComponent<engine::AudioListener>();
  // A quarter of the capsule height above the rig's origin: a height of 2 puts the camera at y =
  // 0.5, which is three quarters of the way up a capsule centred on the origin.
  cameraObject->transform()->localPosition(engine::Vector3(0.0f, 0.25f * controller->height, 0.0f));
  auto* mainCamera = cameraObject->AddComponent<engine::Camera>();
  mainCamera->nearClipPlane = 0.01f;
  mainCamera->farClipPlane = 10000.0f;
  // "ProbeTools" is left out because the tool camera below draws that layer; drawing it here too
  // would show the instruments twice.
  mainCamera->cullingMask = engine::Layers::GetMaskExcept({"ProbeTools", "Culled"});

  rig->transform()->localPosition(pos);
  rig->transform()->localScale(scale);
  rig->transform()->rotation(rot);

  Utilities::EventController::Instance();

  // The new controller starts without the scene's targets, so those already present are handed
  // over here; targets created after this loop are not covered.
  for (InspectionTarget* target : engine::FindObjectsOfType<InspectionTarget>()) {
    inspection->RegisterTarget(target);
  }

  // Pointer events reach the scene's colliders too (a target's click), under the UI.
  cameraObject->AddComponent<engine::PhysicsRaycaster>();
  cameraObject->AddComponent<InteractionSystem::HighlightCamera>();
  cameraObject->SetActive(true);

  engine::SceneObject* toolCameraObject =
      engine::SceneObject::Create("Tool Camera", cameraObject->transform());
  // Zero offset and the same clip planes as the main camera keep both views aligned, so
  // instruments appear where they stand in the scene.
  toolCameraObject->transform()->localPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
  toolCameraObject->transform()->localRotation(engine::Quaternion::identity);
  auto* toolCamera = toolCameraObject->AddComponent<engine::Camera>();
  toolCamera->nearClipPlane = 0.01f;
  toolCamera->farClipPlane = 10000.0f;
  toolCamera->cullingMask = engine::Layers::GetMask({"ProbeTools"});
  // Clearing depth alone keeps the main camera's picture and lets the instruments draw over scene
  // geometry that would otherwise hide them. The depth value of 2 puts this camera after the main
  // one.
  toolCamera->clearFlags = engine::CameraClearFlags::Depth;
  toolCamera->depth = 2.0f;

  cameraObject->AddComponent<ViewHandling::InspectorTargetEditCamera>();
  cameraObject->AddComponent<Tools::CreateDebugDrawers>();

  auto* box = rig->AddComponent<engine::BoxCollider>();
  box->size = engine::Vector3(0.1f, 0.1f, 0.1f);
  // Half the height below the origin: with a height of 2 the small box sits at y = -1, the foot of
  // a capsule centred on the origin.
  box->center = engine::Vector3(0.0f, -0.5f * controller->height, 0.0f);
}

}  // namespace

// Reads everything into locals first, then schedules the old object's removal and builds the new
// rig. A rig is built even when the scene has no inspector, using the defaults set here.
void JsonLoaderObject::ManageInspector() {
  engine::Vector3 pos(0.0f, 0.0f, 0.0f);
  engine::Vector3 scale(1.0f, 1.0f, 1.0f);
  engine::Quaternion rot = engine::Quaternion::identity;
  std::optional<ControllerProperties> properties;
  float walkSpeed = kDefaultWalkSpeed;
  float runSpeed = kDefaultRunSpeed;

  const SceneInspector inspector = FindSceneInspector();
  if (engine::SceneObject* source = inspector.source()) {
    pos = source->transform()->localPosition();
    scale = source->transform()->localScale();
    rot = source->transform()->rotation();
    if (auto* controller = source->GetComponent<engine::CharacterController>()) {
      // Left empty when the source has no CharacterController, in which case the new capsule keeps
      // its own defaults.
      properties = ReadController(*controller);
    }
    if (auto* walker = source->GetComponent<FirstPersonController>()) {
      walkSpeed = walker->m_WalkSpeed;
      runSpeed = walker->m_RunSpeed;
    }
    inspector.DestroyAtEndOfFrame();
  } else {
    engine::Log::Warning("Scene \"" + (scene ? scene->name : std::string()) +
                         "\": no object named \"" + kInspectorName +
                         "\"; the camera starts at the origin");
  }
  CreateInspector(pos, scale, rot, properties, walkSpeed, runSpeed);
}

// Builds nothing: it stores the pose in inspectorPosition and inspectorRotation, which
// DefaultVRPosition reads, so it has to run first. With neither object in the scene both members
// keep their values.
void JsonLoaderObject::ManageVrRig() {
  const SceneInspector inspector = FindSceneInspector();
  if (inspector.controller != nullptr) {
    engine::Transform* source = inspector.controller->transform();
    engine::Vector3 feet = source->localPosition();
    if (auto* controller = inspector.controller->GetComponent<engine::CharacterController>()) {
      // Lowers the point from the capsule's middle to its feet, taking the capsule as centred on
      // the object: y = 1.0 with a height of 1.8 gives 0.1. The placeholder's position below is
      // used unchanged.
      feet.y -= controller->height / 2.0f;
    }
    inspectorPosition = feet;
    inspectorRotation = source->rotation();
  } else if (inspector.placeholder != nullptr) {
    inspectorPosition = inspector.placeholder->transform()->localPosition();
    inspectorRotation = inspector.placeholder->transform()->rotation();
  } else {
    return;
  }
  inspector.DestroyAtEndOfFrame();
}

void JsonLoaderObject::DefaultVRPosition() {
  VrRigSetup* rig = VrRigSetup::Instance();
  if (rig == nullptr) {
    engine::Log::Warning("No VR rig to place at the scene's start position");
    return;
  }
  // The stored position is the fallback when the ray finds no floor.
  engine::Vector3 place = inspectorPosition;
  engine::RaycastHit hit;
  // Looks straight down and accepts "VrTeleportAllow" colliders alone, so furniture on other
  // layers is passed through. From y = 0.1 above a floor at 0, the rig lands at 0.
  if (engine::Physics::Raycast(inspectorPosition, engine::Vector3::down, hit, kFloorSearchDistance,
                               engine::Layers::GetMask({"VrTeleportAllow"}))) {
    place = hit.point;
  }
  rig->transform()->SetPositionAndRotation(place, inspectorRotation);
}

}  // namespace Quorvanta::Json
