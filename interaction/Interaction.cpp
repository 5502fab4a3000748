/*
 * Runs a state machine for an object that input devices can snap to and handle. Device calls,
 * trigger contacts and timers store a condition in _triggeredTransitionCondtiion and call
 * Interact, which uses it up and asks changeState to move; loading and conditional polling call
 * changeState directly. A change also updates listeners and the registry and rebuilds the
 * interaction arguments in the order of the state's transitions. BeginInteract notes the starting
 * state and the device's filter, and UpdateInteract and EndInteract rely on those notes.
 */
#include "interaction/Interaction.h"

#include "core/ObjectGuidManager.h"
#include "core/ScenarioStages.h"
#include "electrical/SystemController.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/IWireMesh.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::InteractionSystem {

namespace {

using Condition = StateTransitionCondition;

// Tells changeState whether a device has anything to do in this state. An empty list gives false,
// and so does a list of Time transitions alone; Time plus Twist gives true.
bool HasNonTimeTransition(const InteractionState& state) {
  for (const InteractionStateTransition& transition : state.Transitions) {
    if (transition.TransitionCondition != Condition::Time) return true;
  }
  return false;
}

}  // namespace

Interaction::Interaction() : objectGuid(engine::Guid::NewGuid().ToString()) {}

// A copy is a new object: it keeps the authored data, and its states are its own.
Interaction::Interaction(const Interaction& other)
    : engine::Behaviour(other),
      IInteractable(other),
      ISceneSaverCallbacks(other),
      IObjectGuidHolder(other),
      engine::ITriggerListener(other),
      id(other.id),
      objectGuid(other.objectGuid),
      poses(other.poses),
      inspectionTarget(other.inspectionTarget),
      FirstStateName(other.FirstStateName),
      blockedByColliders(other.blockedByColliders),
      eventListeners(other.eventListeners),
      outlineIsOccluded(other.outlineIsOccluded),
      selectionHighlights(other.selectionHighlights),
      deviceSnapFilter(other.deviceSnapFilter),
      deviceSnapPoints(other.deviceSnapPoints) {
  for (const auto& state : other.states)
    states.push_back(state ? std::make_shared<InteractionState>(*state) : nullptr);
  for (const auto& tween : other.tweenList)
    tweenList.push_back(tween ? tween->Copy() : nullptr);
  // The entries came over with the other object's listener handles; clearing them makes this copy
  // start without any, until changeState enables its own.
  for (ActionObjectEventListener& listener : eventListeners)
    listener.listener = {};
  if (other.interactionConfiguration)
    interactionConfiguration =
        std::make_shared<InteractionConfiguration>(*other.interactionConfiguration);
}

Interaction::~Interaction() = default;

void Interaction::RemapRefs(const engine::RefRemap& remap) {
  remap(inspectionTarget);
  for (ActionPose& pose : poses)
    pose.RemapRefs(remap);
  for (const auto& state : states) {
    if (state) state->RemapRefs(remap);
  }
  for (const auto& tween : tweenList) {
    if (tween) tween->RemapRefs(remap);
  }
  if (interactionConfiguration) interactionConfiguration->RemapRefs(remap);
  remap(selectionHighlights);
  if (deviceSnapPoints) remap(*deviceSnapPoints);
}

// --- Life cycle.

void Interaction::Start() {
  if (!engine::Application::isPlaying()) return;
  isInteractiveWire =
      GetComponent<IWireMesh>() != nullptr && GetComponent<engine::MeshCollider>() != nullptr;
  // The first state is not entered here but in OnJsonLoad, which the loading stages call back, so
  // _currentState can still be null after Start.
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::AO,
                                   engine::Bind(this, &Interaction::OnJsonLoad), {}, 1.0f);
  if (!deviceSnapPoints) deviceSnapPoints = DefaultSnapPoints();
  if (selectionHighlights.empty()) {
    if (auto* renderer = GetComponent<engine::Renderer>())
      selectionHighlights.emplace_back(renderer);
  }
  // Until this list exists, IsInteractable answers false for anything but an interactive wire.
  allColliders.emplace();
  for (engine::Collider* collider : GetComponents<engine::Collider>())
    allColliders->emplace_back(collider);
  if (GetComponent<DefaultPositioner>() == nullptr)
    sceneObject()->AddComponent<DefaultPositioner>();
  if (!interactionConfiguration)
    interactionConfiguration = std::make_shared<InteractionConfiguration>();
  interactionConfiguration->blockByColliders = blockedByColliders;
  if (interactionConfiguration->grabHandleParent) {
    interactionConfiguration->SetGrabHandleParent(interactionConfiguration->grabHandleParent.get(),
                                                  this);
  }
}

