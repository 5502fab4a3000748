// {"screen_click": "<object path>"}: presses and releases the primary button at the screen
// point of the object's collider through the event system, as a click on the scene reaches
// the components that take pointer events (the camera's physics raycaster finds them). The
// result names the object the pointer's ray meets first there; not ok when no object is at
// the path, it has no collider in view, and when an "expect" text differs.
//
// {"active": "<object path>", "expect": "shown"}: reads whether the object is active in the
// scene ("shown") or not ("hidden"); not ok when no object is at the path, and when an
// "expect" text differs.
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace Quorvanta::App {

namespace {

// How far the check of what the press meets reaches.
constexpr float kReach = 100.0f;

std::string FirstHit(const engine::Vector3& point) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return "no camera";
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(point), hit, kReach) ||
      hit.collider() == nullptr)
    return "nothing";
  return hit.collider()->sceneObject()->name();
}

LearnerOutcome ScreenClick(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                           LearnerContext& context) {
  if (!argument.is_string()) return {false, "the screen click names no object path"};
  engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const engine::Collider* collider = object->GetComponent<engine::Collider>();
  if (collider == nullptr) return {false, object->name() + " has no collider"};
  const auto point = LearnerPointer::ScreenPointOf(collider->bounds().center);
  if (!point) return {false, object->name() + " is not in view"};
  const std::string met = FirstHit(*point);
  LearnerScreen::PressAt(*point, context);
  return LearnerUi::Checked(step, {true, "pressed " + met});
}

LearnerOutcome Active(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext&) {
  if (!argument.is_string()) return {false, "the active step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  return LearnerUi::Checked(step, object->activeInHierarchy() ? "shown" : "hidden");
}

const LearnerSteps::Registrar screenClick("screen_click", {true, &ScreenClick, {}});
const LearnerSteps::Registrar active("active", {false, &Active, {}});

}  // namespace

}  // namespace Quorvanta::App
