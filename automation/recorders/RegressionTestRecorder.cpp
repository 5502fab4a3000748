/*
 * Samples pointer presses and releases each frame, saves them as one JSON file and replays that
 * file through the shared pointer state. BeginRecording turns on the sampling in Update and
 * registers a scene exit callback that saves; Playback reads the same file, checks it and hands
 * the events to a routine that paces them. mouseEvents serves both directions, so a successful
 * load replaces what was recorded. The shared playbackTesting flag is raised before the routine
 * starts and lowered when it ends, and it also decides which input source Update samples.
 */
#include "automation/recorders/RegressionTestRecorder.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "automation/GuideStepNumber.h"
#include "automation/bot/BotHandsLowLevelEmulations.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/FileReplace.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "interaction/MouseWrapper.h"
#include "navigation/InspectionController.h"

namespace Quorvanta::RegressionTest {

QV_REGISTER_TYPES(RegressionTestRecorder) {
  engine::RegisterClass<TestRecorder>("Quorvanta.RegressionTest.TestRecorder", kSystemModule,
                                      registry)
      .Base<engine::Behaviour>();
}

namespace {
using InteractionSystem::MouseWrapper;
using ViewHandling::InspectionController;

engine::PerWorld<int32_t> endStepValue;

nlohmann::json Vector(const engine::Vector3& v) {
  return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
nlohmann::json Rotation(const engine::Quaternion& q) {
  return {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}
// Never fails: a missing or non-number member gives the fallback. Refusing bad input is left to
// the checks FromJson makes before it reads.
float Number(const nlohmann::json& object, const char* key, float fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<float>() : fallback;
}
engine::Vector3 ReadVector(const nlohmann::json& object, const char* key) {
  engine::Vector3 v;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_object()) return v;
  v.x = Number(*found, "x", 0.0f);
  v.y = Number(*found, "y", 0.0f);
  v.z = Number(*found, "z", 0.0f);
  return v;
}
// Missing components keep their identity values, so {"y": 1} gives (0, 1, 0, 1).
engine::Quaternion ReadRotation(const nlohmann::json& object, const char* key) {
  engine::Quaternion q = engine::Quaternion::identity;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_object()) return q;
  q.x = Number(*found, "x", q.x);
  q.y = Number(*found, "y", q.y);
  q.z = Number(*found, "z", q.z);
  q.w = Number(*found, "w", q.w);
  return q;
}
}  // namespace

// The camera fields are sampled during construction, so an event has to be built in the frame it
// describes. Without an inspection camera they keep their defaults: zero location, identity
// rotation, x and y 0.
MouseEvents::MouseEvents(const engine::Vector3& positionValue, bool downValue)
    : position(positionValue), down(downValue) {
  if (InspectionController* inspection = InspectionController::Instance()) {
    inspecLoc = inspection->transform()->position();
    inspecRot = inspection->transform()->rotation();
    x = inspection->_x;
    y = inspection->_y;
  }
}

// Returns a reference, so the end step is set by assigning to the call.
int32_t& TestRecorder::endStep() {
  return endStepValue.Get();
}

std::filesystem::path TestRecorder::filePath() {
  // A folder of its own under the data folder; a backslash would be part of the file name
  // on this system.
  return engine::Host::dataPath() / "RegressionTesting" / "regressionTest.json";
}

// Events already in mouseEvents are kept and new ones follow them. The callback tests recording
// again because Save clears it, so a recording saved by hand earlier is not written a second time
// on scene exit.
void TestRecorder::BeginRecording() {
  recording = true;
  ScenarioStages::RegisterSceneExitCallback(engine::Delegate<>(this, [this] {
    if (recording) Save();
  }));
}

std::string TestRecorder::ToJson(const VREventContainer& container) {
  nlohmann::json events = nlohmann::json::array();
  for (const VREvents& event : container.events) {
    events.push_back({{"position", Vector(event.position)},
                      {"rotation", Rotation(event.rotation)},
                      {"down", event.down},
                      {"right", event.right}});
  }
  return nlohmann::json{{"events", events}}.dump();
}

// The member names must match those FromJson looks up, since an absent member is read as a default
// and not reported.
std::string TestRecorder::ToJson(const MouseEventContainer& container) {
  nlohmann::json events = nlohmann::json::array();
  for (const MouseEvents& event : container.events) {
    events.push_back({{"position", Vector(event.position)},
                      {"down", event.down},
                      {"inspecLoc", Vector(event.inspecLoc)},
                      {"inspecRot", Rotation(event.inspecRot)},
                      {"x", event.x},
                      {"y", event.y}});
  }
  return nlohmann::json{{"events", events}}.dump();
}

// Works in two passes, first checking the entries and then reading them. Text that is not a JSON
// object leaves the container untouched; past that point its old events are gone, whatever the
// result.
bool TestRecorder::FromJson(const std::string& text, MouseEventContainer& container) {
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_object()) return false;
  container.events.clear();
  const auto events = document.find("events");
  // An object without "events" counts as a valid, empty recording.
  if (events == document.end()) return true;
  if (!events->is_array()) return false;
  // A list that is not made of pointer events is refused whole, so nothing half plays.
  auto typed = [](const nlohmann::json& entry, const char* key,
                  bool (nlohmann::json::*is)() const noexcept) {
    // An absent member passes, because the reading pass has a default for it. A null one does not:
    // "x": null fails is_number.
    const auto found = entry.find(key);
    return found == entry.end() || ((*found).*is)();
  };
  // A number past a float's range (1e300) has no float: converting it is undefined, and the
  // recording would not read back once written.
  auto fits = [](const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end()) return true;
    auto inRange = [](const nlohmann::json& value) {
      return !value.is_number() || std::fabs(value.get<double>()) <=
                                       static_cast<double>(std::numeric_limits<float>::max());
    };
    // A plain value is tested directly, an object member by member: {"x": 1e300} fails, as a float
    // ends near 3.4e38. Values that are not numbers pass here and are left to the type check.
    if (!found->is_object()) return inRange(*found);
    for (const auto& member : found->items()) {
      if (!inRange(member.value())) return false;
    }
    return true;
  };
  for (const auto& entry : *events) {
    if (!entry.is_object() || !fits(entry, "position") || !fits(entry, "inspecLoc") ||
        !fits(entry, "inspecRot") || !fits(entry, "x") || !fits(entry, "y")) {
      container.events.clear();
      return false;
    }
    if (!typed(entry, "down", &nlohmann::json::is_boolean) ||
        !typed(entry, "position", &nlohmann::json::is_object) ||
        !typed(entry, "inspecLoc", &nlohmann::json::is_object) ||
        !typed(entry, "inspecRot", &nlohmann::json::is_object) ||
        !typed(entry, "x", &nlohmann::json::is_number) ||
        !typed(entry, "y", &nlohmann::json::is_number)) {
      container.events.clear();
      return false;
    }
  }
  for (const auto& entry : *events) {
    MouseEvents event;
    event.position = ReadVector(entry, "position");
    // An entry without "down" is read as a release.
    const auto down = entry.find("down");
    event.down = down != entry.end() && down->is_boolean() && down->get<bool>();
    event.inspecLoc = ReadVector(entry, "inspecLoc");
    event.inspecRot = ReadRotation(entry, "inspecRot");
    event.x = Number(entry, "x", 0.0f);
    event.y = Number(entry, "y", 0.0f);
    container.events.push_back(event);
  }
  return true;
}

