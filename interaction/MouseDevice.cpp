/*
 * Turns a screen pointer into snapping, interacting with and carrying scene objects. Update stores
 * the pointer in inputPosition, which the ray, distance and drag methods share, runs the state
 * machine when an OrbitCamera exists, and moves the tracked objects last. GetClosest picks what to
 * snap to, and CheckCloseEnough tells whether a given snap is still in reach. BeginInteraction
 * records the points that twisting and drag cancelling are measured from. TrackObject blends
 * either the carried object or a shared carrier above it towards the pointer, a constraint or a
 * snap target.
 */
#include "interaction/MouseDevice.h"

#include <algorithm>
#include <cmath>

#include "core/ScenarioStages.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "interaction/LineGuide.h"
#include "interaction/MouseWrapper.h"
#include "interaction/OrbitCamera.h"
#include "interaction/OutlineManager.h"

namespace Quorvanta::InteractionSystem {

namespace {

engine::Transform* TransformOf(IInteractable* interactable) {
  engine::Behaviour* component = interactable != nullptr ? interactable->Object() : nullptr;
  return component != nullptr ? component->transform() : nullptr;
}

// One drag-like entry is enough for BeginInteraction to clear orbitAllowed_. Null entries are
// skipped, but snap itself must not be null.
bool OffersDrag(IInteractable* snap) {
  for (const auto& args : snap->GetInteractionArgs()) {
    if (args == nullptr) continue;
    switch (args->type) {
      case StateTransitionCondition::PushPull:
      case StateTransitionCondition::Twist:
      case StateTransitionCondition::Placement:
      case StateTransitionCondition::Shake:
        return true;
      default:
        break;
    }
  }
  return false;
}

// Gives points the same z, so differences between flattened points have z 0 and depth cannot
// affect an angle on screen.
engine::Vector3 Flat(engine::Vector3 v) {
  v.z = 5.0f;
  return v;
}

}  // namespace

MouseDevice::MouseDevice(engine::Camera* camera) : camera_(camera) {
  Setup();
  OutlineManager::AddDevice();
}

engine::Camera* MouseDevice::cam() const {
  return camera_.get();
}

void MouseDevice::Setup() {
  InteractionDevice::Setup();
  deviceIndex = 0;
  if (!trackedObjParent) {
    // Made once; it survives scene loads.
    engine::SceneObject* carrier = engine::SceneObject::Create("TrackedObjectParent");
    engine::Object::DontDestroyOnLoad(carrier);
    carrier->AddComponent<DefaultPositioner>();
    trackedObjParent = carrier->transform();
  }
}

bool MouseDevice::PointerOverUI() const {
  const OrbitCamera* camera = OrbitCamera::Find();
  return camera != nullptr && camera->PointerOverUI();
}

// A found OrbitCamera decides alone; orbitAllowed_ counts only when there is none.
bool MouseDevice::OrbitAllowed() const {
  const OrbitCamera* camera = OrbitCamera::Find();
  return camera != nullptr ? camera->OrbitAllowed() : orbitAllowed_;
}

bool MouseDevice::HasInspectionCamera() const {
  return OrbitCamera::Find() != nullptr;
}

// Ignores z and skips the square root, so limits compared with it are in squared pixels: an offset
// of 3 by 4 gives 25, not 5.
float MouseDevice::ScreenDistanceSqr(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

engine::Ray MouseDevice::PointerRay(engine::Camera* camera) const {
  const engine::Vector3 origin = camera->transform()->position();
  const engine::Vector3 far =
      camera->ScreenToWorldPoint(engine::Vector3(inputPosition.x, inputPosition.y, 10.0f));
  return engine::Ray(origin, far - origin);
}

bool MouseDevice::EnsureCamera() {
  if (camera_) return true;
  engine::Camera* main = engine::Camera::main();
  if (main == nullptr) return false;
  camera_ = main;
  if (trackedObjParent) {
    // The carrier is reparented before SetAsDefault, so the default is taken under the new camera.
    trackedObjParent->SetParent(main->transform(), false);
    if (auto* positioner = trackedObjParent->GetComponent<DefaultPositioner>())
      positioner->SetAsDefault();
  }
  return true;
}

// Unsnaps once the pointer strays too far from where the interaction began, if orbiting is allowed
// and nothing is held. The threshold is a squared distance, so 100 would allow 10 pixels.
void MouseDevice::CancelDraggedPress(float threshold) {
  if (OrbitAllowed() && state == State::Interaction && holding == nullptr &&
      ScreenDistanceSqr(interactStartPosition, MouseWrapper::mousePosition()) > threshold) {
    UnSnap(true);
  }
}

void MouseDevice::Update() {
  if (!EnsureCamera()) return;
  // The fill grows only while the pointer rests.
  const engine::Vector3 pointer = MouseWrapper::mousePosition();
  // Movement is measured before inputPosition is overwritten, as a fraction of the screen size. On
  // a screen 1920 pixels wide, a sideways step of 1 pixel (about 0.0005) counts as resting and one
  // of 2 pixels (about 0.00104) does not.
  const float dx = (pointer.x - inputPosition.x) / static_cast<float>(engine::Screen::width());
  const float dy = (pointer.y - inputPosition.y) / static_cast<float>(engine::Screen::height());
  OutlineManager::Update(std::sqrt(dx * dx + dy * dy) < 0.001f, deviceIndex);
  inputPosition = pointer;
  // BeginInteraction clears this flag for draggable objects; it comes back on the first update
  // that starts outside an interaction.
  if (state != State::Interaction) orbitAllowed_ = true;
  if (HasInspectionCamera()) {
    RunStateMachine(PointerOverUI(), MouseWrapper::mousePressure());
    CancelDraggedPress(dragThreshold);
  }
  const std::vector<IInteractable*> carried = trackedObjects;
  for (IInteractable* tracked : carried)
    TrackObject(tracked);
}

void MouseDevice::SnapTo(IInteractable* snap) {
  if (!snaps.empty()) {
    const std::vector<IInteractable*> current = snaps;
    for (IInteractable* entry : current)
      entry->Highlight(this, false);
  } else if (camera_) {
    // With no earlier snap, the line's object end starts at the pointer rather than at an old
    // target.
    blobTargetPosition =
        camera_->ScreenToWorldPoint(engine::Vector3(inputPosition.x, inputPosition.y, 1.0f));
  }
  InteractionDevice::SnapTo(snap);
  if (affordance) affordance->SnapTo(snap, false, this);
}

void MouseDevice::UpdateSnapBlob() {
  InteractionDevice::UpdateSnapBlob();
  if (!camera_) return;
  // The line is drawn just in front of the camera, from the snapped object to the pointer.
  const engine::Vector3 target = camera_->WorldToScreenPoint(blobTargetPosition);
  // Both ends are brought to depth 1, whatever the object's real distance. The inner points lie at
  // 20% and 80%: ends at x 0 and 10 give 0, 2, 8 and 10.
  const engine::Vector3 p0 = camera_->ScreenToWorldPoint(engine::Vector3(target.x, target.y, 1.0f));
  const engine::Vector3 p3 =
      camera_->ScreenToWorldPoint(engine::Vector3(inputPosition.x, inputPosition.y, 1.0f));
  SetLinePositions({p0, p0 * 0.8f + p3 * 0.2f, p0 * 0.2f + p3 * 0.8f, p3});
}

void MouseDevice::BeginInteraction(IInteractable* snap, bool placement) {
  if (snap == nullptr) return;
  const auto config = snap->GetInteractionConfiguration();
  engine::Transform* center =
      config && config->sensePointOverride ? config->sensePointOverride.get() : TransformOf(snap);
  if (center != nullptr) twistCenter = center->position();
  if (OffersDrag(snap)) orbitAllowed_ = false;
  InteractionDevice::BeginInteraction(snap, placement);
  // Twisting is measured from prevPosition and drag cancelling from interactStartPosition. Both
  // restart here, since values from an earlier press could cause a jump or an immediate unsnap.
  prevPosition = inputPosition;
  interactStartPosition = MouseWrapper::mousePosition();
}

// Both ends are projected to the screen, so completion follows the pointer along the line as the
// camera sees it. Without a camera or either end it is 0.
float MouseDevice::GetPushPullCompletion(const PushPullTwistArgs& args) {
  if (!camera_ || !args.start || !args.end) return 0.0f;
  const engine::Vector3 a = camera_->WorldToScreenPoint(args.start->position());
  const engine::Vector3 b = camera_->WorldToScreenPoint(args.end->position());
  return GetPercentTraveled(Flat(a), Flat(b), Flat(inputPosition));
}

// Measures from the current direction back to the previous one, so a move from straight above the
// centre to straight right of it gives +90. prevPosition is not advanced here, so the result is
// the turn since it was last set.
float MouseDevice::GetTwistAngle(const PushPullTwistArgs& /*args*/) {
  if (!camera_) return 0.0f;
  const engine::Vector3 c = Flat(camera_->WorldToScreenPoint(twistCenter));
  // Clockwise on screen is positive.
  return engine::Vector3::SignedAngle(Flat(inputPosition) - c, Flat(prevPosition) - c,
                                      engine::Vector3::forward);
}

// Searches in order: a ray against the probe tools, the snap points nearest the pointer on screen,
// then a ray with getClosestMask(). Until scenario loading has finished, or without a camera or a
// filtered list, the answer is null.
IInteractable* MouseDevice::GetClosest() {
  if (!ScenarioStages::finishedLoading()) return nullptr;
  engine::Camera* camera = camera_ ? camera_.get() : engine::Camera::main();
  if (camera == nullptr) return nullptr;
  const std::vector<IInteractable*>* list = InteractionManager::FilteredList(snapFilter);
  if (list == nullptr) return nullptr;
  const engine::Ray ray = PointerRay(camera);
  IInteractable* candidate = FindRaycastInteraction(ray, probeTools(), false, kRayDistance);
  if (candidate != nullptr && std::find(list->begin(), list->end(), candidate) != list->end())
    return candidate;
  // Every point in reach first, with its screen distance; the sight tests then run
  // nearest first and stop at the first point seen. That is the point the plain scan
  // keeps (the smallest distance among the points in sight, the earliest of equal ones),
  // found with one line cast in the usual case instead of one per improving point.
  const engine::Vector3 eye = camera->transform()->position();
  const engine::Camera::ScreenProjection projection = camera->Projection();
  // The member vector serves as scratch space: clear() keeps its capacity, so repeated searches
  // seldom allocate. It is emptied again after the search, so no interactable pointers linger in
  // it.
  std::vector<NearPoint>& near = nearPoints_;
  near.clear();
  for (IInteractable* interactable : *list) {
    if (!CanSnapTo(interactable) || interactable->DeviceSnapPoints() == nullptr) continue;
    engine::SceneObject* object = interactable->Object()->sceneObject();
    // Probe tools, and interactables with a snap filter of their own, skip the sight test, so
    // something in front does not hide them.
    const bool needsSight =
        object->layer() != kProbeToolsLayer && interactable->DeviceSnapFilter().empty();
    for (const auto& point : *interactable->DeviceSnapPoints()) {
      if (!point) continue;
      // One projection per point: its z is the depth in front of the camera.
      const engine::Vector3 at = point->position();
      const engine::Vector3 screen = projection.WorldToScreenPoint(at);
      // A point behind the camera can still project close to the pointer, so depth rules it out
      // before distance is compared.
      if (screen.z < 0.0f) continue;
      const float d = ScreenDistanceSqr(inputPosition, screen);
      if (d >= maxSnapDistSSSqr) continue;
      near.push_back({d, interactable, at, needsSight});
    }
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const NearPoint& a, const NearPoint& b) { return a.distance < b.distance; });
  for (const NearPoint& entry : near) {
    if (entry.needsSight) {
      engine::RaycastHit hit;
      // No hit means the point is in sight. So does a hit on the interactable's own transform or
      // on a collider whose proxy stands for it; other hits pass the search on to the next nearest
      // point.
      if (engine::Physics::Linecast(eye, entry.at, hit, getClosestMask())) {
        engine::Transform* own = entry.interactable->Object()->transform();
        engine::Transform* hitTransform = hit.collider()->transform();
        auto* proxy = hit.collider()->GetComponent<ProxyForInteraction>();
        if (hitTransform != own && (proxy == nullptr || proxy->ProxyFor() != own)) continue;
      }
    }
    candidate = entry.interactable;
    break;
  }
  near.clear();
  if (candidate != nullptr) return candidate;
  IInteractable* seen = FindRaycastInteraction(ray, getClosestMask(), true, kRayDistance);
  return seen != nullptr && std::find(list->begin(), list->end(), seen) != list->end() ? seen
                                                                                       : nullptr;
}

engine::Collider* MouseDevice::PartUnderPointer() {
  engine::Camera* camera = camera_ ? camera_.get() : engine::Camera::main();
  if (camera == nullptr) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(PointerRay(camera), hit, kRayDistance, getClosestMask()))
    return nullptr;
  return hit.collider();
}

