/*
 * Turns a tracked controller's pose and trigger into snapping, grabbing and glove movement. Update
 * writes the pose, routes the trigger to the UI or to the inherited state machine, and then moves
 * the hand pivot: UpdateHand does so while nothing is carried, TrackObjects while something is.
 * The machine's choices come back through the overrides, where GetClosest picks a target and
 * CheckCloseEnough decides whether it stays. Carried objects hang under the gloves, so moving the
 * pivot moves them too. Both movers share oldSnap to notice a new target and restart their blend.
 */
#include "interaction/VRControllerDevice.h"

#include <algorithm>
#include <cmath>

#include "core/ScenarioStages.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "interaction/OutlineManager.h"

namespace Quorvanta::InteractionSystem {

namespace {

// Null for a null interactable and for one without a component, so callers have to test the
// result.
engine::Transform* TransformOf(IInteractable* interactable) {
  engine::Behaviour* component = interactable != nullptr ? interactable->Object() : nullptr;
  return component != nullptr ? component->transform() : nullptr;
}

float SqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
  return (a - b).sqrMagnitude();
}

// Objects without a DefaultPositioner stay where they are.
void ResetToDefault(engine::Transform* transform) {
  if (transform == nullptr) return;
  if (auto* positioner = transform->GetComponent<DefaultPositioner>()) positioner->ResetTransform();
}

void ResetParentOf(engine::Transform* transform) {
  if (transform == nullptr) return;
  if (auto* positioner = transform->GetComponent<DefaultPositioner>()) positioner->ResetParent();
}

void PlaceAt(engine::Transform* moved, const engine::Transform* at) {
  if (moved != nullptr && at != nullptr)
    moved->SetPositionAndRotation(at->position(), at->rotation());
}

float Clock() {
  return engine::Time::time();
}

// Blend progress from 0 to 1 since `start`: 0.1 s gives 0.4, and from 0.25 s on it stays at 1,
// which puts the moved pivot exactly on its goal.
float Blend(float start) {
  return std::clamp((Clock() - start) * 4.0f, 0.0f, 1.0f);
}

// Where a carried object lands on `target`: its configuration's snap point, or itself.
engine::Transform* LandingOf(IInteractable* target) {
  const auto config = target != nullptr ? target->GetInteractionConfiguration() : nullptr;
  if (config && config->snapPoint) return config->snapPoint.get();
  return TransformOf(target);
}

}  // namespace

VRControllerDevice::VRControllerDevice(engine::Transform* point, VrHand* hand, bool isRight)
    : right(isRight), controller(hand), interactionPoint(point) {
  Setup();
  OutlineManager::AddDevice();
  deviceIndex = right ? 1 : 0;
  // Base and target both start at the controller's pose, so the first blend has no distance to
  // cover instead of sweeping in from the origin.
  if (controller && controller->MyPivot()) {
    handSnapBasePos = handSnapTargetPos = controller->MyPivot()->position();
    handSnapBaseRot = handSnapTargetRot = controller->MyPivot()->rotation();
  }
}

// The start lies behind the hand so that a surface the interaction point has already entered can
// still be hit. Without an interaction point the ray is a placeholder from the origin.
engine::Ray VRControllerDevice::PickRay(float back) const {
  if (!interactionPoint) return engine::Ray({}, engine::Vector3::forward);
  const engine::Vector3 forward = interactionPoint->forward();
  return engine::Ray(interactionPoint->position() - forward * back, forward);
}

engine::Vector3 VRControllerDevice::GetPosition() {
  return interactionPoint ? interactionPoint->position() : engine::Vector3();
}

void VRControllerDevice::ResetHand() {
  if (!controller) return;
  controller->ShowHands(true);
  ResetToDefault(interactionPoint.get());
  ResetToDefault(controller->HandPivot());
  ResetToDefault(controller->Gloves());
  controller->ClearAnimation(kGloveBlendTime);
}

void VRControllerDevice::ManualSnap(IInteractable* snap, const std::string& filter) {
  holding = snap;
  if (!snaps.empty()) UnSnap(true);
  if (snap != nullptr) snap->BeginInteract(this);
  snapFilter = filter;
  state = State::Interaction;
  manuallySnapped = true;
}

