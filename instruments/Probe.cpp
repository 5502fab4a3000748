#include "instruments/Probe.h"

#include <algorithm>

#include "core/ActivityContext.h"
#include "core/EventManager.h"
#include "core/ScenarioStages.h"
#include "core/SceneObjectExtension.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "engine/core/Guid.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "instruments/MeasurementAction.h"
#include "instruments/ProbeTool.h"
#include "instruments/WireReference.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "interaction/OrbitCamera.h"
#include "interaction/OutlineManager.h"
#include "platform/LearningResource.h"

namespace Quorvanta::Instruments {

using InteractionSystem::IInteractable;
using InteractionSystem::InteractionDevice;
using InteractionSystem::InteractionManager;
using InteractionSystem::OutlineManager;

namespace {
bool InTraining() {
  const auto& resource = ActivityContext::currentLearningResource();
  return resource && resource->level_mode == "training";
}
}  // namespace

Probe::Probe() : objectGuid(engine::Guid::NewGuid().ToString()) {
  auto placement = std::make_shared<InteractionSystem::PlacementArgs>();
  placement->type = InteractionSystem::StateTransitionCondition::Placement;
  interactionArgs.push_back(placement);
}

Probe::Probe(const Probe& other)
    : engine::Behaviour(other),
      IInteractable(other),
      IObjectGuidHolder(other),
      engine::ITriggerListener(other),
      objectGuid(other.objectGuid),
      measurementType(other.measurementType),
      allowedMeasurementTypes(other.allowedMeasurementTypes),
      tool(other.tool),
      attachOffset(other.attachOffset),
      onProbing(other.onProbing),
      onEnterBounds(other.onEnterBounds),
      onExitBounds(other.onExitBounds),
      onAttach(other.onAttach),
      onAttachToActiveAction(other.onAttachToActiveAction),
      onDetachFromActiveAction(other.onDetachFromActiveAction),
      onDetach(other.onDetach),
      onReset(other.onReset),
      onFinishReset(other.onFinishReset),
      onGrab(other.onGrab),
      onUngrab(other.onUngrab),
      copyChildren(other.copyChildren),
      objectToCopy(other.objectToCopy),
      dontResizeProbe(other.dontResizeProbe),
      alwaysProbing(other.alwaysProbing),
      overrideToolSetting(other.overrideToolSetting),
      dontDisableWhenNotNeeded(other.dontDisableWhenNotNeeded),
      alwaysGrabbedInVR(other.alwaysGrabbedInVR),
      highlights(other.highlights) {
  auto placement = std::make_shared<InteractionSystem::PlacementArgs>();
  placement->type = InteractionSystem::StateTransitionCondition::Placement;
  interactionArgs.push_back(placement);
  if (other.interactionConfiguration)
    interactionConfiguration = std::make_shared<InteractionSystem::InteractionConfiguration>(
        *other.interactionConfiguration);
}

Probe::~Probe() = default;

void Probe::RemapRefs(const engine::RefRemap& remap) {
  remap(tool);
  remap(objectToCopy);
  remap(cloneMesh);
  remap(staticCollider);
  remap(copiedObject);
  remap(highlights);
  remap(snapPoints);
  remap(allColliders);
  if (interactionConfiguration) interactionConfiguration->RemapRefs(remap);
}

// --- Derived.

void Probe::inBounds(bool value) {
  if (value == inBounds_) return;
  inBounds_ = value;
  if (value) {
    onEnterBounds.Invoke();
  } else {
    onExitBounds.Invoke();
  }
}

std::shared_ptr<Electrical::Locale> Probe::CurrentLocale() const {
  if (auto node = currentLocale_.lock()) return node;
  // The model was rebuilt: the point's link knows the node that replaced the old one.
  if (currentMP_ && currentMP_->l2l) return currentMP_->l2l->locale();
  return nullptr;
}

int32_t Probe::probeIndex() const {
  if (!tool) return -1;
  for (size_t i = 0; i < tool->probes.size(); ++i) {
    if (tool->probes[i].get() == this) return static_cast<int32_t>(i);
  }
  return -1;
}

bool Probe::isInView() const {
  auto* renderer = GetComponentInChildren<engine::MeshRenderer>(true);
  return renderer != nullptr && renderer->isVisibleToAnyCamera();
}

std::string Probe::currentAttachment() const {
  switch (state) {
    case State::OnTool:
      return "tool";
    case State::Probing:
      return "";
    case State::Snapped:
    case State::Attached:
      return snap != nullptr && snap->Object() != nullptr ? snap->Object()->name() : "";
  }
  return "";
}

Probe::MeasurementPoint Probe::PointOf(engine::SceneObject* object) {
  MeasurementPoint point;
  point.go = object;
  if (object != nullptr) {
    point.ma = object->GetComponent<MeasurementAction>();
    point.l2l = object->GetComponent<Electrical::LinkToLocale>();
  }
  return point;
}

void Probe::currentMP(std::optional<MeasurementPoint> value) {
  if (currentMP_ == value) return;
  if (currentMP_) {
    if (currentMP_->ma && currentMP_->ma->activeAction()) onDetachFromActiveAction.Invoke();
    if (currentMP_->l2l) {
      onDetach.Invoke();
      if (tool) tool->ProbeDetached(this);
      if (auto node = CurrentLocale()) node->onProbeDetach.Raise(probeIndex());
    }
  }
  currentMP_ = std::move(value);
  if (!currentMP_) {
    currentLocale_.reset();
    return;
  }
  if (currentMP_->l2l) {
    std::shared_ptr<Electrical::Locale> node = currentMP_->l2l->locale();
    currentLocale_ = node;
    if (node) node->onProbeAttach.Raise(probeIndex());
  }
}

std::vector<engine::Renderer*> Probe::Highlights() const {
  std::vector<engine::Renderer*> list;
  for (const auto& renderer : highlights) {
    if (renderer) list.push_back(renderer.get());
  }
  return list;
}

bool Probe::Highlight(InteractionDevice* device, bool on) {
  (void)device;
  (void)on;
  return true;
}

bool Probe::IsInteractable() const {
  return std::any_of(allColliders.begin(), allColliders.end(),
                     [](const auto& collider) { return collider && collider->enabled(); });
}

// --- Life cycle.

void Probe::Start() {
  if (engine::Application::isPlaying()) {
    ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::Probe,
                                     engine::Bind(this, &Probe::Init), {}, 1.0f);
  }
  if (!tool) {
    if (!alwaysProbing) {
      auto* collider = GetComponent<engine::MeshCollider>();
      if (collider == nullptr) collider = sceneObject()->AddComponent<engine::MeshCollider>();
      collider->enabled(false);
    }
    tool = GetComponentInParent<ProbeTool>(true);
    if (!tool) engine::Log::Warning("Probe " + name() + " has no tool: it stays inert", this);
  }
  if (highlights.empty()) {
    if (auto* renderer = GetComponent<engine::Renderer>()) highlights.emplace_back(renderer);
  }
  allColliders.clear();
  for (engine::Collider* collider : GetComponents<engine::Collider>())
    allColliders.emplace_back(collider);
  if (!interactionConfiguration)
    interactionConfiguration = std::make_shared<InteractionSystem::InteractionConfiguration>();
  if (GetComponent<InteractionSystem::DefaultPositioner>() == nullptr)
    sceneObject()->AddComponent<InteractionSystem::DefaultPositioner>();
  auto& config = *interactionConfiguration;
  if (config.legacy) {
    config.grabHandleParent = transform()->Find("AttachPoints");
    config.distFromScreen = attachOffset.z < 0.01f ? 0.3f : attachOffset.z;
    config.hideGlove = true;
  } else if (config.grabHandleParent) {
    config.SetGrabHandleParent(config.grabHandleParent.get(), this);
  }
}

