#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "interaction/Interaction.h"

namespace Quorvanta::InteractionSystem {

class InteractionHighlight;

enum class ActionState : int32_t {
  Inactive = -1,
  Active = 0,
  Correct = 1,
  Incorrect = 2,
  Independent = 3
};

// A step of the scenario: an interactable object with a step state, guidance while it is
// active in training, and a finish announced on the event bus as its id + "Complete"
// (or reported to the group it belongs to).
class ActionObject : public Interaction {
 public:
  QV_CLONEABLE(ActionObject)

  ActionObject() = default;
  ActionObject(const ActionObject& other);
  ~ActionObject() override;

  engine::EngineEvent<> OnFinishActions;
  bool isHighlightAction = true;
  // The kind's completion callback.
  engine::Delegate<> action;
  bool requiresConfirmation = false;
  std::string EventName;
  // The step's blinking hints.
  std::vector<engine::Ref<InteractionHighlight>> highlights;
  bool isChallenge = false;
  bool isEvaluation = false;
  bool activateChildrenOnFinish = false;
  bool disableOnFinish = false;
  bool isFinished = false;
  bool _isActiveAction = false;
  bool isChildAction = false;
  // The group the step reports to.
  engine::Ref<ActionObject> governingParent;
  bool showTweens = false;
  bool trainerActive = false;
  bool isOn = false;
  ActionState _state = ActionState::Inactive;
  bool GlowStates = false;

  virtual bool activeAction() const { return _isActiveAction; }
  virtual void activeAction(bool value) { _isActiveAction = value; }
  ActionState state() const { return _state; }
  // Inactive also clears activeAction, Active sets it; then StateChange.
  void state(ActionState value);
  virtual void StateChange(ActionState value) { (void)value; }
  // Activates the step: shown, enabled, its "OnInitialize" state and tweens, its guidance.
  virtual void Initialize();
  virtual void OnFinish();
  void OnComplete();
  // Reports the state reached (a child to its group, others on the event bus).
  void ReportState(bool includeState);
  // Rewinds the step to before it (isRewind) or forwards it to after it.
  virtual void ResetAction(bool isRewind);
  virtual void ToggleTrainer(bool trainerOn);
  void SetFX();
  void SetActionState();
  // Starts (true) or stops (false) the blink of every hint of the step.
  void SetHighlightsActive(bool active);
  void ActivateChildren();
  virtual void Skip() {}
  // A short toast with the text.
  void ShowToast(const std::string& text);
  // An alert titled "Information" with the info-circle icon.
  void ShowInfo(const std::string& text);
  // Puts the record on the tween clipboard of the authoring tools.
  static void CopyTween(const std::shared_ptr<TweenerItem>& newItem);
  // Appends to the target's tweens a copy of the clipboard's kind, curve, target, start, end
  // and current values, name, times, direction and revealed flag (colours, blend value,
  // poses, quaternion flag and material settings stay behind).
  static void ApplyTween(ActionObject* target);
  void AddTween(const std::shared_ptr<TweenerItem>& newItem);
  void RemoveTween(const std::shared_ptr<TweenerItem>& tween);
  // A group learns that one of its children finished (groups override it).
  virtual void ChildActionFinished(const std::string& stateName = "") { (void)stateName; }
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void RaiseApp(const std::string& name);
  engine::Delegate<> idListener_;
  std::string listenedId_;
};

}  // namespace Quorvanta::InteractionSystem
