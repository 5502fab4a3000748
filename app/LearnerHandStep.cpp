// {"hand": "<object path>", "to": "<object path>", "left": true}: in VR, the learner reaches
// with the right hand (the left one with "left") to the object's first snap point, pulls the
// trigger, moves the hand to the object at "to" (when given) and lets go, through the
// controller's tracked pose and trigger as a headset feeds them. A hand that holds a tool
// takes nothing else. The result is the state change ("In -> Out"), or "finished" when the
// release finished the object's step without one; not ok outside VR, when nothing changed,
// or when an "expect" text differs.
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/LearnerVrPose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "interaction/ActionObject.h"
#include "interaction/IInteractable.h"
#include "navigation/VrController.h"
#include "navigation/vr/VrRigSetup.h"

namespace Quorvanta::App {

namespace {

// Frames for the pose to reach the pivot and the device to snap to what is in reach.
constexpr int kReachFrames = 30;
// Frames the trigger is held before the hand moves, and frames of the move.
constexpr int kHoldFrames = 10;
constexpr int kMoveFrames = 10;
// Frames after the release in which the object may still change (a dialog, a seat).
constexpr int kSettleFrames = 30;

bool Finished(const engine::SceneObject* object) {
  const auto* step =
      object != nullptr ? object->GetComponent<InteractionSystem::ActionObject>() : nullptr;
  return step != nullptr && step->isFinished;
}

// Writes the controller's tracked pose so that its interaction point stands at `point`;
// `offset` is the point's distance from the pivot, which the pose moves.
void PlaceHand(const VR::VrController& hand, engine::XRHand side, const engine::Vector3& point,
               const engine::Vector3& offset) {
  LearnerVrPose::Place(hand, side, point - offset);
}

void Trigger(engine::XRHand side, float value) {
  engine::Input::state().SetControllerAxis(side, engine::XRAxis::Trigger, value);
}

engine::Vector3 SnapPointOf(InteractionSystem::IInteractable& target,
                            const engine::SceneObject& object) {
  if (const auto* points = target.DeviceSnapPoints()) {
    for (const auto& point : *points)
      if (point) return point->position();
  }
  return object.transform()->position();
}

LearnerOutcome Hand(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no object path"};
  if (!context.vr) return {false, "no hand outside VR"};
  const std::string path = argument.get<std::string>();
  engine::SceneObject* object = LearnerPointer::FindObject(path);
  if (object == nullptr) return {false, "no object at this path"};
  InteractionSystem::IInteractable* target = LearnerPointer::InteractableOn(*object);
  if (target == nullptr) return {false, "nothing to interact with on the object"};
  engine::SceneObject* end = nullptr;
  if (const auto to = step.find("to"); to != step.end()) {
    if (!to->is_string()) return {false, "\"to\" is no object path"};
    end = LearnerPointer::FindObject(to->get<std::string>());
    if (end == nullptr) return {false, "no object at " + to->get<std::string>()};
  }
  VrRigSetup* rig = VrRigSetup::Instance();
  const bool left = step.value("left", false);
  const engine::XRHand side = left ? engine::XRHand::Left : engine::XRHand::Right;
  VR::VrController* hand = nullptr;
  if (rig != nullptr) hand = left ? rig->leftController.get() : rig->rightController.get();
  if (hand == nullptr || hand->MyPivot() == nullptr || hand->InteractionPoint() == nullptr)
    return {false, left ? "no left controller" : "no right controller"};

  const engine::Vector3 rest = hand->InteractionPoint()->position();
  const engine::Vector3 offset = rest - hand->MyPivot()->position();
  const engine::Vector3 from = SnapPointOf(*target, *object);
  const std::string before = LearnerPointer::StateOf(*target);
  const bool finishedBefore = Finished(object);

  PlaceHand(*hand, side, from, offset);
  context.Frames(kReachFrames);
  Trigger(side, 1.0f);
  context.Frames(kHoldFrames);
  if (end != nullptr) {
    const engine::Vector3 goal = end->transform()->position();
    for (int i = 1; i <= kMoveFrames && !context.stopped(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(kMoveFrames);
      PlaceHand(*hand, side, from + (goal - from) * t, offset);
      context.Frames(1);
    }
    // Held at the goal for the device to snap to a drop target there.
    context.Frames(kHoldFrames);
  }
  Trigger(side, 0.0f);
  context.Frames(2);
  PlaceHand(*hand, side, rest, offset);

  std::string after = before;
  for (int i = 0; i < kSettleFrames && !context.stopped(); ++i) {
    engine::SceneObject* again = LearnerPointer::FindObject(path);
    if (again == nullptr) return LearnerUi::Checked(step, {true, "the object went away"});
    if (Finished(again) && !finishedBefore) break;
    if (InteractionSystem::IInteractable* now = LearnerPointer::InteractableOn(*again))
      after = LearnerPointer::StateOf(*now);
    if (after != before) break;
    context.Frames(1);
  }
  if (after != before) return LearnerUi::Checked(step, {true, before + " -> " + after});
  if (!finishedBefore && Finished(LearnerPointer::FindObject(path)))
    return LearnerUi::Checked(step, {true, "finished"});
  return {false, before.empty() ? "nothing changed" : "stayed " + before};
}

const LearnerSteps::Registrar registered("hand", {false, &Hand, {}});

}  // namespace

}  // namespace Quorvanta::App
