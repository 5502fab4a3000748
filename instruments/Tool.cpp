/*
 * Carries a tool through opening, dragging and putting away, with separate paths for touch screens
 * and for a tool device. Start hands the tool's registration to the scenario's loading stages and
 * settles the surface that constrains its movement. ToolEnable places the tool and, when it
 * attaches at startup or runs in VR, ties it to the touch interaction or the device. ToolDisable
 * undoes those ties, but only for the tool that ToolManager holds as active. BeginInteract and
 * EndInteract bracket a drag in between.
 */
#include "instruments/Tool.h"

#include <array>

#include "core/ScenarioStages.h"
#include "core/format/JsonPrefabReference.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "interaction/GrabbableConfiguration.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "interaction/OrbitCamera.h"
#include "interaction/OutlineManager.h"
#include "ui/TourService.h"

namespace Quorvanta::Instruments {

using InteractionSystem::IInteractable;
using InteractionSystem::InteractionDevice;
using InteractionSystem::InteractionManager;

namespace {
bool OnTouch() {
  return InteractionManager::isTouch() && !engine::Application::isVR();
}
}  // namespace

Tool::Tool() = default;

// The cached grab configuration and prefab lookup are not in the list. The configuration is built
// around one scene object, so a copy must make its own.
Tool::Tool(const Tool& other)
    : Interaction(other),
      toolName(other.toolName),
      plane(other.plane),
      planeComponents(other.planeComponents),
      attachPointParent(other.attachPointParent),
      ihids(other.ihids),
      InteractOnCollide(other.InteractOnCollide),
      IconURL(other.IconURL),
      startPosition(other.startPosition),
      startRotation(other.startRotation),
      attachToMouseOnStartup(other.attachToMouseOnStartup),
      GrabCollider(other.GrabCollider) {}

Tool::~Tool() = default;

// One hook is shared by all tools and handed out by reference, so that other code can assign it.
// It starts empty, which CenterOnScreen takes as a camera at rest.
std::function<bool()>& Tool::cameraStillFlying() {
  static std::function<bool()> hook;
  return hook;
}

void Tool::RemapRefs(const engine::RefRemap& remap) {
  Interaction::RemapRefs(remap);
  remap(plane);
  remap(planeComponents);
  remap(attachPointParent);
  remap(GrabCollider);
}

void Tool::RegisterWithToolManager() {
  ToolManager::RegisterTool(this);
  addedToToolManager = true;
}

// Adds 8 vertices and 12 triangles per box to one mesh; empty references add nothing. The vertices
// are world positions, so the object carrying the mesh must keep an identity transform, or the
// surface would be displaced.
engine::Mesh* Tool::BuildCompositeSurface(
    const std::vector<engine::Ref<engine::BoxCollider>>& boxes) {
  static constexpr std::array<std::array<int, 3>, 8> kCorners{{{-1, -1, -1},
                                                               {1, -1, -1},
                                                               {1, -1, 1},
                                                               {-1, -1, 1},
                                                               {-1, 1, -1},
                                                               {1, 1, -1},
                                                               {1, 1, 1},
                                                               {-1, 1, 1}}};
  // Two triangles for each of the six faces, ordered so that the cross product of the edges from a
  // triangle's first corner to its second and third points out of the box.
  static constexpr std::array<int32_t, 36> kTriangles{0, 1, 2, 0, 2, 3, 4, 5, 0, 5, 1, 0,
                                                      5, 6, 1, 6, 2, 1, 6, 7, 2, 7, 3, 2,
                                                      7, 4, 3, 4, 0, 3, 5, 4, 6, 4, 7, 6};
  std::vector<engine::Vector3> vertices;
  std::vector<int32_t> triangles;
  for (const engine::Ref<engine::BoxCollider>& box : boxes) {
    if (!box) continue;
    // Indices count from this box's first vertex: for the second box the base is 8, so its first
    // triangle 0, 1, 2 becomes 8, 9, 10.
    const auto base = static_cast<int32_t>(vertices.size());
    const engine::Vector3 c = box->center;
    const engine::Vector3 half = box->size * 0.5f;
    for (const auto& corner : kCorners) {
      // A box centred at (0, 3, 0) with size (2, 4, 2) has half sizes (1, 2, 1), so corner (1, -1,
      // -1) lies at (1, 1, -1) before the transform.
      const engine::Vector3 local{c.x + corner[0] * half.x, c.y + corner[1] * half.y,
                                  c.z + corner[2] * half.z};
      vertices.push_back(box->transform()->TransformPoint(local));
    }
    for (int32_t offset : kTriangles)
      triangles.push_back(base + offset);
  }
  engine::Mesh* mesh = engine::Mesh::Create("composite");
  mesh->vertices(std::move(vertices));
  mesh->triangles(triangles);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->RecalculateTangents();
  return mesh;
}

// Built on first use and kept, with the plane of that moment: a plane that Start sets later does
// not reach a configuration built earlier. Storing a null configuration makes the next call build
// a new one.
std::shared_ptr<InteractionSystem::GrabbableConfiguration> Tool::grabbableConfiguration() {
  if (!_grabbableConfiguration) {
    auto config = std::make_shared<InteractionSystem::GrabbableConfiguration>(sceneObject());
    config->collidingPlane = plane;
    if (attachPointParent) {
      config->ssHandles = attachPointParent->Find("MouseAttachPoint");
      config->vrHandles = {attachPointParent->Find("VrControllerAttachPoint/Left"),
                           attachPointParent->Find("VrControllerAttachPoint/Right")};
    }
    _grabbableConfiguration = std::move(config);
  }
  return _grabbableConfiguration;
}

void Tool::grabbableConfiguration(
    std::shared_ptr<InteractionSystem::GrabbableConfiguration> value) {
  _grabbableConfiguration = std::move(value);
}

Json::Prefabs::JsonPrefabReference* Tool::jsonPrefabReference() {
  // The flag also remembers a search that found nothing. The answer stays that of the first call,
  // even after ToolEnable has moved the tool under the camera.
  if (!prefabLookedUp_) {
    prefabLookedUp_ = true;
    _jsonPrefabReference = GetComponentInParent<Json::Prefabs::JsonPrefabReference>(true);
  }
  return _jsonPrefabReference.get();
}

void Tool::Start() {
  Interaction::Start();
  // Outside play mode, or without a configuration, the tool is not registered here and no
  // first-frame disabling is started.
  if (!engine::Application::isPlaying() || !interactionConfiguration) return;
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::Tool,
                                   engine::Bind(this, &Tool::RegisterWithToolManager), {}, 1.0f);
  auto& config = *interactionConfiguration;
  // A legacy configuration is filled from the tool's own fields, and a surface built from
  // planeComponents replaces the plane. Otherwise the configuration's own boxes and handle parent
  // are used.
  if (config.legacy) {
    if (!planeComponents.empty()) {
      auto* surface = engine::SceneObject::Create("ToolCollider");
      auto* collider = surface->AddComponent<engine::MeshCollider>();
      collider->sharedMesh(BuildCompositeSurface(planeComponents));
      plane = collider;
    }
    config.constraintType = plane ? InteractionSystem::ConstraintType::SingleCollider
                                  : InteractionSystem::ConstraintType::None;
    config.grabHandleParent = attachPointParent;
    config.constraintPlane = plane;
    if (plane) plane->sceneObject()->layer(engine::Layers::NameToLayer("Ignore Raycast"));
    config.distFromScreen = startPosition.z;
  } else if (!config.planeComponents.empty()) {
    auto* surface = engine::SceneObject::Create("ToolCollider");
    auto* collider = surface->AddComponent<engine::MeshCollider>();
    collider->sharedMesh(BuildCompositeSurface(config.planeComponents));
    config.constraintPlane = collider;
  }
  // Comes after both branches because the legacy one has only just set the parent.
  if (config.grabHandleParent) config.SetGrabHandleParent(config.grabHandleParent.get(), this);
  if (OnTouch()) config.distFromScreen = startPosition.z;
  StartRoutine(DisableAfterFirstFrame());
}

