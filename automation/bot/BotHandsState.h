#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace Quorvanta {
class CameraCopier;
namespace InteractionSystem {
class ActionObject;
}
namespace Instruments {
class Probe;
}
namespace ViewHandling {
class InspectionTarget;
}
namespace UI::ResourceUI {
class ResourceNotificationWindowData;
class GuideCardElementData;
}  // namespace UI::ResourceUI
}  // namespace Quorvanta

namespace Quorvanta::BotHands {

// What the guide loop does in one pass.
enum class StepState : int32_t {
  StepStart = 0,
  TPWait = 1,
  ActionStart = 2,
  AdvanceNotiWindow = 3,
  AOTransition = 4,
  AdditionalActionCheck = 5,
  AdvancePG = 6,
};

// What the bot knows about the current guide step. One set per engine world.
struct BotHandsStepData {
  bool stepInteractionComplete = false;
  std::string expectedAOState;
  bool finalStepComplete = false;
  float currTransTime = 0.0f;
  std::vector<std::string> attachedMANames;
  engine::Ref<InteractionSystem::ActionObject> currAO;
  std::vector<std::string> probeNamesAttached;
  bool isWorldStateChecked = false;
  std::vector<engine::Ref<Instruments::Probe>> probesInScene;
  StepState stepState = StepState::StepStart;
  float tpTimeIT = 0.0f;
  engine::Ref<ViewHandling::InspectionTarget> currIT;
  engine::Ref<ViewHandling::InspectionTarget> prevIT;
  bool tpFinished = false;
  std::vector<engine::Ref<engine::Collider>> collidersToReEnable;
  engine::Ref<CameraCopier> cc;
  std::vector<engine::Vector3> attemptedClicks;
};

// The facts the next state is chosen from.
struct StepFacts {
  bool isWorldStateChecked = false;
  bool tpFinished = false;
  bool notificationActive = false;
  bool pgUnlocked = false;
  bool tweensOnAO = false;
  // The card takes answers but its controls are not usable yet (the bar's short wait).
  bool pgSettling = false;
  float currTransTime = 0.0f;
  StepState stepState = StepState::StepStart;
};

// The bot's state machine over the current guide step: decides, once per pass of the
// guide loop, whether to look at the step, wait for a teleport, act, answer a
// notification, wait for a transition or answer the card.
class BotHandsState : public SingletonComponent<BotHandsState> {
 public:
  QV_CLONEABLE(BotHandsState)

  // Seconds an action object may stay in transition before the run ends with 40.
  static constexpr float TRANSITION_TIMEOUT = 60.0f;
  static constexpr int32_t kExitTransitionTimeout = 40;

  // This world's step data.
  static BotHandsStepData& s();
  // Starts this world's step data afresh.
  static void ResetAll();

  // The guide top bar is shown and a card is current.
  static bool IsPGPresent();
  static int32_t currStep();
  static std::string currPGText();
  static std::shared_ptr<UI::ResourceUI::GuideCardElementData> currentCard();
  // The current card's correct answer index; -1 without one, or when it is beyond the
  // card's answers.
  static int32_t CorrectAnswerIndex();
  static bool IsFinalPGStep();
  static bool IsPGUnlocked();
  static bool IsNotificationWindowsActive();
  static std::shared_ptr<UI::ResourceUI::ResourceNotificationWindowData>
  GetActiveNotificationWindow();
  static bool AreActiveTweensOnAO();
  // The id and expected state of the current card's first action-object goal.
  static std::string FirstGoalId();
  static std::string FirstGoalExpectedState();

  // The first rule that holds, in order: not looked at → StepStart; teleport not done →
  // TPWait; a notification with buttons → AdvanceNotiWindow; locked, not in transition
  // and nothing moving (the card not about to unlock) → ActionStart; unlocked and nothing moving →
  // AdvancePG; a second of transition → AdditionalActionCheck (every other pass); else
  // AOTransition.
  static StepState ChooseStepState(const StepFacts& facts);
  static StepState ManageStepState();
  // Counts the frame's time as transition time; ends the run with 40 at the timeout.
  static void ManageStepTransition();
  // Looks at the new step: its action object, probes already on it, its teleport target.
  static void CheckWorldState();
  // Closes every resource window before the step is played.
  static void CheckUI();
  static void ResetStepStateVars();
  static void DisableAndSaveProbeColliders(engine::SceneObject* probeObject);
  static void ReEnableProbeColliders();

  // Target choice: the card's highlighted action object or a fitting free probe, else
  // the active tool's next free probe or the tool itself (a card naming a tool).
  static engine::SceneObject* FindSceneObjectToInteractWith();
  static bool IsClickableAO(engine::SceneObject* outlined);
  static bool IsProbeType(engine::SceneObject* outlined);
  static bool IsUnattachedProbe(engine::SceneObject* outlined);
};

}  // namespace Quorvanta::BotHands