void TestRecorder::Update() {
  // Sampled even when nothing is recorded, so that wasPressed_ stays current. Recording that
  // starts while the pointer is held then sees no false press. Pressures of 0, 1, 1, 0 over four
  // frames give a press in the second and a release in the fourth.
  const bool pressed = MouseWrapper::mousePressure() > 0.0f;
  if (recording && !engine::Application::isVR()) {
    if (MouseWrapper::playbackTesting()) {
      // An automated player (a scripted learner) presses through the shared pointer state,
      // not the input layer: its presses and releases are the state's changes.
      if (pressed && !wasPressed_)
        mouseEvents.events.emplace_back(MouseWrapper::mousePosition(), true);
      if (!pressed && wasPressed_)
        mouseEvents.events.emplace_back(MouseWrapper::mousePosition(), false);
    } else {
      if (engine::Input::GetMouseButtonDown(0))
        mouseEvents.events.emplace_back(engine::Input::mousePosition(), true);
      if (engine::Input::GetMouseButtonUp(0))
        mouseEvents.events.emplace_back(engine::Input::mousePosition(), false);
    }
  }
  wasPressed_ = pressed;
}

bool TestRecorder::Save() {
  // Cleared before the write, so the flag stays off even when writing fails, and the scene exit
  // callback does not try again.
  recording = false;
  // Controller events are never produced: in VR the file holds an empty list.
  const std::string text = engine::Application::isVR() ? ToJson(vrEvents) : ToJson(mouseEvents);
  const std::filesystem::path path = filePath();
  std::error_code ec;
  // The error code is not examined; a folder that could not be made is left for the write below to
  // report.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (!engine::FileReplace::Write(path, text, &error)) {
    engine::Log::ErrorFormat("The regression recording was not written: {0}", error);
    return false;
  }
  return true;
}

