/*
 * Finds the object by path, lets the caller's `read` pick the vector and its `whole` turn each
 * component into text, then passes the joined string to the shared check.
 */
#include "app/LearnerTransformRead.h"

#include "app/LearnerPointer.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quorvanta::App {

LearnerOutcome LearnerTransformRead::Run(const LearnerSteps::Json& argument,
                                         const LearnerSteps::Json& step, const std::string& kind,
                                         Read read, Whole whole) {
  if (!argument.is_string()) return {false, "the " + kind + " step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const engine::Vector3 value = read(*object->transform());
  // The check compares text, so components given as "1", "0" and "-2" match only an "expect" of
  // exactly "1 0 -2".
  return LearnerUi::Checked(step, whole(value.x) + " " + whole(value.y) + " " + whole(value.z));
}

}  // namespace Quorvanta::App