void Tool::OnEnable() {
  Interaction::OnEnable();
}

// ToolDisable returns at once unless this is the active tool, so other tools are left as they are.
// Probe tools are passed over altogether.
engine::Routine Tool::DisableAfterFirstFrame() {
  co_await engine::Wait::NextFrame();
  if (dynamic_cast<ProbeTool*>(this) == nullptr) ToolDisable();
}

void Tool::SnapTo(IInteractable* snap) {
  if (snap == nullptr || OnTouch() || !InteractOnCollide) return;
  snap->EndInteract(nullptr, 0);
}

void Tool::UpdatePosition(InteractionDevice* device) {
  if (device == nullptr || OnTouch()) return;
  // hasOutline lets the outline change only when the snaps go from none to some or back, not on
  // each call in between.
  if (device->snaps.empty() && hasOutline) {
    InteractionSystem::OutlineManager::RemovePGOutline(sceneObject());
    hasOutline = false;
  } else if (!device->snaps.empty() && !hasOutline) {
    InteractionSystem::OutlineManager::AddPGOutline(sceneObject());
    hasOutline = true;
  }
}

bool Tool::Highlight(InteractionDevice* device, bool on) {
  (void)device;
  (void)on;
  return true;
}

void Tool::BeginInteract(InteractionDevice* device) {
  if (device == nullptr) return;
  device->snapFilter = toolName;
  // Dragging the tool moves the tool, not the inspection camera.
  InteractionSystem::OrbitCamera::ToggleAllowOrbiter(false);
  device->AddTrackedObject(this);
}

