/*
 * Runs an input device as a state machine stepped by RunStateMachine: it searches for an object,
 * snaps to it, measures the interaction after a press and waits for release before searching
 * again. The list snaps holds the interactables of the snapped object or, during a carry, of the
 * drop target, while holding is the carried object. Progress measured for an object leads to
 * EndInteraction, which places a carried object and clears up through UnHold and UnSnap. Calls
 * into interactables and followers can change these lists, so many loops walk copies. The ray
 * functions at the end choose which object can be snapped.
 */
#include "interaction/InteractionDevice.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/FastCast.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/IInteractable.h"
#include "interaction/IPartPressHandler.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "interaction/OrbitCamera.h"
#include "interaction/OutlineManager.h"

namespace Quorvanta::InteractionSystem {

namespace {

bool IsKind(IInteractable* interactable, std::string_view name) {
  return interactable != nullptr && IsKindOf(interactable->Object(), name);
}

engine::SceneObject* ObjectOf(IInteractable* interactable) {
  engine::Behaviour* component = interactable != nullptr ? interactable->Object() : nullptr;
  return component != nullptr ? component->sceneObject() : nullptr;
}

bool Offers(IInteractable* interactable, StateTransitionCondition type) {
  if (interactable == nullptr) return false;
  for (const auto& args : interactable->GetInteractionArgs()) {
    if (args && args->type == type) return true;
  }
  return false;
}

bool Contains(const std::vector<IInteractable*>& list, const IInteractable* entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

float Clock() {
  return engine::Time::time();
}

// A progress that is no finite number counts as none.
float Finite(float value) {
  return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// The pointer is not owned, so a follower has to be removed before it is destroyed. One added
// twice is moved twice per step, and RemoveInteractorSnap drops both entries at once.
void InteractionDevice::AddInteractorSnap(IInteractorSnap* snap) {
  if (snap != nullptr) interactorSnaps.push_back(snap);
}

void InteractionDevice::RemoveInteractorSnap(IInteractorSnap* snap) {
  std::erase(interactorSnaps, snap);
}

void InteractionDevice::Setup() {
  state = State::Search;
  snapFilter.clear();
  // The hint display and the line object are made once and survive scene loads.
  if (!affordance) {
    // If the template cannot be loaded, affordance stays empty; the places that use it test for
    // that.
    if (engine::SceneObject* source =
            engine::Resources::LoadTemplate(InteractionAffordance::kTemplate)) {
      engine::SceneObject* hint = engine::Instantiate(source);
      engine::Object::DontDestroyOnLoad(hint);
      affordance = hint->GetComponent<InteractionAffordance>();
    }
  }
  if (!snapLineRenderer) {
    engine::SceneObject* line = engine::SceneObject::Create("InteractionLineRenderer");
    engine::Object::DontDestroyOnLoad(line);
    engine::LineRenderer* renderer = line->AddComponent<engine::LineRenderer>();
    renderer->positionCount(4);
    renderer->material(engine::Material::Create("UI/Default"));
    renderer->startColor = blobColor;
    renderer->endColor = blobColor;
    // The curve is scaled by the multiplier below: 0.02 wide at both ends and 0.4 * 0.02 = 0.008
    // in the middle stretch.
    renderer->widthCurve =
        engine::AnimationCurve({{0.0f, 1.0f}, {0.3f, 0.4f}, {0.7f, 0.4f}, {1.0f, 1.0f}});
    renderer->widthMultiplier = 0.02f;
    renderer->numCapVertices = 8;
    renderer->numCornerVertices = 8;
    renderer->enabled(false);
    snapLineRenderer = renderer;
  }
  snaps.clear();
  interactorSnaps.clear();
  trackedObjects.clear();
  holding = nullptr;
  pressedPart = nullptr;
  manuallySnapped = false;
  // The lists and holding are already empty, so no object is told of an end. With nothing held
  // this leaves the state at PostInteraction, so the device first waits for a released input
  // before it searches.
  UnSnap(true);
}

void InteractionDevice::RunStateMachine(bool hoverUI, float p) {
  // A NaN would fail each threshold comparison below, so neither a press nor a release would be
  // noticed; 0 replaces it.
  if (!std::isfinite(p)) p = 0.0f;
  // SnapTo just raises the flag; the line appears at the start of the next step.
  if (enableLineRenderer) {
    ShowLine(true);
    enableLineRenderer = false;
  }
  if (!snaps.empty()) UpdateSnapBlob();
  // Followers may detach themselves while moved: walk a copy.
  const auto moveFollowers = [this] {
    const std::vector<IInteractorSnap*> followers = interactorSnaps;
    for (IInteractorSnap* follower : followers)
      follower->UpdatePosition(this);
  };
  switch (state) {
    case State::Search: {
      if (hoverUI) {
        ShowLine(false);
        return;
      }
      moveFollowers();
      // Snapping needs a released input, so moving onto an object with the input already pressed
      // does not pick it up.
      if (p < inputEndThreshold) {
        if (IInteractable* closest = GetClosest()) SnapTo(closest);
      }
      return;
    }
    case State::Snapped: {
      if (hoverUI) {
        UnSnap(true);
        return;
      }
      if (holding != nullptr) holding->UpdateInteract(this, -1, 1.0f);
      moveFollowers();
      // With touch, the snap may also move to another object while the input is pressed.
      if (p < inputEndThreshold || InteractionManager::isTouch()) {
        IInteractable* closest = GetClosest();
        if (closest != nullptr && !Contains(snaps, closest)) SnapTo(closest);
      }
      if (!StillCloseEnough()) {
        UnSnap(true);
        return;
      }
      if (p > inputStartThreshold) {
        if (PressPart()) return;
        // A placement begin empties snaps, which ends the loop.
        for (size_t i = 0; i < snaps.size(); ++i) {
          IInteractable* entry = snaps[i];
          // The placement test is evaluated before the call, so it sees what the entry offers
          // before its BeginInteract runs.
          BeginInteraction(entry, Offers(entry, StateTransitionCondition::Placement));
        }
      }
      return;
    }
    case State::Interaction: {
      if (holding != nullptr) {
        // A manually snapped object is measured with input 1, so letting go of the real input does
        // not count as a release here.
        UpdateInteractionPercent(holding, manuallySnapped ? 1.0f : p);
        // The measurement may have ended the carry, and UnHold then set holding to null.
        if (holding == nullptr) return;
        holding->UpdateInteract(this, -1, 1.0f);
        IInteractable* closest = GetClosest();
        if (closest != nullptr && !Contains(snaps, closest)) SnapTo(closest);
        // Carrying over no drop target is normal. Without this return, StillCloseEnough would
        // answer false for the empty list and the device would unsnap on each step.
        if (snaps.empty()) return;
        if (!StillCloseEnough()) {
          UnSnap(true);
          return;
        }
        const auto& args = holding->GetInteractionArgs();
        // Just the first record is looked at, so InteractOnTouch has an effect only when the
        // placement record comes first.
        const auto* placement =
            args.empty() ? nullptr : dynamic_cast<const PlacementArgs*>(args.front().get());
        if (placement != nullptr && placement->InteractOnTouch) {
          const std::vector<IInteractable*> targets = snaps;
          for (IInteractable* target : targets)
            target->EndInteract(this, 0);
        }
        return;
      }
      if (!StillCloseEnough()) {
        UnSnap(true);
        return;
      }
      const std::vector<IInteractable*> current = snaps;
      for (IInteractable* entry : current) {
        // An entry ended by an earlier one this frame is not measured again.
        if (Contains(snaps, entry)) UpdateInteractionPercent(entry, p);
      }
      return;
    }
    case State::PostInteraction:
      // The two clock readings are added, not subtracted: the state lasts until release.
      if (p < inputEndThreshold && unSnapTime + Clock() > postInteractionTime) {
        // BeginInteraction turned the orbiter off for draggable objects; it comes back once the
        // input is released, so the end of a drag does not move the camera.
        OrbitCamera::ToggleAllowOrbiter(true);
        state = State::Search;
      }
      return;
  }
}

// Offers the press to the snapped interactables in order, and the first handler that accepts it
// takes it. The snap is then dropped without an EndInteract call, and the caller skips
// BeginInteraction because the result is true.
bool InteractionDevice::PressPart() {
  engine::Collider* part = PartUnderPointer();
  if (part == nullptr) return false;
  const engine::Transform* at = part->transform();
  const std::vector<IInteractable*> current = snaps;
  for (IInteractable* snap : current) {
    auto* handler = dynamic_cast<IPartPressHandler*>(snap);
    const engine::Behaviour* owner = snap->Object();
    if (handler == nullptr || owner == nullptr) continue;
    // The interactable's own collider is the interactable, not a part of it.
    if (at == owner->transform() || !at->IsChildOf(owner->transform())) continue;
    if (!handler->OnPartPressed(*part)) continue;
    pressedPart = part;
    UnSnap(false);
    return true;
  }
  return false;
}

// One entry in range keeps the whole snap. An empty list gives false, so a caller for whom no snap
// is valid has to test for that first.
bool InteractionDevice::StillCloseEnough() {
  const std::vector<IInteractable*> current = snaps;
  for (IInteractable* entry : current) {
    if (CheckCloseEnough(entry)) return true;
  }
  return false;
}

// This body measures no range and answers false, so a device relying on it loses its snap at the
// next StillCloseEnough check.
bool InteractionDevice::CheckCloseEnough(IInteractable* /*snap*/) {
  return false;
}

bool InteractionDevice::CanSnapTo(IInteractable* interactable) const {
  if (interactable == nullptr) return false;
  engine::Behaviour* component = interactable->Object();
  if (component == nullptr || component->sceneObject() == nullptr) return false;
  // The filter has to match exactly: while the device has a filter set, objects with a different
  // string are passed over even if they are interactable.
  return component->sceneObject()->activeInHierarchy() && component->enabled() &&
         interactable->IsInteractable() && interactable->DeviceSnapFilter() == snapFilter;
}

// Replaces the current snap. An earlier one is released through UnSnap(true), which also ends an
// interaction in progress. A null argument skips that release: the list is emptied, followers are
// told of the null and no highlight changes.
void InteractionDevice::SnapTo(IInteractable* snap) {
  if (snap != nullptr) UnSnap(true);
  {
    const std::vector<IInteractorSnap*> followers = interactorSnaps;
    for (IInteractorSnap* follower : followers)
      follower->SnapTo(snap);
  }
  // UnSnap has just set PostInteraction when nothing is held, so this has to come after it. During
  // a carry the state stays Interaction and the snapped object is a possible drop target.
  if (holding == nullptr) state = State::Snapped;
  snaps.clear();
  if (engine::SceneObject* object = ObjectOf(snap)) {
    // Enabled interactables on the same object with the device's filter are snapped together, so
    // one press can begin several. The front entry is the first in component order, which need not
    // be the one passed in.
    for (engine::Behaviour* component : object->GetComponents<engine::Behaviour>()) {
      auto* interactable = dynamic_cast<IInteractable*>(component);
      if (interactable != nullptr && component->enabled() &&
          interactable->DeviceSnapFilter() == snapFilter) {
        snaps.push_back(interactable);
      }
    }
  }
  if (snap == nullptr) return;
  if (snap->Highlight(this, true)) OutlineManager::AddSelectionHighlight(snap, deviceIndex);
  if (const auto config = snap->GetInteractionConfiguration()) {
    if (config->useLineRenderer || config->distanceGrab > 0.2f) enableLineRenderer = true;
  }
}

// Releases the snapped entries but not a carried object. EndInteract with -1 is sent only when
// asked for and only in the Interaction state, so dropping a mere hover ends nothing.
void InteractionDevice::UnSnap(bool endInteract) {
  const std::vector<IInteractable*> current = snaps;
  if (endInteract && state == State::Interaction) {
    for (IInteractable* entry : current)
      entry->EndInteract(this, -1);
  }
  for (IInteractable* entry : current) {
    // An EndInteract call above may have taken the entry off the list, for example through Forget;
    // the copied pointer must not be used then.
    if (!Contains(snaps, entry)) continue;
    if (affordance) affordance->Unsnap();
    if (entry->Highlight(this, false)) OutlineManager::RemoveSelectionHighlight(entry, deviceIndex);
  }
  snaps.clear();
  {
    const std::vector<IInteractorSnap*> followers = interactorSnaps;
    for (IInteractorSnap* follower : followers)
      follower->UnSnap();
  }
  // During a carry the state is kept and the points for the carried object's filter are toggled on
  // again for the next target. Otherwise the wait for release starts from this moment.
  if (holding != nullptr) {
    InteractionManager::ToggleFilteredPoints(snapFilter, true);
  } else {
    unSnapTime = Clock();
    state = State::PostInteraction;
  }
  ShowLine(false);
}

void InteractionDevice::ShowLine(bool visible) {
  lineVisible = visible;
  if (snapLineRenderer) snapLineRenderer->enabled(visible);
}

void InteractionDevice::SetLinePositions(const std::array<engine::Vector3, 4>& points) {
  if (snapLineRenderer) snapLineRenderer->SetPositions({points.begin(), points.end()});
}

void InteractionDevice::UnHold() {
  // Has to run before the filter is cleared, since it names the points to switch back.
  if (holding != nullptr) InteractionManager::ToggleFilteredPoints(snapFilter, false);
  snapFilter.clear();
  if (holding != nullptr) {
    if (affordance) affordance->Unsnap();
    // BeginInteraction took the carried object off snaps, so UnSnap no longer reaches its
    // highlight and it is removed here.
    if (holding->Highlight(this, false))
      OutlineManager::RemoveSelectionHighlight(holding, deviceIndex);
  }
  holding = nullptr;
  state = State::Search;
}

void InteractionDevice::BeginInteraction(IInteractable* snap, bool placement) {
  if (snap == nullptr) return;
  // Runs first, so the offers and the snapFilter read below are as BeginInteract leaves them.
  snap->BeginInteract(this);
  // Dragging then moves the object, not the camera.
  if (Offers(snap, StateTransitionCondition::PushPull) ||
      Offers(snap, StateTransitionCondition::Twist) ||
      Offers(snap, StateTransitionCondition::Placement) ||
      Offers(snap, StateTransitionCondition::Shake)) {
    OrbitCamera::ToggleAllowOrbiter(false);
  }
  if (placement) {
    InteractionManager::ToggleFilteredPoints(snapFilter, true);
    holding = snap;
    // From here on snaps lists drop targets; the carried object is reached through holding.
    snaps.clear();
    ShowLine(false);
  }
  // The first shake measurement then starts from the point of the press, not from an older
  // position.
  prevPosition = GetPosition();
  state = State::Interaction;
}

// This body measures nothing. A completion of 0 scores a distance of 1, so the record is chosen
// only if no other record scores closer.
float InteractionDevice::GetPushPullCompletion(const PushPullTwistArgs& /*args*/) {
  return 0.0f;
}

float InteractionDevice::GetTwistAngle(const PushPullTwistArgs& /*args*/) {
  return 0.0f;
}

// Projects p on the line from a to b. With a at 0, b at 2 along x and p at (0.5, 1, 0), the result
// is 0.5 / 2 = 0.25; the sideways offset does not count. The result is not clamped: it is negative
// before a and above 1 past b. Coinciding ends give 0.
float InteractionDevice::GetPercentTraveled(const engine::Vector3& a, const engine::Vector3& b,
                                            const engine::Vector3& p) {
  const float length = engine::Vector3::Distance(a, b);
  if (length <= 0.0f) return 0.0f;
  const engine::Vector3 direction = (b - a).normalized();
  return engine::Vector3::Dot(p - a, direction) / length;
}

void InteractionDevice::UpdateSnapBlob() {
  if (snaps.empty() || snaps.front() == nullptr || snaps.front()->Object() == nullptr) return;
  const engine::Vector3 target = snaps.front()->Object()->transform()->position();
  // Each call covers a fifth of the remaining way: a gap of 1 shrinks to 0.8, then 0.64. The speed
  // therefore depends on how often the step runs.
  blobTargetPosition = blobTargetPosition + (target - blobTargetPosition) * 0.2f;
}

void InteractionDevice::UpdateInteractionPercent(IInteractable* snap, float p) {
  if (snap == nullptr) return;
  float best = 999.0f;
  float progress = 0.0f;
  int32_t index = -1;
  bool report = false;
  const IInteractable::ArgsList& list = snap->GetInteractionArgs();
  for (size_t i = 0; i < list.size(); ++i) {
    const InteractionArgs* a = list[i].get();
    if (a == nullptr) continue;
    float c = 0.0f;
    switch (a->type) {
      case StateTransitionCondition::PointerClick:
      case StateTransitionCondition::Dialog:
        if (0.74f < best) {
          best = 0.74f;
          progress = 0.26f;
          index = static_cast<int32_t>(i);
          report = false;
        }
        continue;
      case StateTransitionCondition::PushPull:
        if (const auto* args = dynamic_cast<const PushPullTwistArgs*>(a))
          c = GetPushPullCompletion(*args);
        break;
      case StateTransitionCondition::Twist:
        if (const auto* args = dynamic_cast<const PushPullTwistArgs*>(a)) {
          const engine::Transform* start = args->start.get();
          const engine::Transform* end = args->end.get();
          // The signed angle from the end marker to the start marker is the full twist. With a
          // span of -90, a measured -45 gives 0.5; a twist the other way gives a negative
          // completion.
          const float span =
              start != nullptr && end != nullptr
                  ? engine::Vector3::SignedAngle(end->forward(), start->forward(), start->up())
                  : 0.0f;
          // Markers that share a forward give no measurable twist.
          c = span != 0.0f ? GetTwistAngle(*args) / span : 0.0f;
        }
        break;
      case StateTransitionCondition::Shake:
        if (const auto* args = dynamic_cast<const ShakeArgs*>(a)) {
          const engine::Vector3 q = GetPosition();
          const float moved = engine::Vector3::Distance(q, prevPosition);
          prevPosition = q;
          const float dt = engine::Time::deltaTime();
          const float speed = dt > 0.0f ? moved / dt : 0.0f;
          // Counts the movement since the last reading, not a running total. With amount 0.5,
          // moving 0.1 in 0.02 seconds is a speed of 5 and gives 0.2, provided minSpeed is not
          // above 5. A zero time step counts as speed 0.
          c = args->amount > 0.0f && speed >= args->minSpeed
                  ? std::clamp(moved / args->amount, 0.0f, 1.0f)
                  : 0.0f;
        }
        break;
      case StateTransitionCondition::Placement: {
        const auto* args = dynamic_cast<const PlacementArgs*>(a);
        if (args == nullptr) continue;
        // A tool may be released anywhere. Other objects need their target among the snapped
        // entries or, over no drop target, a record that has no target or allows offPosition.
        bool valid = IsKind(snap, "Tool");
        for (IInteractable* entry : snaps) {
          if (entry != nullptr && entry->Object() != nullptr &&
              entry->Object()->transform() == args->target.get() && args->target) {
            valid = true;
          }
        }
        if (snaps.empty() && (!args->target || args->offPosition)) valid = true;
        if (valid) {
          // Set without comparing, so a valid placement replaces whatever an earlier record
          // scored; a later record has to come closer than 0.73 to win.
          best = 0.73f;
          progress = 0.27f;
          index = static_cast<int32_t>(i);
        }
        continue;
      }
      default:
        continue;
    }
    c = Finite(c);
    const float distance = std::fabs(1.0f - c);
    if (distance < best) {
      best = distance;
      progress = c;
      index = static_cast<int32_t>(i);
      report = true;
    }
  }
  if (report) snap->UpdateInteract(this, index, progress);
  // A single way of interacting ends by itself once it is nearly complete. With several records
  // the end waits for the release.
  if (progress > autocompleteThreshold && list.size() == 1) {
    EndInteraction(snap, true, index);
  } else if (p < inputEndThreshold) {
    // The fixed 0.26 of a click and 0.27 of a placement succeed only if completionThreshold lies
    // below them.
    EndInteraction(snap, progress > completionThreshold, index);
  }
}

void InteractionDevice::EndInteraction(IInteractable* obj, bool success, int32_t index) {
  if (!success) index = -1;
  if (obj == nullptr) return;
  if (obj != holding) {
    obj->EndInteract(this, index);
    // The object has been told of its end, so UnSnap must not send a second one. Other entries
    // pressed with it are dropped without an EndInteract call.
    UnSnap(false);
    return;
  }
  {
    // Drop targets are told before the carried object: 0 for a success, -1 otherwise.
    const std::vector<IInteractable*> targets = snaps;
    for (IInteractable* target : targets) {
      if (target != holding) target->EndInteract(this, success ? 0 : -1);
    }
  }
  holding->EndInteract(this, index);
  // The EndInteract calls may have cleared holding or emptied snaps, so both are tested again
  // before the object is placed.
  if (holding != nullptr && !snaps.empty() && snaps.front() != nullptr &&
      snaps.front()->Object() != nullptr) {
    // Dropped on a target: the object takes the target's snap point (or its transform).
    engine::Transform* objectTransform = holding->Object()->transform();
    const auto targetConfig = snaps.front()->GetInteractionConfiguration();
    engine::Transform* target = targetConfig && targetConfig->snapPoint
                                    ? targetConfig->snapPoint.get()
                                    : snaps.front()->Object()->transform();
    const auto config = holding->GetInteractionConfiguration();
    const bool legacyPlacement = !engine::Application::isVR() &&
                                 IsKind(holding, "PlacementAction") && config && config->legacy;
    engine::Transform* handle = nullptr;
    // The handle that lands on the target is the legacy mouse handle if it is not the object
    // itself, else the sense point override, else none, and then the object's own transform is
    // moved.
    const bool legacyHandle =
        config && config->legacy && config->ssHandle && config->ssHandle.get() != objectTransform;
    if (legacyHandle) {
      handle = config->ssHandle.get();
    } else if (config && config->sensePointOverride) {
      handle = config->sensePointOverride.get();
    }
    if (handle != nullptr) {
      // The object keeps its offset from the handle that lands on the target.
      handle->SetParent(nullptr, true);
      // The handle was detached first because it may sit under the object, which cannot become a
      // child of its own descendant. With the handle 1 unit in front of the object, the object
      // comes to rest 1 unit behind the target point.
      objectTransform->SetParent(handle, true);
    }
    engine::Transform* moved = handle != nullptr ? handle : objectTransform;
    // A legacy placement outside VR takes just the target's position and keeps its rotation.
    if (legacyPlacement) {
      moved->position(target->position());
    } else {
      moved->SetPositionAndRotation(target->position(), target->rotation());
    }
    if (handle != nullptr) {
      // Freed before the positioner resets the handle, which would otherwise drag the placed
      // object along.
      objectTransform->SetParent(nullptr, true);
      if (auto* positioner = handle->GetComponent<DefaultPositioner>())
        positioner->ResetTransform();
      if (IsKind(holding, "PlacementAction")) {
        if (auto* positioner = objectTransform->GetComponent<DefaultPositioner>())
          positioner->ResetParent();
      }
    }
  }
  // UnHold has to come first: with holding null, UnSnap enters PostInteraction and waits for
  // release. UnHold has also left the Interaction state, so the drop targets get no second
  // EndInteract.
  UnHold();
  UnSnap(true);
}

int32_t InteractionDevice::getClosestMask() const {
  return engine::Layers::GetMask({"Default", "ProbeTools", "Occluder"}).value;
}

int32_t InteractionDevice::probeTools() const {
  return engine::Layers::GetMask({"ProbeTools"}).value;
}

namespace {

// The interactable a component is, when it is a behaviour. The casts are remembered per
// class: the pointer device asks the objects under the pointer on every frame.
IInteractable* InteractableOf(engine::Component* component) {
  if (engine::detail::FastCast<engine::Behaviour>(component) == nullptr) return nullptr;
  return engine::detail::FastCast<IInteractable>(component);
}

}  // namespace

// Takes the first component that passes CanSnapTo. A null object gives null, so the result of
// ProxyTarget can be passed straight in.
IInteractable* InteractionDevice::FirstSnappable(engine::SceneObject* object) const {
  if (object == nullptr) return nullptr;
  // A copy: the checks call into the interactables.
  const std::vector<engine::Component*> components = object->components();
  for (engine::Component* component : components) {
    IInteractable* interactable = InteractableOf(component);
    if (interactable != nullptr && CanSnapTo(interactable)) return interactable;
  }
  return nullptr;
}

namespace {

IInteractable* FirstInteractable(engine::SceneObject* object) {
  if (object == nullptr) return nullptr;
  for (engine::Component* component : object->components()) {
    if (IInteractable* interactable = InteractableOf(component)) return interactable;
  }
  return nullptr;
}

engine::SceneObject* ProxyTarget(const engine::Collider* collider) {
  if (collider == nullptr) return nullptr;
  auto* proxy = collider->GetComponent<ProxyForInteraction>();
  engine::Transform* target = proxy != nullptr ? proxy->ProxyFor() : nullptr;
  return target != nullptr ? target->sceneObject() : nullptr;
}

}  // namespace

// Asks the first hit's own object, then the object its collider stands in for. If neither can be
// snapped, raycastAll allows a second search behind that hit. A ray that hits nothing ends here
// without the second search.
IInteractable* InteractionDevice::FindRaycastInteraction(const engine::Ray& ray, int32_t layers,
                                                         bool raycastAll, float dist) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, dist, layers)) return nullptr;
  if (IInteractable* found = FirstSnappable(hit.collider()->sceneObject())) return found;
  if (IInteractable* proxied = FirstSnappable(ProxyTarget(hit.collider()))) return proxied;
  if (!raycastAll) return nullptr;
  return SeeThroughPass(ray, dist);
}

IInteractable* InteractionDevice::SeeThroughPass(const engine::Ray& ray, float dist) {
  const engine::RaycastHit* nearest = nullptr;
  // This pass uses its own layer mask, not the one the caller gave for the first ray.
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(ray, dist, getClosestMask());
  for (const engine::RaycastHit& candidate : hits) {
    engine::SceneObject* object = candidate.collider()->sceneObject();
    IInteractable* first = FirstInteractable(object);
    bool collected = false;
    if (first != nullptr && CanSnapTo(first)) {
      const auto config = first->GetInteractionConfiguration();
      // An object without a configuration can be found behind others; one with a configuration
      // needs blockByColliders switched off, and that flag is on by default.
      collected = !config || !config->blockByColliders;
    }
    if (!collected) collected = FirstSnappable(ProxyTarget(candidate.collider())) != nullptr;
    // The strict comparison keeps the earlier hit when two are equally far. The pointer stays
    // valid because hits is not changed during the loop.
    if (collected && (nearest == nullptr || candidate.distance < nearest->distance))
      nearest = &candidate;
  }
  return nearest != nullptr ? FirstInteractable(nearest->collider()->sceneObject()) : nullptr;
}

// Tests whether the ray still reaches snap. All interactables of the hit object are compared, so
// snap need not be its first one.
bool InteractionDevice::CheckInteractionFromRay(const engine::Ray& ray, int32_t layers,
                                                IInteractable* snap, bool raycastAll, float dist) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, dist, layers)) return false;
  for (engine::SceneObject* object : {hit.collider()->sceneObject(), ProxyTarget(hit.collider())}) {
    if (object == nullptr) continue;
    bool any = false;
    const std::vector<engine::Component*> components = object->components();
    for (engine::Component* component : components) {
      IInteractable* interactable = InteractableOf(component);
      if (interactable == nullptr || !CanSnapTo(interactable)) continue;
      if (interactable == snap) return true;
      any = true;
    }
    // Another snappable object is in front, so the ray belongs to that one and the see-through
    // pass is not tried.
    if (any) return false;
  }
  if (!raycastAll) return false;
  return snap != nullptr && SeeThroughPass(ray, dist) == snap;
}

