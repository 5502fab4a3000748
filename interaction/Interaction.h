#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IObjectGuidHolder.h"
#include "core/format/ISceneSaverCallbacks.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/render/Renderer.h"
#include "interaction/ActionObjectEventListener.h"
#include "interaction/ActionPose.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionState.h"
#include "interaction/TransitionTweener.h"
#include "interaction/TweenerItem.h"

namespace engine {
class Collider;
}
namespace Quorvanta::VR {
class InspectionTarget;
}
namespace Quorvanta::UI {
class OptionData;
}

namespace Quorvanta::InteractionSystem {

class InteractionConfiguration;

// An interactable scene object as a named-state machine: it is in one of its states once
// the scene has loaded and moves on when a transition whose condition matches an input
// arrives. Inputs come from the devices (IInteractable), trigger contacts of its
// colliders, timers started by state wiring and conditional transitions polled once a
// second. Entering and leaving a state raise the state's events, which the scene's
// wiring uses; the public operations are what that wiring calls.
class Interaction : public engine::Behaviour,
                    public IInteractable,
                    public ISceneSaverCallbacks,
                    public IObjectGuidHolder,
                    public engine::ITriggerListener {
 public:
  QV_CLONEABLE(Interaction)

  Interaction();
  Interaction(const Interaction& other);
  ~Interaction() override;

  // --- Authored data.
  std::string id;
  std::string objectGuid;
  std::vector<ActionPose> poses;
  engine::Ref<engine::Behaviour> inspectionTarget;
  std::string FirstStateName;
  std::string _nextStateName;
  bool _isWaiting = false;
  bool blockedByColliders = false;
  std::vector<std::shared_ptr<InteractionState>> states;
  std::vector<std::shared_ptr<TweenerItem>> tweenList;
  std::vector<ActionObjectEventListener> eventListeners;
  bool outlineIsOccluded = false;

  // --- Run-time state.
  std::shared_ptr<InteractionState> _currentState;
  std::string CurrentStateName;
  // An input found no state to go to; keeps the enable step from registering the object.
  bool interactionFinished = false;
  engine::Vector3 _triggeredTransitionPosition;
  StateTransitionCondition _triggeredTransitionCondtiion = StateTransitionCondition::None;
  std::shared_ptr<InteractionConfiguration> interactionConfiguration;
  float totalAnimationTime = 0.0f;
  std::optional<ActionPose> startingPose;
  std::vector<engine::Ref<engine::Renderer>> selectionHighlights;
  std::string deviceSnapFilter;
  std::optional<SnapPoints> deviceSnapPoints;
  std::optional<std::vector<engine::Ref<engine::Collider>>> allColliders;
  bool isInteractiveWire = false;
  std::string startState;
  std::shared_ptr<TransitionTweener> tweener;
  // The drop target the object was last placed on (an interactable component).
  engine::Ref<engine::Behaviour> placement;
  std::string oldSnapFilter;
  ArgsList interactionArgs;
  std::string m_skipText;

  // --- IInteractable.
  engine::Behaviour* Object() override { return this; }
  std::vector<engine::Renderer*> Highlights() const override;
  const ArgsList& GetInteractionArgs() const override { return interactionArgs; }
  std::string DeviceSnapFilter() const override { return deviceSnapFilter; }
  const SnapPoints* DeviceSnapPoints() const override {
    return deviceSnapPoints ? &*deviceSnapPoints : nullptr;
  }
  bool Highlight(InteractionDevice* device, bool on) override;
  std::shared_ptr<InteractionConfiguration> GetInteractionConfiguration() const override {
    return interactionConfiguration;
  }
  bool IsInteractable() const override;
  void BeginInteract(InteractionDevice* device) override;
  void UpdateInteract(InteractionDevice* device, int32_t interactionIndex,
                      float completion) override;
  void EndInteract(InteractionDevice* device, int32_t success) override;

  // --- Authoring.
  void PreSerialize() override { SnapshotPoseAsStartingPose(); }
  void PostSerialize() override {}
  std::string ObjectGuid() const override { return objectGuid; }
  // The authoring editor validated the component: its GUID is made unique in the scene.
  void OnValidate();
  // The authoring editor reset the component.
  void EditorReset();
  void SnapshotPoseAsStartingPose();
  // Offers the comma-separated states as options (with "Teleport" to the object's
  // inspection target in an assessment outside VR); picking one forces that state.
  virtual void DisplayTransitionDialogue(const std::string& stateNames);
  // The same with the current state's dialog options, at the object's position.
  void DisplayStateTransitionDialog();
  // An alert with one OK button: "title,body" (further parts are dropped) or a body alone
  // under "Warning".
  void DisplayAlert(const std::string& alertText);
  // Draws the object's material blended with the given alpha (0..1), colour kept.
  void SetMeshTransparency(float alpha);

  // --- States.
  // The one state change; false only when no state has that name (nothing changes).
  bool changeState(const std::string& newState);
  // A forced change; a name no state carries is ignored.
  void TransitionToState(std::string stateName);
  // The first state of that exact name, or null.
  std::shared_ptr<InteractionState> GetStateByName(const std::string& interaction) const;
  const std::string& NextStateName() const { return _nextStateName; }
  void NextStateName(const std::string& value);
  // Takes the first transition of the current state with the pending condition.
  virtual void Interact();
  // Takes transition `index` when the current state has one with the pending condition.
  virtual void Interact(int32_t index);
  void Skip(StateTransitionCondition condition, const std::string& optionString);
  StateTransitionCondition CurTransitionCondition() const { return _triggeredTransitionCondtiion; }
  virtual void TransitionAfterTime(float time);
  // Reports this step to the assessment scorer; only action objects are scored (any other
  // object is logged and ignored).
  void AssessmentActionComplete();
  void RegisterCallbackWithStateTransition(const std::shared_ptr<InteractionState>& state,
                                           engine::Delegate<> callback, bool isEntryEvent);
  virtual void GenerateInteractionArgs();
  // Enters FirstStateName unless a named state is already current (the AO stage).
  virtual void OnJsonLoad();
  // Walks the current state's conditional transitions and takes the first that passes.
  void CheckTransitionConditionals();

  // --- Tweens of the tween list, started by name.
  float _tweenPosition = 0.0f;
  float tweenPosition() const { return _tweenPosition; }
  void tweenPosition(float value) {
    if (value != _tweenPosition) _tweenPosition = value;
  }
  virtual void DoTweens(const std::string& key);
  virtual void DoTweens(const std::string& key, bool isForward);
  virtual void DoTweens(const std::string& key, float tweenTime, bool isReset);
  virtual void DoTweens(const std::string& key, engine::Delegate<> tweenCallback);
  void UndoTweens(const std::string& key);
  // Jumps the key's position and rotation tweens to where they start (rewind) or end, and
  // runs its first pose path that way.
  void ResetTweens(const std::string& key, bool isRewind);
  // Ends the running tween of every record (or of the records of `name`), no callbacks.
  virtual void stopTweens();
  virtual void stopTweens(const std::string& name);
  // Plays one record in a direction; the callback runs when it ends.
  virtual void DoSingleTween(TweenerItem& item, bool isForward, engine::Delegate<> tweenCallback);
  // When `trans` carries a wire reference: its wires move for `time` seconds and
  // `ourCallback` gets a last step that stops them again.
  void CheckWireReferences(engine::Transform* trans, engine::Delegate<>& ourCallback, float time);
  // Tweens blend shape 0 of the object's skinned mesh to the weight over one second.
  void DoBlendShape(float animationCurvePosition);
  // Start angles brought within 180 degrees of the end angles, per component.
  virtual engine::Vector3 clampRotTween(const engine::Vector3& start,
                                        const engine::Vector3& end) const;
  static float timeUntilTween(float animationTime, const TweenerItem& item);

  // --- Trigger contacts.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Undoes what the press set up: the wires it set moving stop, the collider is back on,
  // and the device gets its snap filter back and no longer carries the object.
  void ReleaseFromDevice(InteractionDevice* device);

  // Whether a state with no transition other than Time keeps the object registered with
  // the device registry (the kinds of steps and instruments that must stay reachable).
  virtual bool RegistersWithoutTransitions() const { return false; }
  // Whether the enable and disable steps register and unregister the object.
  virtual bool RegistersWhenEnabled() const { return false; }
  // Snap points when none were authored: empty (a measurement point snaps to itself).
  virtual SnapPoints DefaultSnapPoints() { return {}; }

  engine::Routine TransitionByTime(float time);

 private:
  void StartConditionalPolling();
  void StopConditionalPolling();
  void OnModelReady();
  void Trigger(engine::Collider& other, StateTransitionCondition bounds,
               StateTransitionCondition player);
  void PrepareDropTarget(engine::Transform* target);
  // Adds "Teleport" when the object has an inspection target, in an assessment, outside VR.
  void AddTeleportOption(std::vector<std::shared_ptr<UI::OptionData>>& options);
  void ShowOptions(std::vector<std::shared_ptr<UI::OptionData>> options,
                   const engine::Vector3& position);
  void SetOwnColliderEnabled(bool enabled);

  // The record's shared handle (tween list or running pose parts), for tween updates that
  // outlive a call; empty when the record is neither.
  std::weak_ptr<TweenerItem> Handle(const TweenerItem& item) const;

  bool readinessListening_ = false;
  // Authoring faults of tween records are reported once per object.
  bool blendWithoutMeshLogged_ = false;
  bool colourPastMaterialsLogged_ = false;
  // The elementary tweens of the pose path played last.
  std::vector<std::shared_ptr<TweenerItem>> poseParts_;
};

}  // namespace Quorvanta::InteractionSystem
