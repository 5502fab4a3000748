// {"inspect": "<target name>"}: clicks the inspection target of that name (its
// `LocationName`) through the pointer device, as a learner clicks a part of the scene to
// look at it closely, and waits until the camera has flown in.
// {"key": "Escape" | "Space"}: presses that key for one frame and lets the camera act on it
// (Escape leaves the target and flies home, Space frames the target afresh).
// Both results give the camera's state afterwards: "inspecting <name>" or "walking", and
// where the rig stands; with "expect" the step fails when the result differs.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::App {

namespace {

using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

// The longest the camera may take to settle after a step, in seconds of the engine's clock.
constexpr double kLongestFlight = 5.0;
// The flight home takes 0.5 s; a little more lets its last step land.
constexpr double kHomeFlight = 0.6;

std::string Describe() {
  const InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return "no inspection camera";
  const InspectionTarget* target = camera->InspectorObject();
  const engine::Vector3 at = camera->transform()->position();
  char rig[64];
  std::snprintf(rig, sizeof rig, "rig at (%.1f, %.1f, %.1f)", at.x, at.y, at.z);
  return (target != nullptr ? "inspecting " + target->LocationName : std::string("walking")) +
         ", " + rig;
}

// Runs frames until the camera has finished its flight: orbiting at its target (at most
// kLongestFlight seconds), or, with no target, once the flight home has had its time.
void Settle(LearnerContext& context) {
  const InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return;
  if (camera->InspectorObject() == nullptr) {
    context.Seconds(kHomeFlight);
    return;
  }
  const double end = engine::Time::timeAsDouble() + kLongestFlight;
  for (int frame = 0; frame < 100000 && !context.stopped(); ++frame) {
    camera = InspectionController::Instance();
    if (camera == nullptr || camera->InspectorObject() == nullptr || camera->orbitActive() ||
        engine::Time::timeAsDouble() >= end)
      return;
    context.Frames(1);
  }
}

using LearnerUi::Checked;

InspectionTarget* TargetNamed(const std::string& name) {
  for (InspectionTarget* target : engine::FindObjectsOfType<InspectionTarget>())
    if (target->LocationName == name) return target;
  return nullptr;
}

LearnerOutcome Inspect(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                       LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no inspection target"};
  InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return {false, "no inspection camera"};
  InspectionTarget* target = TargetNamed(argument.get<std::string>());
  if (target == nullptr) return {false, "no inspection target of this name"};
  if (!target->IsInteractable()) return {false, "the target takes no clicks"};
  const auto point = LearnerPointer::ScreenPoint(*target);
  if (!point) return {false, "the target is not in view"};
  LearnerPointer::Click(*point, context);
  Settle(context);
  if (camera->InspectorObject() != target)
    return {false, "the click did not inspect it: " + Describe()};
  return Checked(step, {true, Describe()});
}

LearnerOutcome Key(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                   LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no key"};
  const std::string name = argument.get<std::string>();
  engine::KeyCode key = engine::KeyCode::None;
  if (name == "Escape") key = engine::KeyCode::Escape;
  if (name == "Space") key = engine::KeyCode::Space;
  if (key == engine::KeyCode::None) return {false, "the key is not Escape or Space"};
  engine::InputState& input = engine::Input::state();
  input.PressKey(key);
  context.Frames(1);
  input.ReleaseKey(key);
  context.Frames(1);
  Settle(context);
  return Checked(step, {true, Describe()});
}

const LearnerSteps::Registrar inspect("inspect", {false, &Inspect, {}});
const LearnerSteps::Registrar keyStep("key", {false, &Key, {}});

}  // namespace

}  // namespace Quorvanta::App