// A tracked object leaves the registry and the ray layers until RemoveTrackedObject restores both.
// A null or already tracked object returns false and changes nothing, so the two calls stay
// paired.
bool InteractionDevice::AddTrackedObject(IInteractable* tracked) {
  if (tracked == nullptr) return false;
  if (std::find(trackedObjects.begin(), trackedObjects.end(), tracked) != trackedObjects.end())
    return false;
  trackedObjects.push_back(tracked);
  SendToIgnoreRaycast(tracked);
  InteractionManager::UnregisterInteraction(tracked);
  return true;
}

bool InteractionDevice::RemoveTrackedObject(IInteractable* tracked) {
  const auto found = std::find(trackedObjects.begin(), trackedObjects.end(), tracked);
  if (tracked == nullptr || found == trackedObjects.end()) return false;
  trackedObjects.erase(found);
  InteractionManager::RegisterInteraction(tracked);
  ReturnToOriginalLayer(tracked);
  return true;
}

// Compares addresses without using the object, so it can be called while the object is being
// destroyed. No end or highlight call is made, and the state is left as it is.
void InteractionDevice::Forget(const IInteractable* gone) {
  std::erase(snaps, gone);
  std::erase(trackedObjects, gone);
  if (holding == gone) holding = nullptr;
}

void InteractionDevice::SendToIgnoreRaycast(IInteractable* tracked) {
  // Outside VR a probe tool keeps its layer and can still be hit by rays while tracked.
  if (!engine::Application::isVR() && IsKind(tracked, "ProbeTool")) return;
  if (engine::SceneObject* object = ObjectOf(tracked)) object->layer(kIgnoreRaycastLayer);
}

void InteractionDevice::ReturnToOriginalLayer(IInteractable* tracked) {
  engine::SceneObject* object = ObjectOf(tracked);
  if (object == nullptr) return;
  // The layer is chosen by the object's kind, as SendToIgnoreRaycast does not record the one it
  // replaced.
  const bool probe = IsKind(tracked, "Probe") || IsKind(tracked, "ProbeTool");
  object->layer(probe ? kProbeToolsLayer : kDefaultLayer);
}

}  // namespace Quorvanta::InteractionSystem