// The filter is cleared before the removal because RemoveTrackedObject looks up its list by
// snapFilter; in the other order it would decide on snapping back with the manual snap's filter.
void VRControllerDevice::ManualUnSnap(IInteractable* snap) {
  holding = nullptr;
  state = State::PostInteraction;
  snapFilter.clear();
  RemoveTrackedObject(snap);
  manuallySnapped = false;
}

void VRControllerDevice::SnapToOldPlacement(IInteractable* placement) {
  SnapTo(placement);
  // SnapTo may leave nothing snapped, and snaps.front() needs an entry. The hand goes to the
  // landing point at once, without a blend.
  if (snaps.empty() || !controller) return;
  PlaceAt(controller->HandPivot(), LandingOf(snaps.front()));
}

void VRControllerDevice::Update() {
  if (!interactionPoint) return;
  const engine::XRControllerState& input =
      engine::Input::controller(right ? engine::XRHand::Right : engine::XRHand::Left);
  // The pose is written before the state machine runs so that this frame's decisions use this
  // frame's pose. Without tracking the pivot keeps its last pose.
  if (controller && controller->MyPivot() && input.connected && input.pose.tracked) {
    controller->MyPivot()->localPosition(input.pose.position);
    controller->MyPivot()->localRotation(input.pose.rotation);
  }
  // A disconnected controller reads as 0, so losing it in the middle of a press counts as a
  // release and the UI still gets its matching release call.
  const float trigger = input.connected ? input.trigger() : 0.0f;
  const bool pulled = trigger >= uiPressThreshold;
  // Only a crossing of the threshold gets in here: going from 0.3 to 0.6 is a press, while going
  // on from 0.6 to 0.9 changes nothing.
  if (pulled != triggerPulled) {
    triggerPulled = pulled;
    // A press while nothing is held goes to the UI under the laser when there is some;
    // its release goes wherever the press went.
    if (pulled && holding == nullptr && controller) {
      uiPress = controller->PressPointedUi(true);
    } else if (!pulled && uiPress) {
      uiPress = false;
      if (controller) controller->PressPointedUi(false);
    }
  }
  // While the UI owns the press the machine sees no pressure, so the same pull cannot also grab.
  RunStateMachine(false, uiPress ? 0.0f : trigger);
  // Both calls write the hand pivot, so only one of them may run in a frame.
  if (trackedObjects.empty()) {
    UpdateHand();
  } else {
    TrackObjects();
  }
}

void VRControllerDevice::SnapTo(IInteractable* snap) {
  if (!snaps.empty()) {
    // Works on a copy, so the loop stays valid if a Highlight call changes snaps.
    const std::vector<IInteractable*> current = snaps;
    for (IInteractable* entry : current)
      entry->Highlight(this, false);
  } else {
    // With no earlier snap the blob's target starts at the hand.
    blobTargetPosition = GetPosition();
  }
  InteractionDevice::SnapTo(snap);
  if (affordance) affordance->SnapTo(snap, true, this);
  // The up direction at the moment of snapping is the zero mark for GetTwistAngle.
  if (interactionPoint) snapRotation = interactionPoint->up();
}

void VRControllerDevice::BeginInteraction(IInteractable* snap, bool placement) {
  InteractionDevice::BeginInteraction(snap, placement);
  prevPosition = GetPosition();
}

// Measures the hand's position along the way from start to end; with either point missing it
// counts as no progress.
float VRControllerDevice::GetPushPullCompletion(const PushPullTwistArgs& args) {
  if (!args.start || !args.end) return 0.0f;
  return GetPercentTraveled(args.start->position(), args.end->position(), GetPosition());
}

// Compares the hand's present up direction with the one stored by SnapTo, around the start point's
// up axis. Right after snapping the two are equal and the angle is 0.
float VRControllerDevice::GetTwistAngle(const PushPullTwistArgs& args) {
  if (!args.start || !interactionPoint) return 0.0f;
  return engine::Vector3::SignedAngle(interactionPoint->up(), snapRotation, args.start->up());
}