void Probe::OnEnable() {
  // The leads settle with the probe when it shows up.
  WireReference::SetWiresMoving(this, true, 0.5f);
}

void Probe::Init() {
  if (std::find(allowedMeasurementTypes.begin(), allowedMeasurementTypes.end(), measurementType) ==
      allowedMeasurementTypes.end())
    allowedMeasurementTypes.push_back(measurementType);
  if (!tool) return;
  Probe* self = this;
  if (!overrideToolSetting && !alwaysProbing && !listeningToTool_) {
    listeningToTool_ = true;
    tool->OnMeasurementChanged.Add(
        this, engine::Delegate<MeasurementType>(
                  [self](MeasurementType mode) { self->MeasurementChanged(mode); }));
  }
  SetTransformHome();
  const engine::Delegate<> refresh(this, [self] {
    if (self->tool) self->tool->UpdateReading();
  });
  onEnterBounds.AddListener(refresh);
  onExitBounds.AddListener(refresh);
  onReset.AddListener(refresh);
  if (!engine::Application::isVR())
    SceneObjectExtension::SetLayerRecursively(sceneObject(), "ProbeTools");
  if (snapPoints.empty()) snapPoints = {engine::Ref<engine::Transform>(transform())};
  if (objectToCopy && !engine::Application::isVR() && !copiedObject) {
    CopyObject();
    if (copiedObject) snapPoints.emplace_back(copiedObject->transform());
  }
  if (tool->allProbes().size() == 1 || (engine::Application::isVR() && alwaysGrabbedInVR))
    dontDisableWhenNotNeeded = true;
}

