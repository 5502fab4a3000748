// {"click": "<object path>"}: a click at the screen point of the object's first snap
// point, through the pointer device. The result is the state change ("Closed -> Open"), or
// "finished" when the click finished the object's step without one (a tool's step done with
// the open tool); "expect" and "contains" check it.
#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "interaction/ActionObject.h"
#include "interaction/IInteractable.h"

namespace Quorvanta::App {

namespace {

bool Finished(const engine::SceneObject* object) {
  const auto* step =
      object != nullptr ? object->GetComponent<InteractionSystem::ActionObject>() : nullptr;
  return step != nullptr && step->isFinished;
}

// Frames after the click in which the target may still change its state (a transition
// that waits for its tweens).
constexpr int kSettleFrames = 30;

LearnerOutcome ClickOnce(const LearnerSteps::Json& argument, LearnerContext& context) {
  if (!argument.is_string()) return {false, "the click names no object path"};
  const LearnerPointer::Aim aim = LearnerPointer::AimAt(argument.get<std::string>());
  if (!aim.failure.empty()) return {false, aim.failure};
  const std::string before = LearnerPointer::StateOf(*aim.target);
  const bool finishedBefore = Finished(LearnerPointer::FindObject(argument.get<std::string>()));
  LearnerPointer::Click(aim.point, context);
  // The target may be gone after the click: look it up again.
  std::string after;
  for (int i = 0; i <= kSettleFrames && !context.stopped(); ++i) {
    engine::SceneObject* again = LearnerPointer::FindObject(argument.get<std::string>());
    InteractionSystem::IInteractable* now =
        again ? LearnerPointer::InteractableOn(*again) : nullptr;
    if (now == nullptr) return {true, "the object went away"};
    after = LearnerPointer::StateOf(*now);
    if (after != before || i == kSettleFrames) break;
    context.Frames(1);
  }
  if (after == before && !finishedBefore &&
      Finished(LearnerPointer::FindObject(argument.get<std::string>())))
    return {true, "finished"};
  if (after == before) return {false, before.empty() ? "nothing changed" : "stayed " + before};
  return {true, before + " -> " + after};
}

LearnerOutcome Click(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  return LearnerUi::Checked(step, ClickOnce(argument, context));
}

const LearnerSteps::Registrar registered("click", {true, &Click, {}});

}  // namespace

}  // namespace Quorvanta::App