// Tries three ways in order: the nearest snap point in reach, then a distance grab, then the pick
// ray. A snap point in reach therefore wins over whatever the hand points at. Candidates come only
// from the list of the current filter.
IInteractable* VRControllerDevice::GetClosest() {
  if (!ScenarioStages::finishedLoading() || !interactionPoint) return nullptr;
  const std::vector<IInteractable*>* list = InteractionManager::FilteredList(snapFilter);
  if (list == nullptr) return nullptr;
  const engine::Vector3 at = interactionPoint->position();
  const engine::Vector3 forward = interactionPoint->forward();
  IInteractable* nearest = nullptr;
  // Compares squared distances to save the roots. With points at 0.08 m and 0.05 m, 0.0064 beats
  // the limit of 0.01 and 0.0025 then beats 0.0064. A tie keeps the earlier entry because the test
  // is strict.
  float best = maxSnapDistWorldSqr;
  for (IInteractable* interactable : *list) {
    if (!CanSnapTo(interactable) || interactable->DeviceSnapPoints() == nullptr) continue;
    for (const auto& point : *interactable->DeviceSnapPoints()) {
      if (!point) continue;
      const float d = SqrDistance(point->position(), at);
      if (d < best) {
        best = d;
        nearest = interactable;
      }
    }
  }
  if (nearest != nullptr) return nearest;
  // Here the first match in list order wins, not the nearest one. A distanceGrab of 0.1 or less
  // means the object has no distance grab.
  for (IInteractable* interactable : *list) {
    if (!CanSnapTo(interactable)) continue;
    const auto config = interactable->GetInteractionConfiguration();
    if (!config || config->distanceGrab <= 0.1f) continue;
    const engine::Vector3 toObject = interactable->Object()->transform()->position() - at;
    if (toObject.magnitude() <= config->distanceGrab &&
        engine::Vector3::Angle(toObject, forward) <= distanceGrabPickAngle) {
      return interactable;
    }
  }
  // The ray starts 0.2 behind the point and is 0.3 long, so it ends 0.1 past it. It can find
  // objects outside the filter, hence the list check on its result.
  IInteractable* seen = FindRaycastInteraction(PickRay(raycastBackLen), getClosestMask(), true,
                                               raycastBackLen + raycastFwdLen);
  return seen != nullptr && std::find(list->begin(), list->end(), seen) != list->end() ? seen
                                                                                       : nullptr;
}

// One passing test out of the three is enough to stay snapped: a near snap point, the distance
// grab cone, or the ray.
bool VRControllerDevice::CheckCloseEnough(IInteractable* snap) {
  if (!CanSnapTo(snap) || !interactionPoint) return false;
  const engine::Vector3 at = interactionPoint->position();
  // The limits are wider than the one for attraction so that a hand at the edge does not flicker.
  // At 0.11 m the square is 0.0121: too far to attract (0.01) but near enough to hold (0.0144).
  // During an interaction the hand may stray up to 0.3 m.
  const float limit = state == State::Interaction ? unSnapDistHoldingWorldSqr : unSnapDistWorldSqr;
  if (const auto* points = snap->DeviceSnapPoints()) {
    for (const auto& point : *points) {
      if (point && SqrDistance(point->position(), at) < limit) return true;
    }
  }
  if (const auto config = snap->GetInteractionConfiguration();
      config && config->distanceGrab > 0.1f) {
    const engine::Vector3 toObject = snap->Object()->transform()->position() - at;
    if (toObject.magnitude() < config->distanceGrab &&
        engine::Vector3::Angle(toObject, interactionPoint->forward()) <= distanceGrabMaxAngle) {
      return true;
    }
  }
  return CheckInteractionFromRay(PickRay(0.3f), getClosestMask(), snap, true, 0.5f);
}

void VRControllerDevice::UpdateSnapBlob() {
  InteractionDevice::UpdateSnapBlob();
  const engine::Vector3 at = GetPosition();
  // The two inner points sit at 20% and 80% of the way from the blob's target to the hand: for a
  // target at 0 and a hand at 1 the line runs through 0, 0.2, 0.8 and 1.
  SetLinePositions({blobTargetPosition, at * 0.2f + blobTargetPosition * 0.8f,
                    at * 0.8f + blobTargetPosition * 0.2f, at});
}