void Probe::OnToolEnable() {
  InteractionManager::RegisterInteraction(this);
}

void Probe::SetTransformHome() {
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  for (engine::Transform* t = transform(); t != nullptr; t = t->parent()) {
    const engine::Vector3 s = t->localScale();
    scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
  }
  cachedScale = scale;
}

void Probe::SetLayerOfProbe(int32_t layer) {
  for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
    t->sceneObject()->layer(layer);
}

// --- States.

void Probe::EnterOnTool() {
  state = State::OnTool;
  WireReference::SetWiresMoving(this, false, 0.0f);
  onReset.Invoke();
  SetLayerOfProbe(
      engine::Layers::NameToLayer(engine::Application::isVR() ? "Default" : "ProbeTools"));
  currentMP(std::nullopt);
  inBounds(false);
  if (!engine::Application::isVR()) ShowCopy(false);
  if (auto* positioner = GetComponent<InteractionSystem::DefaultPositioner>())
    positioner->ResetTransform(0.1f);
  InteractionManager::ToggleFilteredPoints(ToString(measurementType), false);
  onFinishReset.Invoke();
  if (tool) tool->ManageProbes();
}

void Probe::ExitOnTool() {
  Rescale(cachedScale);
}

void Probe::EnterProbing() {
  state = State::Probing;
  WireReference::SetWiresMoving(this, true, -1.0f);
  onProbing.Invoke();
}

void Probe::ExitProbing() {
  OutlineManager::RemovePGOutline(sceneObject());
}

void Probe::EnterSnapped(IInteractable* target) {
  state = State::Snapped;
  snap = target;
  engine::SceneObject* object =
      target != nullptr && target->Object() != nullptr ? target->Object()->sceneObject() : nullptr;
  currentMP(PointOf(object));
  inBounds(true);
  sceneObject()->layer(kSnappedLayer);
  Rescale(SnapScale(target));
}

void Probe::ExitSnapped() {
  currentMP(std::nullopt);
  inBounds(false);
  if (snap != nullptr) snap->EndInteract(nullptr, -1);
  snap = nullptr;
  sceneObject()->layer(kUnsnappedLayer);
  Rescale(cachedScale);
}

void Probe::EnterAttached() {
  state = State::Attached;
  transform()->SetParent(nullptr, true);
  SceneObjectExtension::SetLayerRecursively(sceneObject(), "Default");
  if (tool) tool->ProbeAttached(this);
  onAttach.Invoke();
  if (currentMP_ && currentMP_->ma) {
    MeasurementAction* action = currentMP_->ma.get();
    action->OnFinishActions.Invoke();
    action->ProbeAttached(this, true);
  }
  if (auto* step = GetComponent<InteractionSystem::ActionObject>())
    step->TransitionToState("Attached");
}

