/*
 * Turns a recording into JSON text and back. Writing chooses each step's "$type" from its dynamic
 * class; reading builds the class that "$type" names, then fills the fields both classes share.
 * The read helpers report a bad member by throwing, and LoadRecordingFromJson catches, so a text
 * gives either a complete recording or null. Absent or null members other than "$type" are
 * accepted and read as zero, unset, identity or an empty list. Member names are spelled out on
 * both sides, so renaming one means changing the writer and the reader together.
 */
#include "automation/recorders/Recording.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Quorvanta::TestRunner {

namespace {
using Json = nlohmann::ordered_json;

Json Vector(const engine::Vector3& v) {
  return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
Json Rotation(const engine::Quaternion& q) {
  return {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}
Json Text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// Anything that is not a MouseStep is labelled as a keyboard step, so a new step class needs a
// branch of its own here and in ReadStep.
Json StepJson(const RecordingStep& step) {
  const auto* mouse = dynamic_cast<const MouseStep*>(&step);
  const auto* keyboard = dynamic_cast<const KeyboardStep*>(&step);
  // ordered_json keeps insertion order, so "$type" stays the first member of the written step.
  Json json = {{"$type", mouse != nullptr ? RecordingExtensions::kMouseStepType
                                          : RecordingExtensions::kKeyboardStepType}};
  json["delay"] = step.delay;
  json["cameraPosition"] = Vector(step.cameraPosition);
  json["cameraRotation"] = Rotation(step.cameraRotation);
  json["inspectionTargetName"] = Text(step.inspectionTargetName);
  json["inspectionZoom"] = step.inspectionZoom;
  json["toolName"] = Text(step.toolName);
  json["toolMeasurmentType"] = Text(step.toolMeasurmentType);
  json["probesAttached"] = step.probesAttached;
  if (mouse != nullptr) {
    json["clickX"] = mouse->clickX;
    json["clickY"] = mouse->clickY;
    json["clickValue"] = mouse->clickValue;
  } else if (keyboard != nullptr) {
    // The key is stored as its number, so renumbering KeyCode would change what existing
    // recordings mean.
    json["keyCode"] = static_cast<int32_t>(keyboard->keyCode);
    json["activeInputText"] = Text(keyboard->activeInputText);
  }
  return json;
}

// Reading: each helper throws std::invalid_argument on a member of the wrong type.
[[noreturn]] void Refuse(const std::string& why) {
  throw std::invalid_argument(why);
}
// Whole numbers are accepted as well as fractions: 2 reads as 2.0, while "2" in quotes throws.
float Number(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return 0.0f;
  if (!found->is_number()) Refuse(std::string("\"") + key + "\" is not a number");
  return found->get<float>();
}
std::optional<std::string> OptionalText(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) Refuse(std::string("\"") + key + "\" is not text");
  return found->get<std::string>();
}
// The result points into the parsed document and is valid only while that document lives. Null
// stands for absent or null, and the caller then picks the default.
const Json* Object(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  if (!found->is_object()) Refuse(std::string("\"") + key + "\" is not an object");
  return &*found;
}
engine::Vector3 ReadVector(const Json& object, const char* key) {
  const Json* v = Object(object, key);
  if (v == nullptr) return {};
  return {Number(*v, "x"), Number(*v, "y"), Number(*v, "z")};
}
// Identity replaces a rotation that is missing as a whole. Inside a present one each missing
// component reads as 0, w included, so {"y": 1} gives (0, 1, 0, 0).
engine::Quaternion ReadRotation(const Json& object, const char* key) {
  const Json* q = Object(object, key);
  if (q == nullptr) return engine::Quaternion::identity;
  return {Number(*q, "x"), Number(*q, "y"), Number(*q, "z"), Number(*q, "w")};
}
std::string TypeOf(const Json& object) {
  const auto found = object.find("$type");
  if (found == object.end() || !found->is_string()) Refuse("an object without \"$type\"");
  return found->get<std::string>();
}

std::shared_ptr<RecordingStep> ReadStep(const Json& json) {
  if (!json.is_object()) Refuse("a step is not an object");
  const std::string type = TypeOf(json);
  std::shared_ptr<RecordingStep> step;
  if (type == RecordingExtensions::kMouseStepType) {
    auto mouse = std::make_shared<MouseStep>();
    mouse->clickX = Number(json, "clickX");
    mouse->clickY = Number(json, "clickY");
    mouse->clickValue = Number(json, "clickValue");
    step = mouse;
  } else if (type == RecordingExtensions::kKeyboardStepType) {
    auto keyboard = std::make_shared<KeyboardStep>();
    // The code passes through a float, which holds whole numbers exactly up to 16777216. The
    // largest float below 2^31 is 2147483520, so the strict comparison keeps the cast to int32_t
    // in range. 13 passes; 13.5 is refused because trunc gives 13.
    const float code = Number(json, "keyCode");
    // A fraction or a number past the range does not convert to a key safely.
    if (!(std::fabs(code) < 2147483520.0f) || code != std::trunc(code))
      Refuse("\"keyCode\" is not a whole number");
    keyboard->keyCode = static_cast<engine::KeyCode>(static_cast<int32_t>(code));
    keyboard->activeInputText = OptionalText(json, "activeInputText");
    step = keyboard;
  } else {
    Refuse("the step type \"" + type + "\" is not a recording step");
  }
  // Refuse does not return, so step is set here whichever branch ran.
  step->delay = Number(json, "delay");
  step->cameraPosition = ReadVector(json, "cameraPosition");
  step->cameraRotation = ReadRotation(json, "cameraRotation");
  step->inspectionTargetName = OptionalText(json, "inspectionTargetName");
  step->inspectionZoom = Number(json, "inspectionZoom");
  step->toolName = OptionalText(json, "toolName");
  step->toolMeasurmentType = OptionalText(json, "toolMeasurmentType");
  if (const auto probes = json.find("probesAttached"); probes != json.end() && !probes->is_null()) {
    if (!probes->is_array()) Refuse("\"probesAttached\" is not a list");
    for (const Json& name : *probes) {
      if (!name.is_string()) Refuse("\"probesAttached\" holds a non-text entry");
      step->probesAttached.push_back(name.get<std::string>());
    }
  }
  return step;
}
}  // namespace

std::string RecordingExtensions::ConvertRecordingToJson(const Recording& recording) {
  Json steps = Json::array();
  for (const auto& step : recording.steps) {
    // Null entries are skipped, so the written list can be shorter than recording.steps.
    if (step) steps.push_back(StepJson(*step));
  }
  Json json = {{"$type", kRecordingType},
               {"screenResolution", Vector(recording.screenResolution)},
               {"steps", steps},
               {"attemptScore", recording.attemptScore},
               {"attemptPercentComplete", recording.attemptPercentComplete}};
  // Strings in the recording must be valid UTF-8, because dump throws on others.
  return json.dump();
}

std::shared_ptr<Recording> RecordingExtensions::LoadRecordingFromJson(const std::string& text) {
  // With exceptions switched off, malformed text yields a discarded value, which the first check
  // below turns into the same refusal as other bad input.
  const Json json = Json::parse(text, nullptr, false);
  try {
    if (json.is_discarded()) Refuse("not JSON");
    if (!json.is_object() || TypeOf(json) != kRecordingType) Refuse("not a recording");
    auto recording = std::make_shared<Recording>();
    recording->screenResolution = ReadVector(json, "screenResolution");
    recording->attemptScore = Number(json, "attemptScore");
    recording->attemptPercentComplete = Number(json, "attemptPercentComplete");
    if (const auto steps = json.find("steps"); steps != json.end() && !steps->is_null()) {
      if (!steps->is_array()) Refuse("\"steps\" is not a list");
      // List order is replay order, so steps are added as they come. A throw from one step drops
      // the partly filled recording with its local pointer.
      for (const Json& step : *steps)
        recording->Add(ReadStep(step));
    }
    return recording;
  } catch (const std::exception& e) {
    engine::Log::WarningFormat("A step recording does not read: {0}", e.what());
    return nullptr;
  }
}

}  // namespace Quorvanta::TestRunner