// One point in front of the camera and within the limit is enough, with no sight test. Failing
// that, the pointer's ray must find this interactable. The limit is in squared pixels and differs
// while an interaction runs.
bool MouseDevice::CheckCloseEnough(IInteractable* snap) {
  if (!CanSnapTo(snap) || !camera_) return false;
  const float limit = state == State::Interaction ? unSnapDistHoldingSSSqr : unSnapDistSSSqr;
  if (const auto* points = snap->DeviceSnapPoints()) {
    for (const auto& point : *points) {
      if (!point || camera_->WorldToViewportPoint(point->position()).z <= 0.0f) continue;
      if (ScreenDistanceSqr(inputPosition, camera_->WorldToScreenPoint(point->position())) < limit)
        return true;
    }
  }
  const int32_t layers =
      snap->Object()->sceneObject()->layer() == kProbeToolsLayer ? probeTools() : getClosestMask();
  return CheckInteractionFromRay(PointerRay(camera_.get()), layers, snap, true, kRayDistance);
}

bool MouseDevice::AddTrackedObject(IInteractable* tracked) {
  if (!InteractionDevice::AddTrackedObject(tracked)) return false;
  // Away from a snap target, this makes TrackObject start a new blend from the present pose.
  inHand = false;
  if (const auto config = tracked->GetInteractionConfiguration()) {
    engine::Transform* object = TransformOf(tracked);
    if (config->legacy) {
      if (camera_ && object != nullptr) object->SetParent(camera_->transform(), true);
    } else if (config->ssHandle && trackedObjParent && object != nullptr) {
      // The carrier takes the handle's pose before the object is attached, so later moves of the
      // carrier turn the object about its handle.
      trackedObjParent->SetPositionAndRotation(config->ssHandle->position(),
                                               config->ssHandle->rotation());
      object->SetParent(trackedObjParent.get(), true);
    }
  }
  return true;
}