void Probe::ExitAttached() {
  if (currentMP_ && currentMP_->ma) currentMP_->ma->ProbeAttached(this, false);
  inBounds(false);
  if (snap != nullptr) snap->EndInteract(nullptr, -1);
  snap = nullptr;
  if (!engine::Application::isVR())
    SceneObjectExtension::SetLayerRecursively(sceneObject(), "ProbeTools");
}

// --- Device side.

void Probe::BeginInteract(InteractionDevice* device) {
  if (device != nullptr) {
    device->snapFilter = ToString(measurementType);
    device->AddTrackedObject(this);
  }
  // Carrying the probe moves the probe, not the inspection camera.
  InteractionSystem::OrbitCamera::ToggleAllowOrbiter(false);
  if (initProbeDistance == 0.0f) {
    if (engine::Camera* camera = engine::Camera::main())
      initProbeDistance =
          engine::Vector3::Distance(transform()->position(), camera->transform()->position());
  }
  if (overrideToolSetting && tool) tool->SetMeasurementType(measurementType);
  onGrab.Invoke();
  if (tool) tool->ManageProbes();
  ShowCopy(true);
  for (const auto& child : childCopies_) {
    if (child) child->enabled(true);
  }
  if (state == State::Attached) {
    ExitAttached();
    EnterProbing();
  } else if (state == State::OnTool) {
    ExitOnTool();
    EnterProbing();
  }
}

void Probe::UpdateInteract(InteractionDevice* device, int32_t interactionIndex, float completion) {
  (void)interactionIndex;
  (void)completion;
  if (device == nullptr) return;
  if (state == State::Snapped) {
    if (device->snaps.empty()) {
      ExitSnapped();
      EnterProbing();
    } else if (device->snaps.front() != snap) {
      IInteractable* next = device->snaps.front();
      ExitSnapped();
      EnterSnapped(next);
    }
  } else if (state == State::Probing && !device->snaps.empty()) {
    ExitProbing();
    EnterSnapped(device->snaps.front());
  }
}

void Probe::EndInteract(InteractionDevice* device, int32_t success) {
  (void)success;
  if (auto* events = EventManager::Instance()) events->TriggerEvent("Stop Measuring");
  if (tool) tool->ManageProbes();
  onUngrab.Invoke();
  for (const auto& child : childCopies_) {
    if (child) child->enabled(false);
  }
  if (device != nullptr) device->RemoveTrackedObject(this);
  if (device == nullptr || device->snaps.empty()) {
    if (state == State::Snapped) ExitSnapped();
    if (state == State::Probing || state == State::Snapped) ExitProbing();
    EnterOnTool();
  } else {
    if (state != State::Snapped) EnterSnapped(device->snaps.front());
    EnterAttached();
  }
  InteractionSystem::OrbitCamera::ToggleAllowOrbiter(true);
}

// --- Operations.

void Probe::ResetProbe() {
  if (!alwaysGrabbedInVR) {
    switch (state) {
      case State::Attached:
        ExitAttached();
        break;
      case State::Snapped:
        ExitSnapped();
        break;
      case State::Probing:
        ExitProbing();
        break;
      case State::OnTool:
        break;
    }
  }
  if (state != State::OnTool) EnterOnTool();
}

void Probe::AttachToObject(engine::SceneObject* object, bool automatic) {
  (void)automatic;
  if (object == nullptr) return;
  auto* target = object->GetComponent<MeasurementAction>();
  IInteractable* interactable = target;
  if (interactable == nullptr) {
    for (engine::Component* component : object->GetComponents<engine::Component>()) {
      if (auto* candidate = dynamic_cast<IInteractable*>(component)) {
        interactable = candidate;
        break;
      }
    }
  }
  const engine::Vector3 scaleBefore = transform()->localScale();
  transform()->SetParent(nullptr, true);
  switch (state) {
    case State::OnTool:
      ExitOnTool();
      EnterSnapped(interactable);
      EnterAttached();
      break;
    case State::Snapped:
      EnterAttached();
      break;
    case State::Probing:
      ExitProbing();
      EnterSnapped(interactable);
      EnterAttached();
      break;
    case State::Attached:
      if (snap == interactable && snap != nullptr) break;
      ExitAttached();
      EnterSnapped(interactable);
      EnterAttached();
      break;
  }
  engine::Transform* handle = transform()->Find("AttachPoints/MouseAttachPoint");
  const engine::Vector3 d =
      handle != nullptr ? transform()->position() - handle->position() : engine::Vector3{};
  const engine::Vector3 offset =
      object->transform()->rotation() * (engine::Quaternion::Inverse(transform()->rotation()) * d);
  const engine::Vector3 now = transform()->localScale();
  auto ratio = [](float a, float b) { return b == 0.0f ? 1.0f : a / b; };
  transform()->position(object->transform()->position() +
                        engine::Vector3{offset.x * ratio(now.x, scaleBefore.x),
                                        offset.y * ratio(now.y, scaleBefore.y),
                                        offset.z * ratio(now.z, scaleBefore.z)});
  transform()->eulerAngles(object->transform()->eulerAngles());
}

