#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/recorders/Recording.h"
#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Instruments {
class Probe;
}

namespace Quorvanta::TestRunner {

// The step recorder of regression runs; made on first use and gone with its scene. While
// the scenario has started it records pointer presses and releases and completed key
// presses with their view and tool context, and after every release and key step it
// uploads the whole recording to the internal storage as a signed form.
class TestRecorder : public AutoGenerateSingletonNotPersistent<TestRecorder> {
 public:
  // Seconds a press must be held before its release adds a held step.
  static constexpr float kHoldSeconds = 0.35f;

  std::shared_ptr<Recording> recording = std::make_shared<Recording>();
  // Seconds since the last pointer press, pointer release or key step.
  float timer = 0.0f;
  // The key waiting to be recorded; None when no key is pending.
  engine::KeyCode currentKeyDown = engine::KeyCode::None;
  // Probes whose onEnterBounds is already followed.
  std::vector<engine::Ref<Instruments::Probe>> probesInScene;

  // Starts the recording: takes the screen resolution; waits for a scenario loader.
  void CreateRecording();
  // True once CreateRecording ran.
  bool recordingStarted() const { return started_; }

  // Fills the fields every step carries from the inspection camera and the active tool.
  void AddGenericFieldsToStep(RecordingStep& step) const;
  // A press step at the pointer (a probe came within a measurement point's bounds).
  void AddProbeAttachPosition();
  // Uploads the recording under "regressiontests/latest|published/<resource id>.json";
  // without storage credentials nothing is sent (logged once per recording).
  void WriteStepsToS3();
  // The storage key of the current learning resource's recording.
  static std::string UploadKey();
  // Names from the root down to the object, joined by "/".
  static std::string GetSceneObjectPath(const engine::Transform* transform);
  // A snapshot of the active scene objects as pretty-printed JSON.
  static std::string GetWorldJson();

  void OnApplicationQuit() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<MouseStep> PointerStep(float clickValue) const;
  engine::Routine WaitForLoader();

  bool started_ = false;
  bool uploadRefusalLogged_ = false;
};

}  // namespace Quorvanta::TestRunner
