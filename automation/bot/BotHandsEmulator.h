#pragma once

#include <string>

#include "automation/bot/CameraCopier.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::BotHands {

// The input-emulation bot: plays a loaded scenario unattended and ends the process with
// an exit code that tells how the run went (99 finished, 10 step error, 0 after a caught
// error). So far it plays scenarios without a procedure guide (nothing to do, 99); a
// scenario with a guide needs the guide loop, and the run ends as a failed step (10)
// with a row in the failure log.
class BotHandsEmulator : public engine::Behaviour {
 public:
  QV_CLONEABLE(BotHandsEmulator)

  static constexpr float TRANSITION_TIMEOUT = 60.0f;
  static constexpr int32_t kExitFinished = 99;
  static constexpr int32_t kExitStepError = 10;
  static constexpr int32_t kExitCaughtError = 0;
  // The failure row of a guide this build cannot play yet.
  static constexpr const char* kGuideNotPlayable = "BotHands cannot play a procedure guide yet";

  // The guide step number the loop last worked on.
  int32_t currStep = 0;
  // The time of the last recorded input, seconds.
  float currTime = 0.0f;
  // The camera copier on the same object, for error snapshots.
  engine::Ref<CameraCopier> cc;
  // Not empty once the run has failed.
  std::string errorMsg;
  float timeOnStep = 0.0f;

  // Hides the loading dialog and starts the run: record-and-play in the training level
  // mode, playback otherwise. An error raised while doing so is written to the failure
  // log and ends the process with 0.
  void RunThroughScenario();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // Takes the clock and makes sure a camera copier of the main camera is on the object.
  void Start() override;

 private:
  engine::Routine RecordAndPlayScenario();
  engine::Routine PlaybackScenario();
  // Ends the run: a guide that cannot be played fails the step, else the run is done.
  engine::Routine EndRun();
};

}  // namespace Quorvanta::BotHands