// A finished interaction stays out of the registry when its object is enabled again. The snap
// points are filled in first, because an object without them is never registered.
void Interaction::OnEnable() {
  if (!deviceSnapPoints) deviceSnapPoints = DefaultSnapPoints();
  if (RegistersWhenEnabled() && !interactionFinished) InteractionManager::RegisterInteraction(this);
}

void Interaction::OnDisable() {
  if (RegistersWhenEnabled()) InteractionManager::UnregisterInteraction(this);
}

void Interaction::OnDestroy() {
  for (const auto& state : states) {
    if (!state) continue;
    state->StateEntry.RemoveAllListeners();
    state->StateExit.RemoveAllListeners();
  }
  for (ActionObjectEventListener& listener : eventListeners)
    listener.DisableListener();
  // The registry and the devices hold plain pointers: nothing may reach this object now.
  InteractionManager::Forget(this);
}

void Interaction::OnJsonLoad() {
  if (_currentState && !_currentState->Name.empty()) return;
  changeState(FirstStateName);
}

void Interaction::OnValidate() {
  ObjectGuidManager::ValidateID(objectGuid, this);
}

void Interaction::EditorReset() {
  interactionConfiguration = std::make_shared<InteractionConfiguration>();
  interactionConfiguration->legacy = false;
  blockedByColliders = true;
}

void Interaction::SnapshotPoseAsStartingPose() {
  bool legacy = false;
  for (const ActionPose& pose : poses)
    legacy = legacy || pose.legacy;
  startingPose = ActionPose(sceneObject(), legacy);
}

// --- States.

std::shared_ptr<InteractionState> Interaction::GetStateByName(
    const std::string& interaction) const {
  for (const auto& state : states) {
    if (state && state->Name == interaction) return state;
  }
  return nullptr;
}

// Returns false and keeps the current state when no state has the new name; Interact takes that as
// the end of the interaction. Otherwise the old state exits while still current, and the new one
// enters once it is current.
bool Interaction::changeState(const std::string& newState) {
  if (_currentState) {
    // A pending timer must not fire into the next state, so it is stopped here. When the change
    // comes from the timer itself, the running routine is the caller and is left to finish.
    if (_currentState->HasTransitionCondition(Condition::Time) &&
        _triggeredTransitionCondtiion != Condition::Time) {
      StopAllRoutines();
    }
    if (_currentState->HasTransitionConditional()) StopConditionalPolling();
  }
  std::shared_ptr<InteractionState> next = GetStateByName(newState);
  if (!next) return false;
  // Keep the old state alive through its own exit wiring.
  const std::shared_ptr<InteractionState> previous = _currentState;
  if (previous) previous->Exit();
  _currentState = next;
  next->Enter();
  CurrentStateName = next->Name;
  // The wiring may have moved on already; the rest applies to the state now current.
  if (_currentState != next) return true;
  if (next->HasTransitionConditional()) StartConditionalPolling();
  // A listener whose target is the state just entered is switched off; the others are switched on,
  // so each can still lead to its own target from here.
  for (ActionObjectEventListener& listener : eventListeners) {
    if (listener.stateToTransitionTo == newState) {
      listener.DisableListener();
    } else {
      listener.EnableListener(this);
    }
  }
  // Devices find objects through the registry, so a state that offers them nothing takes the
  // object out. A named state with a single Time transition is unregistered; with a PushPull
  // beside it, it is registered. RegistersWithoutTransitions overrides both tests.
  if ((!next->Name.empty() && HasNonTimeTransition(*next)) || RegistersWithoutTransitions()) {
    InteractionManager::RegisterInteraction(this);
  } else {
    InteractionManager::UnregisterInteraction(this);
  }
  GenerateInteractionArgs();
  return true;
}