// Only records and logs the failure; the caller still has to return.
void TestRecorder::FailPlayback(const std::string& reason) {
  playbackState = PlaybackState::Failed;
  playbackError = reason;
  engine::Log::Error(reason);
}

void TestRecorder::Playback() {
  const std::filesystem::path path = filePath();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    FailPlayback("The regression recording '" + path.string() + "' could not be read");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Tested after the file is opened, so a missing file fails the playback in VR too. A file that
  // opens is not parsed there, and the playback counts as finished at once.
  if (engine::Application::isVR()) {
    playbackState = PlaybackState::Finished;
    return;
  }
  MouseEventContainer loaded;
  if (!FromJson(text.str(), loaded)) {
    FailPlayback("The regression recording '" + path.string() + "' does not read");
    return;
  }
  // Reached only after a successful read, so a failed playback keeps the events recorded earlier.
  mouseEvents = loaded;
  playbackState = PlaybackState::Playing;
  eventsPlayed = 0;
  eventsToPlay = static_cast<int32_t>(loaded.events.size());
  MouseWrapper::playbackTesting() = true;
  // The routine takes its own copy of the list, because it outlives this call and Update may
  // append to mouseEvents while it runs.
  StartRoutine(PlaybackMouse(loaded.events), "PlaybackMouse");
}

// Replays at a fixed pace, as events carry no timing: each takes two waits and one more follows
// the last. With waitTime 1, three events last about 7 seconds.
engine::Routine TestRecorder::PlaybackMouse(std::vector<MouseEvents> events) {
  for (const MouseEvents& event : events) {
    MouseWrapper::mousePosition() = event.position;
    if (InspectionController* inspection = InspectionController::Instance()) {
      // With no object under inspection the camera is put straight at the recorded pose. With one,
      // only the controller's _x and _y are set and its transform is not touched here.
      if (inspection->InspectorObject() == nullptr) {
        inspection->transform()->SetPositionAndRotation(event.inspecLoc, event.inspecRot);
      } else {
        inspection->_x = event.x;
        inspection->_y = event.y;
      }
    }
    co_await engine::Wait::Seconds(waitTime);
    // The pressure holds until the next event changes it, so the pointer stays down from a
    // replayed press to its release, including the move in between.
    MouseWrapper::mousePressure() = event.down ? 1.0f : 0.0f;
    UIClick(event.position.x, event.position.y, event.down);
    co_await engine::Wait::Seconds(waitTime);
    ++eventsPlayed;
    // Checked after the wait, which gives the guide time to react to the event. The event that
    // reaches the end step is already counted, so a finished playback can have eventsPlayed below
    // eventsToPlay.
    if (endStep() > 0 && Automation::CurrentGuideStepNumber() == endStep()) break;
  }
  co_await engine::Wait::Seconds(waitTime);
  MouseWrapper::playbackTesting() = false;
  playbackState = PlaybackState::Finished;
}

void TestRecorder::UIClick(float x, float y, bool down) {
  BotHands::BotHandsLowLevelEmulations::UIClick(x, y, down);
}

}  // namespace Quorvanta::RegressionTest
