// {"step_recording": "steps", "expect": "..."}: reads the step recorder's recording (a launch
// record with "record_mouse_test" starts it) as a list of its steps in order: "press" and
// "release" for the pointer's primary button (a long press adds a second "press" before its
// release), "key <name>" for a completed key press, with the focused field's text in
// brackets. Not ok when no recording was started; "expect" and "contains" check the list.
#include <memory>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "automation/recorders/Recording.h"
#include "automation/recorders/TestRecorder.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Find.h"

namespace Quorvanta::App {

namespace {

std::string StepText(const TestRunner::RecordingStep& step) {
  if (const auto* mouse = dynamic_cast<const TestRunner::MouseStep*>(&step))
    return mouse->clickValue > 0.0f ? "press" : "release";
  if (const auto* key = dynamic_cast<const TestRunner::KeyboardStep*>(&step)) {
    std::string text = "key " + std::string(engine::KeyCodeName(key->keyCode));
    if (key->activeInputText) text += " [" + *key->activeInputText + "]";
    return text;
  }
  return "step";
}

LearnerOutcome StepRecording(const LearnerSteps::Json&, const LearnerSteps::Json& step,
                             LearnerContext&) {
  const auto recorders = engine::FindObjectsOfType<TestRunner::TestRecorder>();
  const TestRunner::TestRecorder* recorder = recorders.empty() ? nullptr : recorders.front();
  if (recorder == nullptr || !recorder->recordingStarted() || recorder->recording == nullptr)
    return {false, "no step recording was started"};
  std::string list;
  for (const auto& each : recorder->recording->steps) {
    if (each == nullptr) continue;
    list += (list.empty() ? "" : ", ") + StepText(*each);
  }
  return LearnerUi::Checked(step, list.empty() ? std::string("no steps") : list);
}

const LearnerSteps::Registrar registered("step_recording", {false, &StepRecording, {}});

}  // namespace

}  // namespace Quorvanta::App