void Probe::ShowProbe(bool show) {
  if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>(true)) renderer->enabled(show);
}

engine::SceneObject* Probe::GetProbeTarget() const {
  return snap != nullptr && snap->Object() != nullptr ? snap->Object()->sceneObject() : nullptr;
}

void Probe::MeasurementChanged(MeasurementType mode) {
  if (overrideToolSetting) return;
  const bool allowed = std::find(allowedMeasurementTypes.begin(), allowedMeasurementTypes.end(),
                                 mode) != allowedMeasurementTypes.end();
  if (allowed) {
    const bool vrSecondLead = engine::Application::isVR() && tool &&
                              InteractionSystem::IsKindOf(tool.get(), "Multimeter") &&
                              tool->probes.size() > 1 && tool->probes[1].get() == this;
    if (!sceneObject()->activeSelf() && !vrSecondLead) sceneObject()->SetActive(true);
    if (InTraining() && !isAttached()) OutlineManager::AddPGOutline(sceneObject());
    measurementType = mode;
    return;
  }
  if (isAttached()) {
    ExitAttached();
    EnterOnTool();
  }
  if (!dontDisableWhenNotNeeded) sceneObject()->SetActive(false);
}

// --- The copy at home.

namespace {
// An alpha-blended, depth-write-free material of the transparent queue over `source`'s
// texture.
engine::Material* CloneMaterial(const engine::Material* source) {
  engine::Material* material = engine::Material::Create("Standard");
  if (source != nullptr) material->SetTexture("_MainTex", source->GetTexture("_MainTex"));
  material->SetColor("_Color", engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
  material->SetFloat("_Mode", 2.0f);
  material->SetInt("_SrcBlend", 5);
  material->SetInt("_DstBlend", 10);
  material->SetInt("_ZWrite", 0);
  material->DisableKeyword("_ALPHATEST_ON");
  material->EnableKeyword("_ALPHABLEND_ON");
  material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
  material->renderQueue(3000);
  return material;
}

engine::Mesh* CopyOfMesh(engine::SceneObject* object) {
  auto* filter = object != nullptr ? object->GetComponent<engine::MeshFilter>() : nullptr;
  if (filter == nullptr || filter->sharedMesh() == nullptr) return nullptr;
  return engine::NewObject<engine::Mesh>(*filter->sharedMesh());
}
}  // namespace

void Probe::CopyObject() {
  engine::SceneObject* source = objectToCopy.get();
  engine::SceneObject* copy = engine::SceneObject::Create("Probe body");
  copy->AddComponent<InteractionSystem::ProxyForInteraction>()->ProxyFor(source->transform());
  engine::Transform* parent =
      source == sceneObject() ? transform()->parent() : source->transform()->parent();
  copy->transform()->SetParent(parent, false);
  copy->transform()->localScale(source->transform()->localScale());
  copy->transform()->localPosition(source->transform()->localPosition());
  copy->transform()->localRotation(source->transform()->localRotation());
  copy->AddComponent<engine::MeshFilter>()->sharedMesh(CopyOfMesh(source));
  auto* renderer = copy->AddComponent<engine::MeshRenderer>();
  std::vector<engine::Material*> materials;
  if (auto* own = GetComponent<engine::MeshRenderer>()) {
    for (const auto& material : own->sharedMaterials())
      materials.push_back(CloneMaterial(material.get()));
  }
  renderer->sharedMaterials(materials);
  cloneMesh = renderer;
  if (source != sceneObject()) {
    if (auto* sourceRenderer = source->GetComponent<engine::MeshRenderer>())
      cloneMesh = sourceRenderer;
  }
  cloneMesh->enabled(false);
  auto* collider = cloneMesh->sceneObject()->AddComponent<engine::MeshCollider>();
  collider->sharedMesh(CopyOfMesh(cloneMesh->sceneObject()));
  collider->enabled(false);
  staticCollider = collider;
  copiedObject = copy;
  if (copyChildren) CopyChildren(source->transform(), copy->transform());
}

void Probe::CopyChildren(engine::Transform* from, engine::Transform* to) {
  for (int i = 0; i < from->childCount(); ++i) {
    engine::Transform* child = from->GetChild(i);
    engine::SceneObject* copy =
        engine::SceneObject::Create(child->sceneObject()->name() + " copy", to);
    copy->transform()->localPosition(child->localPosition());
    copy->transform()->localRotation(child->localRotation());
    copy->transform()->localScale(child->localScale());
    if (auto* childRenderer = child->GetComponent<engine::MeshRenderer>()) {
      copy->AddComponent<engine::MeshFilter>()->sharedMesh(CopyOfMesh(child->sceneObject()));
      auto* renderer = copy->AddComponent<engine::MeshRenderer>();
      renderer->sharedMaterials(
          std::vector<engine::Material*>{CloneMaterial(childRenderer->sharedMaterial())});
      renderer->enabled(false);
      childCopies_.emplace_back(renderer);
      copy->AddComponent<engine::MeshCollider>()->enabled(false);
    }
    CopyChildren(child, copy->transform());
  }
}

void Probe::ShowCopy(bool show) {
  if (!copiedObject) return;
  if (cloneMesh) cloneMesh->enabled(show);
  if (staticCollider) staticCollider->enabled(show);
}

// --- Rescaling.

engine::Vector3 Probe::SnapScale(IInteractable* target) const {
  engine::Camera* camera = engine::Camera::main();
  if (target == nullptr || target->Object() == nullptr || camera == nullptr ||
      initProbeDistance <= 0.0f)
    return cachedScale;
  const float distance = engine::Vector3::Distance(target->Object()->transform()->position(),
                                                   camera->transform()->position());
  return cachedScale * (distance / initProbeDistance);
}

void Probe::Rescale(const engine::Vector3& target) {
  if (engine::Application::isVR() || dontResizeProbe) return;
  ++rescaleGeneration_;
  if (!sceneObject()->activeInHierarchy()) {
    transform()->localScale(target);
    return;
  }
  StartRoutine(RescaleRoutine(target, rescaleGeneration_));
}

engine::Routine Probe::RescaleRoutine(engine::Vector3 target, int32_t generation) {
  const engine::Vector3 from = transform()->localScale();
  float elapsed = 0.0f;
  while (generation == rescaleGeneration_) {
    elapsed += engine::Time::deltaTime();
    const float t = std::min(1.0f, elapsed / rescaleTime);
    transform()->localScale(from + (target - from) * t);
    if (t >= 1.0f) co_return;
    co_await engine::Wait::NextFrame();
  }
}

// --- Always probing.

void Probe::OnTriggerEnter(engine::Collider& other) {
  if (!alwaysProbing) return;
  engine::SceneObject* object = other.sceneObject();
  auto* link = object->GetComponent<Electrical::LinkToLocale>();
  auto* action = object->GetComponent<MeasurementAction>();
  if (link == nullptr || action == nullptr || action->Measurement != measurementType ||
      action->probeAttached)
    return;
  currentMP(PointOf(object));
  inBounds(true);
  onEnterBounds.Invoke();
}

void Probe::OnTriggerExit(engine::Collider& other) {
  (void)other;
  if (!alwaysProbing) return;
  currentMP(std::nullopt);
  inBounds(false);
  onExitBounds.Invoke();
}

}  // namespace Quorvanta::Instruments
