#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::TestRunner {

// What every recorded step carries: the pause before it and the view and tool context.
class RecordingStep {
 public:
  virtual ~RecordingStep() = default;

  // Seconds since the previous pointer press, pointer release or key step.
  float delay = 0.0f;
  engine::Vector3 cameraPosition;
  engine::Quaternion cameraRotation = engine::Quaternion::identity;
  // Unset when no inspection target is open.
  std::optional<std::string> inspectionTargetName;
  float inspectionZoom = 0.0f;
  // Unset when no tool is active.
  std::optional<std::string> toolName;
  // The probe tool's measurement type; unset for other tools.
  std::optional<std::string> toolMeasurmentType;
  // Objects of the measurement points the probe tool's probes sit on, in probe order.
  std::vector<std::string> probesAttached;
};

// A pointer press (clickValue 1, also the held marker of a long press and a probe
// snapping onto a point) or release (0), at viewport coordinates.
class MouseStep : public RecordingStep {
 public:
  float clickX = 0.0f;
  float clickY = 0.0f;
  float clickValue = 0.0f;
};

// A completed key press, with the focused free-text field's text.
class KeyboardStep : public RecordingStep {
 public:
  engine::KeyCode keyCode = engine::KeyCode::None;
  std::optional<std::string> activeInputText;
};

// A tester's run: the screen it was made on, the steps and the attempt at the last upload.
class Recording {
 public:
  // Screen width and height in pixels, each rounded up to an even number, and the main
  // canvas's scale factor.
  engine::Vector3 screenResolution;
  std::vector<std::shared_ptr<RecordingStep>> steps;
  float attemptScore = 0.0f;
  float attemptPercentComplete = 0.0f;

  void Add(std::shared_ptr<RecordingStep> step) { steps.push_back(std::move(step)); }
};

// The uploaded form of a recording: every object names its type under "$type", so a
// reader tells mouse steps from keyboard steps.
class RecordingExtensions {
 public:
  static constexpr const char* kRecordingType = "Quorvanta.TestRunner.Recording, Quorvanta";
  static constexpr const char* kMouseStepType = "Quorvanta.TestRunner.MouseStep, Quorvanta";
  static constexpr const char* kKeyboardStepType = "Quorvanta.TestRunner.KeyboardStep, Quorvanta";

  static std::string ConvertRecordingToJson(const Recording& recording);
  // Null, with a log line, for text that is not such a recording (only the three record
  // types are read; any other "$type" or a field of the wrong type refuses the text).
  static std::shared_ptr<Recording> LoadRecordingFromJson(const std::string& text);
};

}  // namespace Quorvanta::TestRunner