bool VRControllerDevice::AddTrackedObject(IInteractable* tracked) {
  if (!InteractionDevice::AddTrackedObject(tracked)) return false;
  engine::Transform* object = TransformOf(tracked);
  const auto config = tracked->GetInteractionConfiguration();
  if (controller) controller->PlayAnimation(config.get(), true, kGloveBlendTime);
  // Makes TrackObjects start a fresh blend from the pivot's present pose when the hand has no drop
  // target.
  trackedObjIsSnapped = false;
  if (!controller) return true;
  // RemoveTrackedObject shows the hands again.
  if (config && (config->legacy || config->hideGlove)) controller->ShowHands(false);
  controller->HideOverlayHand();
  engine::Transform* pivot = controller->HandPivot();
  engine::Transform* gloves = controller->Gloves();
  // The object is already tracked by the base class at this point, so the result is true even when
  // it cannot be hung in the glove.
  if (pivot == nullptr || gloves == nullptr || object == nullptr) return true;
  // Bring the glove to the object's attach point, hang the object in the glove, then take
  // the hand back home with the object in it.
  ResetParentOf(pivot);
  engine::Transform* handle = config ? config->GetVRHandle(right) : nullptr;
  PlaceAt(pivot, handle != nullptr ? handle : object);
  object->SetParent(gloves, true);
  ResetToDefault(pivot);
  // The glove, with the object in it, is taken off the pivot so that the pivot can move to the
  // sense point without dragging them along. Once it is attached again, the pivot stands for the
  // sense point, and TrackObjects brings that point to its goal while the grip stays unchanged.
  gloves->SetParent(nullptr, true);
  engine::Transform* sense =
      config && config->sensePointOverride ? config->sensePointOverride.get() : object;
  pivot->SetPositionAndRotation(sense->position(), sense->rotation());
  gloves->SetParent(pivot, true);
  // The interaction point is what the pivot follows in TrackObjects, so it starts from the same
  // pose; RemoveTrackedObject undoes this.
  PlaceAt(interactionPoint.get(), pivot);
  return true;
}

bool VRControllerDevice::RemoveTrackedObject(IInteractable* tracked) {
  if (!InteractionDevice::RemoveTrackedObject(tracked)) return false;
  if (controller) controller->ShowHands(true);
  // Takes the object out of the glove before the glove is reset, or it would be moved along with
  // it.
  ResetParentOf(TransformOf(tracked));
  // Has to come before SnapTo below, which reads the interaction point for the blob's target and
  // the twist reference.
  ResetToDefault(interactionPoint.get());
  if (controller) {
    ResetToDefault(controller->HandPivot());
    ResetToDefault(controller->Gloves());
    controller->ClearAnimation(kGloveBlendTime);
  }
  // Without a list for the current filter there is nothing to snap back to.
  const std::vector<IInteractable*>* list = InteractionManager::FilteredList(snapFilter);
  if (list != nullptr && std::find(list->begin(), list->end(), tracked) != list->end()) {
    SnapTo(tracked);
    const auto config = tracked->GetInteractionConfiguration();
    if (config && config->enableVRSnapping && controller) {
      engine::Transform* handle = config->GetVRHandle(right);
      // Puts the hand on the released object straight away, at the handle if there is one, so it
      // does not travel there from the reset pose.
      PlaceAt(controller->HandPivot(), handle != nullptr ? handle : TransformOf(tracked));
    }
  }
  return true;
}

// Takes the pivot's present pose as the base, so a target that changes in the middle of a blend
// causes no jump. The targets are left to the caller.
void VRControllerDevice::StartHandBlend() {
  handSnapTime = Clock();
  if (controller && controller->HandPivot()) {
    handSnapBasePos = controller->HandPivot()->position();
    handSnapBaseRot = controller->HandPivot()->rotation();
  }
}