// The name is looked up first because changeState stops timers and polling before it finds a name
// unknown; a wrong name here changes nothing.
void Interaction::TransitionToState(std::string stateName) {
  if (GetStateByName(stateName)) changeState(stateName);
}

void Interaction::NextStateName(const std::string& value) {
  changeState(value);
  _nextStateName = value;
}

// Callers set _triggeredTransitionCondtiion first. A condition the state has no transition for is
// dropped without effect, while a missing state or a next name that leads nowhere marks the
// interaction finished, which keeps OnEnable from registering it.
void Interaction::Interact() {
  if (!_currentState) {
    interactionFinished = true;
  } else if (_currentState->HasTransitionCondition(_triggeredTransitionCondtiion)) {
    // The pending condition stays set through the change: leaving by Time keeps timers.
    const std::string next = _currentState->GetStateNameByTransition(_triggeredTransitionCondtiion);
    if (!changeState(next)) interactionFinished = true;
  }
  _triggeredTransitionCondtiion = Condition::None;
}

// Picks the transition by position, since two may share a condition: with two PushPull
// transitions, index 1 takes the second one's next state. The state must still hold the pending
// condition; if it does, an index outside the list finishes the interaction.
void Interaction::Interact(int32_t index) {
  if (!_currentState) {
    interactionFinished = true;
  } else if (_currentState->HasTransitionCondition(_triggeredTransitionCondtiion)) {
    const auto& transitions = _currentState->Transitions;
    const bool inRange = index >= 0 && index < static_cast<int32_t>(transitions.size());
    const std::string next = inRange ? transitions[static_cast<size_t>(index)].NextStateName : "";
    if (!inRange || !changeState(next)) interactionFinished = true;
  }
  _triggeredTransitionCondtiion = Condition::None;
}

void Interaction::Skip(StateTransitionCondition condition, const std::string& optionString) {
  _triggeredTransitionCondtiion = condition;
  m_skipText = optionString;
  Interact();
}

void Interaction::TransitionAfterTime(float time) {
  _isWaiting = true;
  StartRoutine(TransitionByTime(time));
}

// Splits the text at its commas: "Fuse,Check the panel,now" gives the title "Fuse" and the body
// "Check the panel", and the part after the second comma is dropped. Text without a comma becomes
// the body under "Warning".
void Interaction::DisplayAlert(const std::string& alertText) {
  std::string title = "Warning";
  std::string body = alertText;
  if (const auto comma = alertText.find(','); comma != std::string::npos) {
    title = alertText.substr(0, comma);
    const auto next = alertText.find(',', comma + 1);
    body = alertText.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
  }
  UI::DialogManager::ShowAlert(
      body, title,
      UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::EXCLAMATION_TRIANGLE));
}

// Sets the material up for premultiplied alpha with depth writes off. The value goes to both the
// colour's alpha and _Metallic, so 0.3 sets each to 0.3. Passing 1 does not bring the earlier
// blend settings back.
void Interaction::SetMeshTransparency(float alpha) {
  auto* renderer = GetComponent<engine::Renderer>();
  engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
  if (material == nullptr) return;
  material->SetInt("_SrcBlend", 1);
  material->SetInt("_DstBlend", 10);
  material->SetInt("_ZWrite", 0);
  material->DisableKeyword("_ALPHATEST_ON");
  material->DisableKeyword("_ALPHABLEND_ON");
  material->EnableKeyword("_ALPHAPREMULTIPLY_ON");
  material->renderQueue(3000);
  engine::Color colour = material->color();
  colour.a = alpha;
  material->color(colour);
  material->SetFloat("_Metallic", alpha);
}

void Interaction::AssessmentActionComplete() {
  auto* step = dynamic_cast<ActionObject*>(this);
  if (step == nullptr) {
    engine::Log::Warning("Only action objects are scored; " + name() + " is not one", this);
    return;
  }
  if (ActionObjectController* controller = ActionObjectController::Instance())
    controller->AssessmentActionComplete(step);
}

engine::Routine Interaction::TransitionByTime(float time) {
  co_await engine::Wait::Seconds(time);
  // The flag lets one timer act per wait. With timers of 2 and 5 seconds running together, the
  // first clears it at 2 and the second finds it down at 5 and ends, unless a newer wait has
  // raised it.
  if (!_isWaiting) co_return;
  _isWaiting = false;
  _triggeredTransitionCondtiion = Condition::Time;
  Interact();
}

