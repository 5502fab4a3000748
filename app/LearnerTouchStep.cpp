// {"touch": "orbit", "by": [dx, dy]}: one finger drags across the screen by that many pixels,
// as on a touch screen; {"touch": "pinch", "by": d}: two fingers move d pixels apart (a
// negative d closes them); {"touch": "pan", "by": [dx, dy]}: two fingers move together. The
// gesture starts at "at": [x, y] (pixels from the lower left; a quarter in from the upper left
// by default) and takes ten frames; a second finger lands a frame after the first. While the camera
// inspects a target (after --goto) the gesture orbits, zooms or pans its view. The result gives the
// target inspected afterwards, the orbit angles and distance and where the rig stands; with
// "expect" the step fails when it differs, with "contains" when the result does not hold that text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::App {

namespace {

using ViewHandling::InspectionController;

constexpr int kGestureFrames = 10;
// Fingers of a two-finger gesture start this far either side of its point.
constexpr float kFingerSpread = 250.0f;

std::string Rounded(float value) {
  char text[24];
  const float rounded = std::round(value * 10.0f) / 10.0f;
  std::snprintf(text, sizeof text, "%.1f", rounded == 0.0f ? 0.0f : rounded);
  return text;
}

std::string Describe() {
  const InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return "no inspection camera";
  const ViewHandling::InspectionTarget* target = camera->InspectorObject();
  const engine::Vector3 at = camera->transform()->position();
  return (target != nullptr ? target->LocationName : std::string("no target")) + ": yaw " +
         Rounded(camera->_x) + ", pitch " + Rounded(camera->_y) + ", distance " +
         Rounded(camera->Distance) + ", rig at (" + Rounded(at.x) + ", " + Rounded(at.y) + ", " +
         Rounded(at.z) + ")";
}

bool ReadPair(const LearnerSteps::Json& value, engine::Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    return false;
  out = engine::Vector2(value[0].get<float>(), value[1].get<float>());
  return true;
}

LearnerOutcome Touch(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no gesture"};
  const std::string gesture = argument.get<std::string>();
  engine::Vector2 start(0.25f * static_cast<float>(engine::Screen::width()),
                        0.75f * static_cast<float>(engine::Screen::height()));
  if (const auto at = step.find("at"); at != step.end() && !ReadPair(*at, start))
    return {false, "\"at\" is not a pair of numbers"};
  const auto by = step.find("by");
  if (by == step.end()) return {false, "the step gives no \"by\""};
  // Each finger's move over the whole gesture.
  engine::Vector2 first;
  engine::Vector2 second;
  bool twoFingers = true;
  if (gesture == "orbit" || gesture == "pan") {
    if (!ReadPair(*by, first)) return {false, "\"by\" is not a pair of numbers"};
    second = first;
    twoFingers = gesture == "pan";
  } else if (gesture == "pinch") {
    if (!by->is_number()) return {false, "\"by\" is not a number"};
    const float half = by->get<float>() / 2.0f;
    first = engine::Vector2(-half, 0.0f);
    second = engine::Vector2(half, 0.0f);
  } else {
    return {false, "unknown gesture (orbit, pinch or pan)"};
  }
  const engine::Vector2 apart(twoFingers ? kFingerSpread : 0.0f, 0.0f);
  engine::InputState& input = engine::Input::state();
  // Fresh finger ids: a finger put down under the id of one still reported as lifted waits a
  // frame, which would make the start of a two-finger gesture a one-finger frame.
  static int32_t lastFinger = 0;
  const int32_t one = ++lastFinger;
  const int32_t two = ++lastFinger;
  for (int frame = 0; frame <= kGestureFrames && !context.stopped(); ++frame) {
    const float t = static_cast<float>(frame) / static_cast<float>(kGestureFrames);
    input.SetTouch(one, start - apart + first * t);
    // The second finger lands a frame after the first, as a hand does.
    if (twoFingers && frame > 0) input.SetTouch(two, start + apart + second * t);
    context.Frames(1);
  }
  input.EndTouch(one);
  if (twoFingers) input.EndTouch(two);
  context.Frames(LearnerUi::kSettleFrames);
  return LearnerUi::Checked(step, Describe());
}

const LearnerSteps::Registrar touch("touch", {true, &Touch, {}});

}  // namespace

}  // namespace Quorvanta::App
