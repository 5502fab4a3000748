// {"screen_click": "<object path>"}: presses and releases the primary button at the screen
// point of the object's collider through the event system, as a click on the scene reaches
// the components that take pointer events (the camera's physics raycaster finds them). The
// result names the object the pointer's ray meets first there; not ok when no object is at
// the path, it has no collider in view, and when an "expect" text differs.
//
// {"screen_drag": [x, y, z], "to": [x, y, z]}: presses at the screen point of the first world
// point, drags to that of the second over a few frames and lets go there, through the event
// system (press, drag steps and release go to the object pressed). The result names the
// object the pointer's ray meets first at the press, as for the click.
//
// {"active": "<object path>", "expect": "shown"}: reads whether the object is active in the
// scene ("shown") or not ("hidden"), and for a blinking sprite whether it is drawn now
// (", sprite on" or ", sprite off"); not ok when no object is at the path,
// and when an "expect" text differs.
#include <optional>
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
#include "engine/render/SpriteRenderer.h"
#include "ui/controls/SmallControls.h"

namespace Quorvanta::App {

namespace {

// The nearest collider on the pointer's ray at `point`, found as the camera's physics
// raycaster finds what a press goes to (trigger volumes included).
std::string FirstHit(const engine::Vector3& point) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return "no camera";
  const float length = camera->farClipPlane - camera->nearClipPlane;
  const engine::Collider* nearest = nullptr;
  float distance = length;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(camera->ScreenPointToRay(point), length, camera->cullingMask)) {
    if (hit.collider() == nullptr || hit.distance > distance) continue;
    nearest = hit.collider();
    distance = hit.distance;
  }
  return nearest != nullptr ? nearest->sceneObject()->name() : "nothing";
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

std::optional<engine::Vector3> WorldPoint(const LearnerSteps::Json& value) {
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  for (const auto& part : value)
    if (!part.is_number()) return std::nullopt;
  return engine::Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

LearnerOutcome ScreenDrag(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                          LearnerContext& context) {
  const auto from = WorldPoint(argument);
  const auto found = step.find("to");
  const auto to = found != step.end() ? WorldPoint(*found) : std::nullopt;
  if (!from || !to) return {false, "the screen drag takes two world points [x, y, z]"};
  const auto start = LearnerPointer::ScreenPointOf(*from);
  const auto end = LearnerPointer::ScreenPointOf(*to);
  if (!start || !end) return {false, "a point of the drag is not in view"};
  const std::string met = FirstHit(*start);
  LearnerScreen::DragAt(*start, *end, context);
  return LearnerUi::Checked(step, {true, "pressed " + met});
}

LearnerOutcome Active(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext&) {
  if (!argument.is_string()) return {false, "the active step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  std::string state = object->activeInHierarchy() ? "shown" : "hidden";
  if (object->GetComponent<UI::Blinker>() != nullptr) {
    if (const auto* sprite = object->GetComponent<engine::SpriteRenderer>())
      state += sprite->enabled() ? ", sprite on" : ", sprite off";
  }
  return LearnerUi::Checked(step, state);
}

const LearnerSteps::Registrar screenClick("screen_click", {true, &ScreenClick, {}});
const LearnerSteps::Registrar screenDrag("screen_drag", {true, &ScreenDrag, {}});
const LearnerSteps::Registrar active("active", {false, &Active, {}});

}  // namespace

}  // namespace Quorvanta::App