void Interaction::RegisterCallbackWithStateTransition(
    const std::shared_ptr<InteractionState>& state, engine::Delegate<> callback,
    bool isEntryEvent) {
  if (!state) return;
  (isEntryEvent ? state->StateEntry : state->StateExit).AddListener(std::move(callback));
}

// Builds one record per transition in the same order, so the index passed to UpdateInteract and
// EndInteract fits both lists. Without a current state the list becomes empty.
void Interaction::GenerateInteractionArgs() {
  ArgsList list;
  if (_currentState) {
    const std::string placementFilter =
        interactionConfiguration ? interactionConfiguration->placementFilter : std::string();
    for (const InteractionStateTransition& transition : _currentState->Transitions) {
      std::shared_ptr<InteractionArgs> args;
      switch (transition.TransitionCondition) {
        case Condition::PushPull:
        case Condition::Twist: {
          auto record = std::make_shared<PushPullTwistArgs>();
          record->start = transition.InteractionParameter1;
          record->end = transition.InteractionParameter2;
          record->basePosition = transform()->position();
          record->baseRotation = transform()->eulerAngles();
          args = record;
          break;
        }
        case Condition::Placement: {
          auto record = std::make_shared<PlacementArgs>();
          record->filter = placementFilter;
          record->target = transition.InteractionParameter1;
          record->offPosition = transition.InteractionBool;
          PrepareDropTarget(transition.InteractionParameter1.get());
          args = record;
          break;
        }
        case Condition::Shake:
          args = std::make_shared<ShakeArgs>();
          break;
        default:
          args = std::make_shared<InteractionArgs>();
          break;
      }
      args->type = transition.TransitionCondition;
      list.push_back(std::move(args));
    }
  }
  interactionArgs = std::move(list);
}

void Interaction::PrepareDropTarget(engine::Transform* target) {
  if (target == nullptr) return;
  engine::SceneObject* object = target->sceneObject();
  if (object->GetComponent<engine::Collider>() == nullptr)
    object->AddComponent<engine::BoxCollider>();
  // The filter is written just when the bounds are created here; bounds already on the target keep
  // their own. Both are enabled.
  auto* bounds = object->GetComponent<ActionBounds>();
  if (bounds == nullptr) {
    bounds = object->AddComponent<ActionBounds>();
    if (bounds != nullptr) {
      bounds->SetFilter(interactionConfiguration ? interactionConfiguration->placementFilter
                                                 : std::string());
    }
  }
  if (bounds != nullptr) bounds->enabled(true);
}

// --- Conditional polling.

void Interaction::StartConditionalPolling() {
  // Polls at once when the electrical model is ready or absent; otherwise the start is put off
  // until OnModelReady.
  Electrical::SystemController* model = Electrical::SystemController::Instance();
  if (model == nullptr || model->systemReady) {
    // One repetition at a time: a new poll replaces the old.
    CancelInvoke(engine::Bind(this, &Interaction::CheckTransitionConditionals));
    if (!isActiveAndEnabled()) {
      CheckTransitionConditionals();
      return;
    }
    // The repetition is set up before the immediate check because that check may change the state,
    // and changeState then cancels it. The other way round, polling could start for a state
    // already left.
    InvokeRepeating(engine::Bind(this, &Interaction::CheckTransitionConditionals), 1.0f, 1.0f);
    CheckTransitionConditionals();
    return;
  }
  // One readiness listener per object, kept for later rebuilds.
  if (readinessListening_) return;
  readinessListening_ = true;
  model->onSystemReady.Add(this, engine::Bind(this, &Interaction::OnModelReady));
}

void Interaction::OnModelReady() {
  if (_currentState && _currentState->HasTransitionConditional()) StartConditionalPolling();
}

void Interaction::StopConditionalPolling() {
  CancelInvoke(engine::Bind(this, &Interaction::CheckTransitionConditionals));
}