// On touch, a Tool keeps the parent it was carried under; other objects with a DefaultPositioner
// go through ResetParent. If the base class refuses the removal, no parent or transform is reset
// here.
bool MouseDevice::RemoveTrackedObject(IInteractable* tracked) {
  if (!InteractionDevice::RemoveTrackedObject(tracked)) return false;
  const bool touchTool = InteractionManager::isTouch() && IsKindOf(tracked->Object(), "Tool");
  if (!touchTool) {
    if (auto* positioner = tracked->Object()->GetComponent<DefaultPositioner>())
      positioner->ResetParent();
  }
  if (const auto config = tracked->GetInteractionConfiguration()) {
    if (config->sensePointOverride) {
      if (auto* positioner = config->sensePointOverride->GetComponent<DefaultPositioner>())
        positioner->ResetTransform();
    }
  }
  return true;
}

void MouseDevice::TrackObject(IInteractable* tracked) {
  engine::Transform* object = TransformOf(tracked);
  if (object == nullptr || !camera_) return;
  const auto config = tracked->GetInteractionConfiguration();
  const float depth = config ? config->distFromScreen : 2.0f;
  const engine::Vector3 pointerPoint =
      camera_->ScreenToWorldPoint(engine::Vector3(inputPosition.x, inputPosition.y, depth));
  const engine::Ray ray = PointerRay(camera_.get());
  const ConstraintType constraint = config ? config->constraintType : ConstraintType::None;
  IInteractable* target = snaps.empty() ? nullptr : snaps.front();
  // The carried object may itself be the first snap, and must not become its own target.
  const bool overTarget = target != nullptr && target != tracked;
  // The carried thing: the object itself (legacy) or the carrier it hangs under.
  engine::Transform* moved =
      config && !config->legacy && trackedObjParent ? trackedObjParent.get() : object;
  if (overTarget) {
    // A set inHand means the object was last away from any target, so coming back to the same
    // target also restarts the blend. Storing the present pose lets the motion continue without a
    // jump.
    if (inHand || target != oldSnap) {
      oldSnap = target;
      inHand = false;
      snapTime = engine::Time::time();
      snapPos = moved->position();
      snapRot = moved->rotation();
    }
  } else if (!inHand) {
    inHand = true;
    snapTime = engine::Time::time();
    snapPos = moved->position();
    snapRot = moved->rotation();
  }
  // With a maxTime of 0.5, t is 0.2 when 0.1 has passed since the change, a fifth of the way. From
  // 1 on, the object sits on the goal and follows it directly.
  const float t = std::clamp((engine::Time::time() - snapTime) / maxTime, 0.0f, 1.0f);
  engine::Vector3 goal = pointerPoint;
  engine::Quaternion goalRotation =
      engine::Quaternion::LookRotation(camera_->transform()->forward());
  if (overTarget) {
    engine::Transform* place =
        target->GetInteractionConfiguration() && target->GetInteractionConfiguration()->snapPoint
            ? target->GetInteractionConfiguration()->snapPoint.get()
            : TransformOf(target);
    if (place != nullptr) {
      goal = place->position();
      goalRotation = place->rotation();
    }
  } else {
    engine::RaycastHit hit;
    switch (constraint) {
      case ConstraintType::SingleCollider:
        // Only a hit on the constraint plane itself counts. If the ray meets another collider
        // first, or nothing, the goal stays at the pointer's point.
        if (config && config->constraintPlane && engine::Physics::Raycast(ray, hit, kRayDistance) &&
            hit.collider() == config->constraintPlane.get()) {
          goal = hit.point;
          goalRotation = engine::Quaternion::LookRotation(-hit.normal);
        }
        break;
      case ConstraintType::Line:
        // Without a ray hit the pointer's world point at the carry depth is used.
        if (config && config->constraintLine) {
          const int32_t layers =
              engine::Layers::GetMask({"Default", "Occluder", "Occludee", "Water"}).value;
          const engine::Vector3 from =
              engine::Physics::Raycast(ray, hit, kRayDistance, layers) ? hit.point : pointerPoint;
          goal = config->constraintLine->getClosestPointOnLine(from);
          goalRotation = engine::Quaternion::identity;
        }
        break;
      case ConstraintType::SnapOnly:
        // The goal equals the blend's start, so the position holds still while there is no snap
        // target.
        goal = snapPos;
        goalRotation = engine::Quaternion::identity;
        break;
      case ConstraintType::AnyCollider: {
        // Legacy carrying has no goal of its own here: the pointer's point, as None.
        const int32_t layers = engine::Layers::GetMask({"Default", "Occluder"}).value;
        if (engine::Physics::Raycast(ray, hit, kRayDistance, layers)) {
          goal = hit.point;
          goalRotation = engine::Quaternion::LookRotation(-hit.normal);
        }
        break;
      }
      case ConstraintType::None:
        break;
    }
  }
  // Blending runs from the stored pose, not the current one, so progress depends on elapsed time
  // and not on the number of frames. With ignoreRotation set, only the position is written.
  moved->position(engine::Vector3::Lerp(snapPos, goal, t));
  if (!config || !config->ignoreRotation)
    moved->rotation(engine::Quaternion::Slerp(snapRot, goalRotation, t));
}

}  // namespace Quorvanta::InteractionSystem
