// {"press": "<object path>"}: a click through the pointer device at the screen point of
// the object's collider (the centre of its bounds), for a part of an interactable that
// takes presses of its own, such as a meter's dial. Not ok when the object has no enabled
// collider or the press did not reach it.
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"

namespace Quorvanta::App {

namespace {

// Frames after the press in which the part's owner acts on it.
constexpr int kSettleFrames = 3;

bool ReachedBy(const engine::Collider* part) {
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    if (device && device->pressedPart.get() == part) return true;
  }
  return false;
}

LearnerOutcome Press(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the press names no object path"};
  engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  auto* part = object->GetComponent<engine::Collider>();
  if (part == nullptr) return {false, "the object has no collider to press"};
  if (!object->activeInHierarchy() || !part->enabled())
    return {false, "the part takes no presses now"};
  const auto point = LearnerPointer::ScreenPointOf(part->bounds().center);
  if (!point) return {false, "the part is not in view"};
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    if (device) device->pressedPart = nullptr;
  }
  LearnerPointer::Click(*point, context);
  context.Frames(kSettleFrames);
  if (!ReachedBy(part)) return {false, "the press did not reach " + object->name()};
  return {true, "pressed " + object->name()};
}

const LearnerSteps::Registrar registered("press", {true, &LearnerUi::CheckedStep<&Press>, {}});

}  // namespace

}  // namespace Quorvanta::App
