#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::RegressionTest {

// One pointer press or release, with the inspection camera's pose at that moment.
struct MouseEvents {
  engine::Vector3 position;
  bool down = false;
  engine::Vector3 inspecLoc;
  engine::Quaternion inspecRot = engine::Quaternion::identity;
  float x = 0.0f;
  float y = 0.0f;

  MouseEvents() = default;
  // Reads the other fields from the inspection camera, when there is one.
  MouseEvents(const engine::Vector3& position, bool down);
};

struct MouseEventContainer {
  std::vector<MouseEvents> events;
};

// A controller event (nothing produces them yet; a VR recording holds an empty list).
struct VREvents {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::identity;
  bool down = false;
  bool right = false;

  VREvents() = default;
  VREvents(const engine::Vector3& positionValue, const engine::Quaternion& rotationValue,
           bool downValue, bool rightValue)
      : position(positionValue), rotation(rotationValue), down(downValue), right(rightValue) {}
};

struct VREventContainer {
  std::vector<VREvents> events;
};

// The older local input recorder: records the primary-button presses and releases of
// the pointer into "<data folder>/RegressionTesting/regressionTest.json" and plays such
// a file back through the shared pointer state and the UI under the pointer. A dormant
// tool: the scenario loader starts it only in a regression mode.
class TestRecorder : public engine::Behaviour {
 public:
  QV_CLONEABLE(TestRecorder)

  // Seconds waited before and after each replayed event.
  static constexpr float waitTime = 1.0f;
  // When above 0, playback stops after the first event after which the current guide
  // card's step number equals it.
  static int32_t& endStep();
  static std::filesystem::path filePath();

  // Where a playback stands: not started, replaying, done (all events, or up to the end
  // step), or refused (no readable recording; the reason in playbackError).
  enum class PlaybackState { Idle, Playing, Finished, Failed };

  bool recording = false;
  MouseEventContainer mouseEvents;
  VREventContainer vrEvents;
  PlaybackState playbackState = PlaybackState::Idle;
  std::string playbackError;
  // Events replayed so far, of the recording's eventsToPlay.
  int32_t eventsPlayed = 0;
  int32_t eventsToPlay = 0;

  // Starts recording; the file is saved when the scenario is left.
  void BeginRecording();
  // Stops recording and writes the file (the controller events in VR, else the pointer
  // events); false, with the reason logged, when it cannot.
  bool Save();
  // Reads the file and starts the playback routine; a missing or unreadable file, or one
  // that is not a list of pointer events, is logged, nothing is played and the playback
  // counts as failed. With the VR behaviour on nothing is played either.
  void Playback();
  // Sends a press (pointer down) or a release (pointer up, then click) to the UI objects
  // hit at that screen point, each object and its parent once.
  void UIClick(float x, float y, bool down);

  // The file text of a container, and back (false when the text does not read).
  static std::string ToJson(const MouseEventContainer& container);
  static std::string ToJson(const VREventContainer& container);
  static bool FromJson(const std::string& text, MouseEventContainer& container);

 protected:
  void Update() override;

 private:
  engine::Routine PlaybackMouse(std::vector<MouseEvents> events);
  // Refuses the playback with a reason, logged.
  void FailPlayback(const std::string& reason);

  // The shared pointer's pressure seen in the last recorded frame.
  bool wasPressed_ = false;
};

}  // namespace Quorvanta::RegressionTest