void Interaction::CheckTransitionConditionals() {
  if (!_currentState) return;
  // The list may change under a state change: walk a copy.
  const std::shared_ptr<InteractionState> state = _currentState;
  // The order of the list is the priority: the first transition whose conditions pass is taken and
  // the walk ends, because the others belong to the state just left.
  for (const ConditionalTransition& transition : state->ConditionalTransitions) {
    if (transition.AreConditionalsPassed(id)) {
      changeState(transition.stateToTransitionToName);
      return;
    }
  }
}

// --- Devices.

std::vector<engine::Renderer*> Interaction::Highlights() const {
  std::vector<engine::Renderer*> list;
  for (const auto& renderer : selectionHighlights) {
    if (renderer) list.push_back(renderer.get());
  }
  return list;
}

// One enabled collider out of those gathered in Start is enough. An interactive wire passes
// without that test.
bool Interaction::IsInteractable() const {
  if (isInteractiveWire) return true;
  if (!allColliders) return false;
  for (const auto& collider : *allColliders) {
    if (collider && collider->enabled()) return true;
  }
  return false;
}

bool Interaction::Highlight(InteractionDevice* /*device*/, bool on) {
  _triggeredTransitionCondtiion = on ? Condition::PointerEnter : Condition::PointerExit;
  Interact();
  return true;
}

void Interaction::SetOwnColliderEnabled(bool enabled) {
  if (auto* collider = GetComponent<engine::Collider>()) collider->enabled(enabled);
}

void Interaction::BeginInteract(InteractionDevice* device) {
  // If the object was lying on a drop target, that target is registered again now that the object
  // is being taken away.
  if (auto* dropTarget = dynamic_cast<IInteractable*>(placement.get()))
    InteractionManager::RegisterInteraction(dropTarget);
  // The wires hanging under the object follow it while it is held.
  IWireReference::SetWiresMoving(this, true, -1.0f);
  if (device != nullptr) oldSnapFilter = device->snapFilter;
  // Noted before the pointer-down transition: if that leads to a state with another name,
  // UpdateInteract and EndInteract no longer apply the device's index.
  startState = CurrentStateName;
  _triggeredTransitionCondtiion = Condition::PointerDown;
  Interact();
  // These are the transitions of the state after pointer-down. A placement replaces this tweener
  // with one built from the present local pose, which EndInteract uses when the interaction fails.
  if (_currentState && !_currentState->Transitions.empty()) {
    tweener =
        std::make_shared<TransitionTweener>(this, _currentState->Transitions.front().TweenName);
  }
  if (_currentState && _currentState->HasTransitionCondition(Condition::Placement)) {
    tweener = std::make_shared<TransitionTweener>(this, transform()->localPosition(),
                                                  transform()->localEulerAngles());
    // The collider stays off while the object is carried and comes back in ReleaseFromDevice. The
    // device's filter, saved above, is swapped for the placement filter, so it looks for places
    // meant for this object.
    SetOwnColliderEnabled(false);
    if (device != nullptr) {
      device->snapFilter =
          interactionConfiguration ? interactionConfiguration->placementFilter : std::string();
      device->AddTrackedObject(this);
    }
  }
}

void Interaction::UpdateInteract(InteractionDevice* /*device*/, int32_t interactionIndex,
                                 float completion) {
  // A carried object reports -1 and is skipped, as is progress after a move to a state of another
  // name, whose transitions the index was not meant for.
  if (interactionIndex < 0 || CurrentStateName != startState || !_currentState) return;
  const auto& transitions = _currentState->Transitions;
  if (interactionIndex >= static_cast<int32_t>(transitions.size())) return;
  const InteractionStateTransition& transition = transitions[static_cast<size_t>(interactionIndex)];
  if ((transition.TransitionCondition == Condition::PushPull ||
       transition.TransitionCondition == Condition::Twist) &&
      tweener) {
    tweener->Tween(this, transition.TweenName, completion);
  }
}

void Interaction::ReleaseFromDevice(InteractionDevice* device) {
  IWireReference::SetWiresMoving(this, false, 0.0f);
  SetOwnColliderEnabled(true);
  if (device != nullptr) {
    // On touch the current filter stays while the device still tracks something; otherwise the
    // filter noted in BeginInteract returns.
    const bool keepFilter = InteractionManager::isTouch() && !device->trackedObjects.empty();
    if (!keepFilter) device->snapFilter = oldSnapFilter;
    device->RemoveTrackedObject(this);
  }
}

