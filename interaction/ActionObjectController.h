#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "interaction/AnswerAttempt.h"

namespace engine {
class Transform;
}
namespace Quorvanta::WebPlatform {
class Attempt;
}

namespace Quorvanta::InteractionSystem {

class ActionBounds;
class ActionObject;
class GroupAction;
class Interaction;

// The scene's controller of scenario steps: the registry of steps and placement bounds
// (every ActionBounds registers itself at creation, for the life of the scene), and in an
// assessment the scorer of the learner's actions. The target is one step and state
// ("id,state" or just "id") or a list of pairs ("ARRAY:id,state,id,state").
class ActionObjectController : public SingletonComponent<ActionObjectController> {
 public:
  QV_CLONEABLE(ActionObjectController)

  // Static, so that bounds created before the controller (or in a scene without one) are
  // listed too; each world starts it empty.
  static std::vector<engine::Ref<ActionBounds>>& existingActionbounds();
  // The action objects found by the last scan, in scene order.
  static std::vector<engine::Ref<ActionObject>>& actionObjects();
  // Rescans the loaded scenes for action objects (active or not).
  static void FindAllActionObjects();
  // The first scanned action object whose id matches, ignoring case; no rescan.
  static ActionObject* FindActionByID(const std::string& id);
  // The first whose id is exactly `id`, rescanning once when none is found.
  static ActionObject* GetActionObjectById(const std::string& id);

  // Every Interaction on an active object whose id contains the text (ignoring case),
  // sorted by id.
  static std::vector<Interaction*> FindActionBySearchID(const std::string& id);
  // The registered external bounds with this id, leaving out the first bounds of the
  // carried object itself; null when no bounds are registered.
  static std::unique_ptr<std::vector<ActionBounds*>> FindActionBoundByID(
      int32_t ID, engine::Transform* internalTransform);
  // Makes the step the active one; with a component index, the step at that index among
  // its object's steps is the one enabled (and returned).
  static ActionObject* SetupAction(ActionObject* aObject, int32_t componentId);
  static void AddActionObjects(const std::vector<ActionObject*>& array);
  void UpdateScale(float factor) { scaleFactor = factor; }
  void SetActionIDStateList(const std::string& json) { idStateList = json; }

  // An object and state pair of the list form; equal only for the same object and the
  // exact state name.
  struct AssessmentState {
    engine::Ref<ActionObject> actionObject;
    std::string stateName;
    bool operator==(const AssessmentState& other) const {
      return actionObject.get() == other.actionObject.get() && stateName == other.stateName;
    }
  };

  // Sets the step up (Initialize) and disables the other steps on its scene object.
  static void InitializeActionObject(ActionObject* aObj);
  // The same; entering stateName then reports the step's state.
  static void InitializeActionObject(ActionObject* aObj, const std::string& stateName);
  static void InitializeActionObjectById(const std::string& id);
  static void InitializeActionObjectById(const std::string& id, const std::string& stateName);
  // Makes the group's children its own; entering stateName reports a child's state.
  static void InitializeChildActions(GroupAction* group, const std::string& stateName);

  // Wires the assessment named by the scenario parameter "assessment_action_id".
  void FindAssessmentParameter();
  // Wires an assessment; a non-empty id replaces the scenario parameter, and a given
  // attempt record receives the results instead of the learning platform.
  void SetAssessmentParameter(std::shared_ptr<WebPlatform::Attempt> useAttempt,
                              const std::string& assessmentActionID);
  // Scores one reported action (assessment mode only).
  void AssessmentActionComplete(ActionObject* aObj);
  // Rebuilds the answers and the all-or-nothing score of the list form and reports them.
  void UpdateAttemptWithAssessmentStates();
  // Entering "Replace" on any step other than the target counts as a wrong action.
  void PopulateReplaceStateCallbacks();
  // The answers as JSON; the list form ends with {"multipleActionAssessment":true}.
  std::string BuildAttempts() const;
  bool ContainsAttempt(const ActionObject* aObj) const;
  static AnswerAttempt CreateAttempt(const ActionObject* aObj, std::optional<bool> isCorrect);
  void SetAttemptToTrue(const ActionObject* aObj);
  // Into the handed-in attempt record when there is one, else to the learning platform.
  void UpdateAttempt(float percent_complete, float score, const std::string& answers);

  std::vector<AnswerAttempt> attempts;
  float assessmentScore = 0.66f;
  bool mistakeMade = false;
  bool sceneFixed = false;
  std::string assessmentId;
  std::string assessmentStateName;
  std::shared_ptr<WebPlatform::Attempt> currentAttempt;
  std::vector<AssessmentState> correctAssessmentStates;
  std::vector<AssessmentState> incorrectAssessmentStates;
  bool isAssessment = false;
  bool multipleActionAssessment = false;
  std::vector<engine::Ref<ActionObject>> currentActionObjects;
  float scaleFactor = 1.0f;
  std::string idStateList;

 protected:
  void Start() override;

 private:
  void Wire(const std::string& value);
  void WireArray(const std::string& list);
  void WireSingle(const std::string& value);
};

}  // namespace Quorvanta::InteractionSystem
