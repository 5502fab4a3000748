#pragma once

#include <memory>

#include "core/SingletonComponent.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::TestRunner {

// The recording a tester's steps go into (the steps come with the full recorder).
class Recording {
 public:
  // Screen width and height in pixels, each rounded up to an even number, and the main
  // canvas's scale factor.
  engine::Vector3 screenResolution;
};

// The step recorder of regression runs; made on first use and gone with its scene.
class TestRecorder : public AutoGenerateSingletonNotPersistent<TestRecorder> {
 public:
  std::shared_ptr<Recording> recording = std::make_shared<Recording>();

  // Starts the recording: takes the screen resolution.
  void CreateRecording();
  // True once CreateRecording ran.
  bool recordingStarted() const { return started_; }

  void OnApplicationQuit() override;

 private:
  bool started_ = false;
};

}  // namespace Quorvanta::TestRunner