void Tool::UpdateInteract(InteractionDevice* device, int32_t interactionIndex, float completion) {
  (void)device;
  (void)interactionIndex;
  (void)completion;
}

void Tool::EndInteract(InteractionDevice* device, int32_t success) {
  (void)success;
  // Orbiting is given back even without a device, or the camera would stay locked after the drag.
  InteractionSystem::OrbitCamera::ToggleAllowOrbiter(true);
  if (device != nullptr) device->RemoveTrackedObject(this);
}

void Tool::ToolEnable() {
  for (const std::string& tour : ihids)
    TourService::StartTour(tour);
  sceneObject()->SetActive(true);
  engine::Camera* camera = engine::Camera::main();
  // Outside VR the tool becomes the camera's child, so startPosition and startRotation are
  // relative to the view; in VR it keeps its parent.
  if (!engine::Application::isVR() && camera != nullptr)
    transform()->SetParent(camera->transform(), false);
  // A missing configuration counts as legacy. Only a legacy tool on touch that is no probe tool is
  // placed later, by CenterOnScreen; the rest are placed at once.
  const bool legacy = interactionConfiguration == nullptr || interactionConfiguration->legacy;
  if (!OnTouch() || !legacy || dynamic_cast<ProbeTool*>(this) != nullptr) {
    transform()->localPosition(startPosition);
    transform()->localEulerAngles(startRotation);
  } else {
    StartRoutine(CenterOnScreen());
  }
  auto placement = std::make_shared<InteractionSystem::PlacementArgs>();
  placement->type = InteractionSystem::StateTransitionCondition::Placement;
  if (attachToMouseOnStartup || engine::Application::isVR()) {
    if (OnTouch()) {
      if (GetComponent<engine::Collider>() != nullptr) {
        deviceSnapPoints = SnapPoints{engine::Ref<engine::Transform>(transform())};
        InteractionManager::RegisterInteraction(this);
      }
      placement->InteractOnTouch = InteractOnCollide;
      interactionArgs = {placement};
    } else if (InteractionDevice* device = InteractionManager::GetToolDevice()) {
      device->snapFilter = toolName;
      device->AddInteractorSnap(this);
      device->AddTrackedObject(this);
    }
    InteractionManager::ToggleFilteredPoints(toolName, true);
    return;
  }
  interactionArgs = {placement};
}

engine::Routine Tool::CenterOnScreen() {
  co_await engine::Wait::Seconds(0.1f);
  // The hook is static, so the reference stays valid over the waits. It is asked once: placing is
  // put off by 0.1 s, or by 0.6 s when the camera is flying, even if the flight lasts longer.
  const std::function<bool()>& flying = cameraStillFlying();
  if (flying && flying()) co_await engine::Wait::Seconds(0.5f);
  // The touch device centres the tool on the screen at its distance from the screen.
  transform()->localPosition(startPosition);
  transform()->localEulerAngles(startRotation);
  centred = true;
}

void Tool::ToolDisable() {
  // Checked before anything is undone: the device's filter may by now belong to another tool, and
  // clearing it would cut that one off.
  if (ToolManager::ActiveTool() != this) return;
  if (OnTouch()) {
    InteractionManager::UnregisterInteraction(this);
  } else if (InteractionDevice* device = InteractionManager::GetToolDevice()) {
    device->snapFilter.clear();
    device->RemoveInteractorSnap(this);
    device->RemoveTrackedObject(this);
  }
  InteractionManager::ToggleFilteredPoints(toolName, false);
  if (sceneObject() != nullptr) sceneObject()->SetActive(false);
  // A tool put away is no longer the open one: the toolbox tile, the learner and the next
  // ActivateTool (which would otherwise close the hidden tool) see it closed.
  ToolManager::ActiveTool(nullptr);
}

}  // namespace Quorvanta::Instruments