// Releases the object first, whatever the outcome. Then -1 undoes the movement and fires
// PointerUp, an index that still fits the starting state completes that transition, and other
// cases end as a plain release. With two transitions, success 1 completes the second, while 2
// falls through.
void Interaction::EndInteract(InteractionDevice* device, int32_t success) {
  ReleaseFromDevice(device);
  if (success == -1) {
    if (tweener) tweener->SetToStart(this);
    _triggeredTransitionCondtiion = Condition::PointerUp;
    Interact();
    return;
  }
  const auto* transitions = _currentState ? &_currentState->Transitions : nullptr;
  if (CurrentStateName == startState && transitions != nullptr && success >= 0 &&
      success < static_cast<int32_t>(transitions->size())) {
    const InteractionStateTransition& transition = (*transitions)[static_cast<size_t>(success)];
    switch (transition.TransitionCondition) {
      case Condition::PushPull:
      case Condition::Twist:
        if (tweener) tweener->SetToEnd(this, transition.TweenName);
        break;
      case Condition::Placement:
        if (engine::Transform* target = transition.InteractionParameter1.get())
          transform()->SetPositionAndRotation(target->position(), target->rotation());
        // Remembers what the object now lies on, taken from the device's first snap, so the next
        // BeginInteract can register it again.
        placement = nullptr;
        if (device != nullptr && !device->snaps.empty() && device->snaps.front() != nullptr)
          placement = device->snaps.front()->Object();
        break;
      case Condition::Dialog:
        DisplayTransitionDialogue(transition.NextStateName);
        return;
      default:
        break;
    }
    // The index is passed on so that the chosen transition is taken even when another shares its
    // condition.
    _triggeredTransitionCondtiion = transition.TransitionCondition;
    Interact(success);
    return;
  }
  _triggeredTransitionCondtiion = Condition::PointerUp;
  bool toolInHand = false;
  if (InteractionDevice* tools = InteractionManager::GetToolDevice()) {
    for (IInteractable* carried : tools->trackedObjects) {
      if (carried != nullptr && IsKindOf(carried->Object(), "Tool")) toolInHand = true;
    }
  }
  // On touch, letting go while the tool device carries a Tool counts as a click instead of a
  // pointer release.
  if (InteractionManager::isTouch() && toolInHand)
    _triggeredTransitionCondtiion = Condition::PointerClick;
  Interact();
}

// --- Trigger contacts.

void Interaction::OnTriggerEnter(engine::Collider& other) {
  Trigger(other, Condition::TriggerEnter, Condition::PlayerEnter);
}

void Interaction::OnTriggerExit(engine::Collider& other) {
  Trigger(other, Condition::TriggerExit, Condition::PlayerExit);
}

void Interaction::Trigger(engine::Collider& other, StateTransitionCondition bounds,
                          StateTransitionCondition player) {
  if (!_currentState) return;
  if (_currentState->HasTransitionCondition(bounds)) {
    const auto* mine = GetComponent<ActionBounds>();
    const auto* theirs = other.GetComponent<ActionBounds>();
    // The ids must be equal and the kinds opposite: one external and one internal bounds with the
    // same id pass, two external ones do not.
    if (mine != nullptr && theirs != nullptr && mine->boundsId == theirs->boundsId &&
        mine->isExternal != theirs->isExternal) {
      _triggeredTransitionCondtiion = bounds;
      Interact();
    }
  }
  // The state is read again because the bounds transition above may have changed it, so one
  // contact can lead through two states.
  if (_currentState && _currentState->HasTransitionCondition(player) &&
      other.GetComponent<engine::CharacterController>() != nullptr) {
    _triggeredTransitionCondtiion = player;
    Interact();
  }
  // In VR a collider tagged MainCamera also counts as the player, so it needs no
  // CharacterController.
  if (engine::Application::isVR() && _currentState &&
      _currentState->HasTransitionCondition(player) && other.sceneObject()->tag() == "MainCamera") {
    _triggeredTransitionCondtiion = player;
    Interact();
  }
}

}  // namespace Quorvanta::InteractionSystem