void VRControllerDevice::UpdateHand() {
  if (!trackedObjects.empty() || !controller || !controller->HandPivot()) return;
  engine::Transform* pivot = controller->HandPivot();
  engine::Transform* rest = controller->MyPivot();
  IInteractable* first = snaps.empty() ? nullptr : snaps.front();
  const auto config = first != nullptr ? first->GetInteractionConfiguration() : nullptr;
  if (first != nullptr && config && config->enableVRSnapping) {
    // The animation and the blend start only when the hovered object changes; restarting them each
    // frame would hold the progress near 0. The target below is refreshed each frame, so a moving
    // handle is followed.
    if (first != oldSnap) {
      controller->PlayAnimation(config.get(), false, kGloveBlendTime);
      StartHandBlend();
      oldSnap = first;
    }
    engine::Transform* handle = config->GetVRHandle(right);
    if (handle == nullptr) handle = TransformOf(first);
    if (handle != nullptr) {
      handSnapTargetPos = handle->position();
      handSnapTargetRot = handle->rotation();
    }
  } else if (first != nullptr) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(PickRay(raycastBackLen), hit, raycastBackLen + raycastFwdLen,
                                 getClosestMask())) {
      engine::SceneObject* object = hit.collider()->sceneObject();
      IInteractable* onHit = nullptr;
      for (engine::Behaviour* component : object->GetComponents<engine::Behaviour>()) {
        if ((onHit = dynamic_cast<IInteractable*>(component)) != nullptr) break;
      }
      if (onHit == first) {
        handSnapTargetPos = hit.point;
        // Using the present rotation as the target leaves the hand turned as it is while it moves
        // to the surface.
        handSnapTargetRot = pivot->rotation();
      }
    } else if (rest != nullptr) {
      handSnapTargetPos = rest->position();
      handSnapTargetRot = rest->rotation();
    }
    if (first != oldSnap) {
      StartHandBlend();
      oldSnap = first;
    }
  } else {
    // Runs once when hovering ends; after that the hand keeps following the controller's rest
    // pose.
    if (oldSnap != nullptr) {
      controller->ClearAnimation(kGloveBlendTime);
      StartHandBlend();
      oldSnap = nullptr;
    }
    if (rest != nullptr) {
      handSnapTargetPos = rest->position();
      handSnapTargetRot = rest->rotation();
    }
  }
  const float t = Blend(handSnapTime);
  pivot->position(engine::Vector3::Lerp(handSnapBasePos, handSnapTargetPos, t));
  // Only the position is blended for a hovered object with a legacy configuration or none at all.
  const bool keepsRotation = first != nullptr && (!config || config->legacy);
  if (!keepsRotation)
    pivot->rotation(engine::Quaternion::Slerp(handSnapBaseRot, handSnapTargetRot, t));
}

void VRControllerDevice::TrackObjects() {
  if (!controller || !controller->HandPivot() || !interactionPoint) return;
  engine::Transform* pivot = controller->HandPivot();
  // Copied because trackedObjects must not change under the loop.
  const std::vector<IInteractable*> carried = trackedObjects;
  for (IInteractable* tracked : carried) {
    const auto config = tracked->GetInteractionConfiguration();
    IInteractable* first = snaps.empty() ? nullptr : snaps.front();
    // Legacy tools stay with the hand instead of being drawn to a drop target.
    const bool legacyTool = IsKindOf(tracked->Object(), "Tool") && config && config->legacy;
    const auto firstConfig = first != nullptr ? first->GetInteractionConfiguration() : nullptr;
    engine::Transform* goal = interactionPoint.get();
    if (first != nullptr && first != tracked && !legacyTool && firstConfig &&
        firstConfig->enableVRSnapping) {
      goal = LandingOf(first);
      // trackedObjIsSnapped is true while the pivot follows the interaction point. Coming from
      // there, or moving to another drop target, restarts the blend from the present pose;
      // otherwise the running blend goes on.
      if (trackedObjIsSnapped || first != oldSnap) {
        trackedObjIsSnapped = false;
        oldSnap = first;
        trackedObjTime = Clock();
        trackedObjBasePos = pivot->position();
        trackedObjBaseRot = pivot->rotation();
      }
    } else if (!trackedObjIsSnapped) {
      trackedObjIsSnapped = true;
      trackedObjTime = Clock();
      trackedObjBasePos = pivot->position();
      trackedObjBaseRot = pivot->rotation();
    }
    // LandingOf gives null when the target has neither a snap point nor a component.
    if (goal == nullptr) continue;
    const float t = Blend(trackedObjTime);
    pivot->position(engine::Vector3::Lerp(trackedObjBasePos, goal->position(), t));
    // Legacy objects keep the rotation they are held in, except those of kind "Probe", which turn
    // with the goal.
    const bool keepsRotation = config && config->legacy && !IsKindOf(tracked->Object(), "Probe");
    if (!keepsRotation)
      pivot->rotation(engine::Quaternion::Slerp(trackedObjBaseRot, goal->rotation(), t));
  }
}

}  // namespace Quorvanta::InteractionSystem
