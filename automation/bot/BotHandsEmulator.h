#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/bot/BotHandsActionDeterminer.h"
#include "automation/bot/BotHandsLowLevelEmulations.h"
#include "automation/bot/BotHandsRecorder.h"
#include "automation/bot/CameraCopier.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::InteractionSystem {
class ActionObject;
}
namespace Quorvanta::Instruments {
class MeasurementAction;
class Probe;
}  // namespace Quorvanta::Instruments

namespace Quorvanta::BotHands {

// A scene object the bot needs is gone; ends the run like an index error (exit 0).
class BotMissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One guide step as the bot played it, for the run's report.
struct BotStepRecord {
  int32_t step = 0;
  std::string question;
  std::vector<std::string> states;
  std::string action;
  std::string target;
  int32_t clicks = 0;
  float seconds = 0.0f;
};

// The input-emulation bot: plays a loaded scenario unattended along its procedure guide
// (training mode, recording its inputs) or replays the recording (challenge and
// assessment modes), then ends the process with an exit code: 99 finished, 10 step error
// or step timeout, 40 transition timeout, 0 after a caught index or missing-object error.
class BotHandsEmulator : public engine::Behaviour {
 public:
  QV_CLONEABLE(BotHandsEmulator)

  // Seconds of guide-loop time one step may take.
  static constexpr float TRANSITION_TIMEOUT = 60.0f;
  static constexpr int32_t kExitFinished = 99;
  static constexpr int32_t kExitStepError = 10;
  // An error caught inside a bot routine; not 0, which would read as a run that went well.
  static constexpr int32_t kExitCaughtError = 20;
  static constexpr const char* kRecordingMissing = "Bot recording missing or unreadable";
  static constexpr const char* kPlaybackUnfinished = "Playback ended before the final guide card";
  // A challenge replay waits for the guide to hold one card this long, at most kSettleLimit.
  static constexpr float kSettleSeconds = 2.0f;
  static constexpr float kSettleLimit = 60.0f;

  engine::Ref<BotHandsLowLevelEmulations> emulations;
  // The guide step number the loop last worked on.
  int32_t currStep = 0;
  // The time of the last recorded input, seconds.
  float currTime = 0.0f;
  // Events the actions of this pass left; the loop appends them all, in order.
  std::deque<BotHandsRecorderEvent> recorderEvents;
  engine::Ref<CameraCopier> cc;
  // Not empty once the run has failed.
  std::string errorMsg;
  float timeOnStep = 0.0f;

  // What the run did, for the report: "play" or "playback", the steps played and the
  // events replayed.
  std::string mode;
  std::vector<BotStepRecord> steps;
  int32_t eventsReplayed = 0;

  // Hides the loading dialog and starts the run: record-and-play in the training level
  // mode, playback otherwise.
  void RunThroughScenario();

  // The 21 spots of a box: centre, corners, edge midpoints at the maximum corner, face
  // centres, edge midpoints at the minimum corner.
  static std::vector<engine::Vector3> BuildClickPtsList(const engine::Bounds& bounds);
  // The measurement actions of a group's children, one level down.
  static std::vector<Instruments::MeasurementAction*> GetAllMAs(
      InteractionSystem::ActionObject* group);
  // The screen position of a world point through the pointer's camera.
  static engine::Vector3 ToScreen(const engine::Vector3& world);
  // The text of an action kind.
  static const char* ActionName(ActionType type);
  static const char* StateName(int32_t state);

  void RemapRefs(const engine::RefRemap& remap) override;

  // The guide loop, the clipboard path and the playback (public for tests).
  engine::Routine RecordAndPlayScenario();
  engine::Routine DoPGSim();
  engine::Routine DoClipboardSim();
  engine::Routine PlaybackScenario();
  // Actions of one pass.
  engine::Routine DetermineAction(engine::Ref<engine::SceneObject> object);
  engine::Routine PerformClickAction(engine::Ref<engine::SceneObject> object, ActionType kind);
  engine::Routine PerformProbeDrag(engine::Ref<engine::SceneObject> object);
  engine::Routine PerformPlacementDrag(engine::Ref<engine::SceneObject> object);
  engine::Routine PerformToolboxAction();
  engine::Routine AdvanceAONotif();
  engine::Routine AdvancePGStep();
  // Confirms the dialog manager's affirmative button; nothing calls it.
  engine::Routine CloseEditorPlayback();

  // Ends the run after an error raised inside a bot routine: the row and exit 20 for an
  // index or missing-object error, the row and exit 10 for any other.
  void EndOnError(const std::string& text, bool indexOrMissing);

 protected:
  void Start() override;

 private:
  // Leaves an event pending for this pass.
  void Pend(BotHandsRecorderEvent event);
  // Seconds since the last recorded input; the clock is then taken as the last input.
  float TakeTime();
  void FlushEvents();
  BotStepRecord* CurrentRecord();
  bool Ended() const;
};

}  // namespace Quorvanta::BotHands
