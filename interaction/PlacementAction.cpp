/*
 * Runs a carry from pick-up to drop. BeginInteract gives the device this action's filter and
 * StartPlacing records the start pose; EndInteract then either finishes the step through OnFinish,
 * which seats the object, or sends it back with a tween. Start looks up missing bounds and, for
 * legacy configurations, turns the grab settings into device constraints. OnEnable has to run
 * before a drop, because it stores the parent under which the object is seated.
 */
#include "interaction/PlacementAction.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TweenManager.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObjectController.h"
#include "interaction/IWireMesh.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/LineGuide.h"
#include "interaction/OrbitCamera.h"

namespace Quorvanta::InteractionSystem {

namespace {
constexpr float kSendBackSeconds = 0.5f;
constexpr float kGuideHalfLength = 50.0f;
}  // namespace

PlacementAction::PlacementAction()
    : grabbableConfiguration(std::make_shared<GrabbableConfiguration>()) {}

// The grab settings are copied into a new object, so a clone can change its own without touching
// the source; a null source gives default settings. Run state such as the filter, the start pose,
// the original parent and the args is not carried over: OnEnable and StartPlacing set it for the
// clone.
PlacementAction::PlacementAction(const PlacementAction& other)
    : ActionObject(other),
      bound(other.bound),
      planeCollider(other.planeCollider),
      OnClickActions(other.OnClickActions),
      PlacementGuide(other.PlacementGuide),
      snapPosition(other.snapPosition),
      snapRotation(other.snapRotation),
      trackedObject(other.trackedObject),
      GrabHandle(other.GrabHandle),
      GrabOffset(other.GrabOffset),
      ReleaseOnUnuse(other.ReleaseOnUnuse),
      grabbableConfiguration(std::make_shared<GrabbableConfiguration>(
          other.grabbableConfiguration ? *other.grabbableConfiguration
                                       : GrabbableConfiguration())) {}

// The settings object is owned by this class and holds references of its own, so they are passed
// on here too. A reference field added later needs a line here, and one in the copy constructor if
// clones are to keep it.
void PlacementAction::RemapRefs(const engine::RefRemap& remap) {
  ActionObject::RemapRefs(remap);
  remap(bound);
  remap(planeCollider);
  remap(PlacementGuide);
  remap(trackedObject);
  remap(GrabHandle);
  remap(originalParent);
  if (grabbableConfiguration) {
    remap(grabbableConfiguration->externalBounds);
    remap(grabbableConfiguration->internalBounds);
    remap(grabbableConfiguration->collidingPlane);
    remap(grabbableConfiguration->grabHandleParent);
    remap(grabbableConfiguration->constraintLine);
  }
}

// --- Life cycle.

void PlacementAction::Start() {
  ActionObject::Start();
  // Outside play mode the authored bounds and configuration are left as they are.
  if (!engine::Application::isPlaying()) return;
  InitPlacementAction("PlacementAction");
  if (interactionConfiguration && interactionConfiguration->legacy) ConvertLegacyConstraints();
}

void PlacementAction::InitPlacementAction(const std::string& eventName) {
  EventName = eventName;
  // Bounds set by hand win; otherwise the first one found under the object is used, inactive
  // children included.
  if (!bound) bound = GetComponentInChildren<ActionBounds>(true);
}

// Start calls this only with a configuration that is present and marked legacy. The NONE case
// leaves the constraint type as authored.
void PlacementAction::ConvertLegacyConstraints() {
  InteractionConfiguration& config = *interactionConfiguration;
  GrabbableConfiguration& grab = *grabbableConfiguration;
  // The handle sources are tried in order of preference: a parent already configured, then
  // GrabHandle, then the handle in the grab settings.
  if (!config.grabHandleParent && GrabHandle) config.SetGrabHandleParent(GrabHandle.get(), this);
  if (!config.grabHandleParent && grab.grabHandleParent)
    config.SetGrabHandleParent(grab.grabHandleParent.get(), this);
  config.ignoreRotation = true;
  switch (grab.ssConstraints) {
    case UnifiedConstraintType::LockToPlane:
      config.constraintType = ConstraintType::SingleCollider;
      config.constraintPlane = grab.collidingPlane;
      if (grab.collidingPlane) grab.collidingPlane->sceneObject()->layer(2);
      break;
    case UnifiedConstraintType::LockToLine:
      config.constraintType = ConstraintType::Line;
      config.constraintLine = PlacementGuide;
      break;
    case UnifiedConstraintType::LockToAxes:
    case UnifiedConstraintType::LockToLocalAxes:
      BuildAxisGuide(grab.ssConstraints == UnifiedConstraintType::LockToLocalAxes);
      break;
    case UnifiedConstraintType::NONE:
      break;
  }
}

// Expresses an axis lock as a line constraint through the object's present position. The guide is
// created without a parent, so carrying the object does not drag the line along, and a local axis
// is read once, so later turns of the object do not tilt it.
void PlacementAction::BuildAxisGuide(bool localAxes) {
  engine::SceneObject* guideObject = engine::SceneObject::Create(name() + " LineGuide");
  auto* guide = guideObject->AddComponent<LineGuide>();
  engine::SceneObject* start = engine::SceneObject::Create("Start", guideObject->transform());
  engine::SceneObject* end = engine::SceneObject::Create("End", guideObject->transform());
  guide->start = start;
  guide->end = end;
  engine::Transform* own = transform();
  engine::Vector3 axis{};
  switch (grabbableConfiguration->ssAxesConstraints) {
    case TrackAxes::X:
      axis = localAxes ? own->right() : engine::Vector3::right;
      break;
    case TrackAxes::Y:
      axis = localAxes ? own->up() : engine::Vector3::up;
      break;
    case TrackAxes::Z:
      axis = localAxes ? own->forward() : engine::Vector3::forward;
      break;
    case TrackAxes::None:
      break;
  }
  // Without an axis both ends stay at the world origin.
  if (grabbableConfiguration->ssAxesConstraints != TrackAxes::None) {
    // The line is 100 units long with the object in the middle: at (1, 2, 3) with the world X axis
    // it runs from (51, 2, 3) to (-49, 2, 3).
    start->transform()->position(own->position() + axis * kGuideHalfLength);
    end->transform()->position(own->position() - axis * kGuideHalfLength);
  }
  interactionConfiguration->constraintType = ConstraintType::Line;
  interactionConfiguration->constraintLine = guide;
}

// Runs on enable and again at each pick-up, so a drop target assigned in between still receives
// the filter.
void PlacementAction::SetTargetFilter() {
  filter = std::to_string(GetInstanceID());
  if (grabbableConfiguration && grabbableConfiguration->externalBounds)
    grabbableConfiguration->externalBounds->SetFilter(filter);
}

void PlacementAction::OnEnable() {
  SetTargetFilter();
  auto record = std::make_shared<PlacementArgs>();
  record->type = StateTransitionCondition::Placement;
  if (grabbableConfiguration && grabbableConfiguration->externalBounds)
    record->target = grabbableConfiguration->externalBounds->transform();
  // Assigned rather than appended, so enabling the object again leaves one record.
  placementArgs = {record};
  ActionObject::OnEnable();
  PlacementAction* self = this;
  // The call is virtual, so a subclass's OnFinish runs.
  action = engine::Delegate<>(this, [self] { self->OnFinish(); });
  originalParent = transform()->parent();
}

void PlacementAction::OnDisable() {
  OrbitCamera::ToggleAllowOrbiter(true);
  Interaction::OnDisable();
}

// --- Carrying.

void PlacementAction::BeginInteract(InteractionDevice* device) {
  // The filter must be current before the device takes it. A null device is accepted: the start
  // pose is still recorded and the hints still light.
  SetTargetFilter();
  if (device != nullptr) device->snapFilter = filter;
  IWireReference::SetWiresMoving(this, true, -1.0f);
  // The start pose is recorded before the device begins to track the object.
  StartPlacing();
  if (device != nullptr) device->AddTrackedObject(this);
}

void PlacementAction::StartPlacing() {
  // No hints in challenge mode. The second test also guarantees that bound is set before its id is
  // read.
  if (!isChallenge && CanFinishByPlacing()) {
    HighlightCorrectActionBound(bound->boundsId);
    SetHighlightsActive(true);
  }
  startPosition = transform()->position();
  startRotation = transform()->eulerAngles();
  OnClickActions.Invoke();
  isPlacing = true;
}

void PlacementAction::HighlightCorrectActionBound(int32_t boundID) {
  auto targets = ActionObjectController::FindActionBoundByID(boundID, transform());
  if (!targets) return;
  for (ActionBounds* target : *targets) {
    if (target == nullptr) continue;
    auto* hint = target->GetComponent<InteractionHighlight>();
    // A target without a highlight gets one shaped after its collider; the next pick-up finds and
    // reuses it.
    if (hint == nullptr) {
      hint = target->sceneObject()->AddComponent<InteractionHighlight>();
      hint->SetToDefaultColliderMimic(target->GetComponent<engine::Collider>());
    }
    // Compared by address, so repeated pick-ups do not list the same hint twice.
    const bool known = std::any_of(highlights.begin(), highlights.end(),
                                   [hint](const auto& entry) { return entry.get() == hint; });
    if (!known) highlights.emplace_back(hint);
  }
}

// Both checks run before the result is returned, so an action lacking both ends logs both
// warnings. The flags limit each warning to once per instance, as this is asked at pick-up and
// again at the drop.
bool PlacementAction::CanFinishByPlacing() {
  const bool hasTarget = grabbableConfiguration && grabbableConfiguration->externalBounds;
  if (!hasTarget && !missingTargetLogged_) {
    missingTargetLogged_ = true;
    engine::Log::Warning(
        "The placement " + name() + " has no drop target; only skipping the step seats it", this);
  }
  if (!bound && !missingOwnBoundsLogged_) {
    missingOwnBoundsLogged_ = true;
    engine::Log::Warning(
        "The placement " + name() + " has no bounds of its own; only skipping the step seats it",
        this);
  }
  return hasTarget && bound;
}

void PlacementAction::EndInteract(InteractionDevice* device, int32_t success) {
  if (device != nullptr) device->RemoveTrackedObject(this);
  // Only -1 means a miss, so 0 counts as a hit. A hit without both ends of the placement is
  // handled like a miss.
  if (success != -1 && CanFinishByPlacing()) {
    if (auto* events = EventManager::Instance()) events->TriggerEvent("Correct");
    SetHighlightsActive(false);
    OnFinish();
    return;
  }
  // A miss: left where it fell in challenge mode, sent back in training.
  if (!isChallenge) SnapToStart();
}

// Only the position is eased, over half a second of scaled time; the rotation jumps back at once.
// The wires stay marked as moving until the tween completes.
void PlacementAction::SnapToStart() {
  engine::TweenSpec<engine::Vector3> spec;
  spec.from = transform()->position();
  spec.to = startPosition;
  spec.duration = kSendBackSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.unscaledTime = false;
  spec.onUpdate = engine::Delegate<engine::Vector3>(
      this, [this](engine::Vector3 value) { transform()->position(value); });
  spec.owner = this;
  spec.onComplete =
      engine::Delegate<>(this, [this] { IWireReference::SetWiresMoving(this, false, 0.0f); });
  sendBackTween = engine::TweenManager::Instance().Start(std::move(spec));
  transform()->eulerAngles(startRotation);
}

void PlacementAction::OnPlaceActions() {
  // The parent comes first because snapPosition and snapRotation are local to it.
  transform()->SetParent(originalParent.get(), true);
  transform()->localPosition(snapPosition);
  const bool legacy = interactionConfiguration && interactionConfiguration->legacy;
  // A legacy placement outside VR keeps the rotation it has; the others take snapRotation.
  if (engine::Application::isVR() || !legacy) transform()->localEulerAngles(snapRotation);
}

// --- The step.

void PlacementAction::Interact() {
  if (activeAction() && !isFinished) Interaction::Interact();
}

void PlacementAction::OnFinish() {
  // Seated first, so the base class finishes the step with the object already in place.
  OnPlaceActions();
  ActionObject::OnFinish();
}

void PlacementAction::Skip() {
  OnPlaceActions();
  // Raised here because a skipped step need not have passed through StartPlacing, which raises it
  // at pick-up.
  OnClickActions.Invoke();
}

void PlacementAction::Initialize() {
  ActionObject::Initialize();
}

}  // namespace Quorvanta::InteractionSystem
