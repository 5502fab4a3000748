// {"drag": "<object path>", "to": "<object path>"}: presses on the object's interactable
// (at a spot of its collider), drags it through the pointer device to the screen point of
// the object at "to" and lets go there, as a finger carries a part onto its target. The
// result is "finished" when the drop finished the object's step, else its state change;
// not ok when an "expect" text differs from the result, and when nothing changed, unless
// the file expects "not placed" (a miss, which sends the part back).
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "interaction/ActionObject.h"
#include "interaction/IInteractable.h"

namespace Quorvanta::App {

namespace {

// Frames after the drop in which the object may still change (a seat, a transition).
constexpr int kSettleFrames = 30;

std::string Text(const LearnerSteps::Json& step, const char* key) {
  const auto found = step.find(key);
  return found != step.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool Finished(const engine::SceneObject& object) {
  const auto* step = object.GetComponent<InteractionSystem::ActionObject>();
  return step != nullptr && step->isFinished;
}

LearnerOutcome Drag(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the drag names no object path"};
  const std::string path = argument.get<std::string>();
  engine::SceneObject* object = LearnerPointer::FindObject(path);
  if (object == nullptr) return {false, "no object at this path"};
  InteractionSystem::IInteractable* grabbed = LearnerPointer::InteractableOn(*object);
  if (grabbed == nullptr) return {false, "nothing to interact with on the object"};
  engine::SceneObject* target = LearnerPointer::FindObject(Text(step, "to"));
  if (target == nullptr) return {false, "no object at " + Text(step, "to")};
  const auto to = LearnerPointer::ScreenPointOf(target->transform()->position());
  if (!to) return {false, target->name() + " is not in view"};
  const engine::Collider* collider = object->GetComponent<engine::Collider>();
  const engine::Bounds grip = collider != nullptr
                                  ? collider->bounds()
                                  : engine::Bounds(object->transform()->position(), {});
  const std::string before = LearnerPointer::StateOf(*grabbed);
  const bool finishedBefore = Finished(*object);
  if (!LearnerPointer::DragInteractable(*grabbed, grip, *to, context))
    return {false, "the pointer is not offered " + object->name()};
  std::string after = before;
  for (int i = 0; i < kSettleFrames && !context.stopped(); ++i) {
    engine::SceneObject* again = LearnerPointer::FindObject(path);
    if (again == nullptr) return LearnerUi::Checked(step, {true, "the object went away"});
    if (Finished(*again) && !finishedBefore) return LearnerUi::Checked(step, {true, "finished"});
    if (InteractionSystem::IInteractable* now = LearnerPointer::InteractableOn(*again))
      after = LearnerPointer::StateOf(*now);
    if (after != before) break;
    context.Frames(1);
  }
  if (after == before) return {Text(step, "expect") == "not placed", "not placed"};
  return LearnerUi::Checked(step, {true, before + " -> " + after});
}

const LearnerSteps::Registrar registered("drag", {true, &Drag, {}});

}  // namespace

}  // namespace Quorvanta::App
