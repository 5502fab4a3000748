// The target camera's frame: flying the working object with the keyboard and mouse, and
// drawing the targets being edited.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugShapes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"

namespace Quorvanta::ViewHandling {

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;
const engine::Color kSelectedColor{0.5f, 0.8f, 0.0f, 1.0f};

Vector2 Mouse() {
  const Vector3 p = Input::mousePosition();
  return Vector2(p.x, p.y);
}

void Paint(engine::Transform* part, const engine::Color& color) {
  if (part == nullptr) return;
  if (auto* renderer = part->GetComponent<engine::Renderer>())
    if (engine::Material* material = renderer->material()) material->color(color);
}

}  // namespace

// The input handlers change the working object and distanceFromCenter; PlaceCamera then places the
// camera once from the result. The check at the top also covers both handlers, which use
// workingObject without testing it.
void InspectorTargetEditCamera::Update() {
  if (!active || !workingObject) return;
  const float step = Input::GetKey(KeyCode::LeftShift) ? 4.0f * speed : speed;
  const Vector2 mouse = Mouse();
  HandleKeyboard(step);
  HandleMouse(step, mouse);
  // Scroll and drag zoom add to the distance without limits, so the clamp has to come before
  // PlaceCamera. From 0.15, a scroll of 1 at normal speed gives 0.15 - 0.25 = -0.1, which becomes
  // 0 here.
  distanceFromCenter = std::clamp(distanceFromCenter, 0.0f, kMaxCameraDistance);
  PlaceCamera();
  // Stored on each open frame, button held or not, so that the next delta covers one frame of
  // movement and a new drag does not start with a jump.
  lastMousePos = mouse;
  // Follows PlaceCamera because its distance test uses the camera's new position.
  DrawInspectionTargets();
  if (Input::GetMouseButtonDown(kLeft)) SelectUnderPointer(mouse);
}

void InspectorTargetEditCamera::HandleKeyboard(float step) {
  engine::Transform* working = workingObject->transform();
  const float dt = engine::Time::deltaTime();
  // Axis moves follow the object's own right and forward directions, while E and Q below move
  // along the world's vertical however the view is pitched; with both held, E wins. Multiplying by
  // dt makes step units per second.
  working->Translate(Vector3(Input::GetAxis("Horizontal") * step * dt, 0.0f,
                             Input::GetAxis("Vertical") * step * dt),
                     engine::Space::Self);
  if (Input::GetKey(KeyCode::E)) {
    working->Translate(Vector3::up * (step * dt), engine::Space::World);
  } else if (Input::GetKey(KeyCode::Q)) {
    working->Translate(Vector3::up * (-step * dt), engine::Space::World);
  }
  const float turn = Input::GetKey(KeyCode::LeftShift) ? 90.0f : 45.0f;
  if (Input::GetKeyDown(KeyCode::Keypad4)) RotateAroundAxis(Vector3::up, turn);
  if (Input::GetKeyDown(KeyCode::Keypad6)) RotateAroundAxis(Vector3::up, -turn);
  if (Input::GetKeyDown(KeyCode::Keypad8)) RotateAroundAxis(Vector3::right, -turn);
  if (Input::GetKeyDown(KeyCode::Keypad2)) RotateAroundAxis(Vector3::right, turn);
  if (Input::GetKeyDown(KeyCode::Keypad5)) ResetCamera();
}

void InspectorTargetEditCamera::HandleMouse(float step, const Vector2& mouse) {
  engine::Transform* working = workingObject->transform();
  const Vector2 delta = mouse - lastMousePos;
  const bool alt = Input::GetKey(KeyCode::LeftAlt);
  // The object swings around the eye and turns with it, so PlaceCamera, stepping back along the
  // new direction, keeps the eye where it was and the view turns on the spot. A drag of 100 pixels
  // in x turns it 25 degrees. With Alt this button zooms instead.
  if (Input::GetMouseButton(kRight) && !alt) {
    const Vector3 eye = transform()->position();
    working->RotateAround(eye, working->right(), delta.y * -mouseRotateSpeed);
    working->RotateAround(eye, Vector3::up, delta.x * mouseRotateSpeed);
  }
  if (Input::GetMouseButton(kMiddle)) {
    // The held time is tested before this frame's is added, so panning starts after more than 0.15
    // seconds and a shorter press stays a click. The movement is negated so that the scene follows
    // the pointer: 100 pixels in x move the object by -0.1.
    if (mouseDragTime > mouseDragThreshold)
      working->Translate(Vector3(delta.x * -mouseDragSpeed, delta.y * -mouseDragSpeed, 0.0f),
                         engine::Space::Self);
    mouseDragTime += engine::Time::deltaTime();
  } else if (Input::GetMouseButtonUp(kMiddle)) {
    // A quick click centres on the surface under the pointer.
    if (mouseDragTime <= mouseDragThreshold) CenterOnScreenPoint(mouse);
    mouseDragTime = 0.0f;
  }
  distanceFromCenter += step * -mouseZoomSpeed * Input::mouseScrollDelta().y;
  // Here the object turns in place, so the camera placed behind it circles the centre. Pitch is
  // about the object's own x axis and yaw about the world's vertical, which keeps the horizon from
  // tilting.
  if (alt && Input::GetMouseButton(kLeft)) {
    working->Rotate(Vector3(delta.y * -mouseOrbitSpeed, 0.0f, 0.0f), engine::Space::Self);
    working->Rotate(Vector3::up, delta.x * mouseOrbitSpeed, engine::Space::World);
  }
  if (alt && Input::GetMouseButton(kRight))
    distanceFromCenter += delta.y * mouseRightClickZoomSpeed;
}

void InspectorTargetEditCamera::RotateAroundAxis(const Vector3& axis, float angle) {
  if (workingObject) workingObject->transform()->Rotate(axis, angle, engine::Space::World);
}

void InspectorTargetEditCamera::ResetCamera() {
  if (workingObject) workingObject->transform()->eulerAngles(Vector3());
}

void InspectorTargetEditCamera::DrawInspectionTargets() {
  const Vector3 eye = transform()->position();
  for (const auto& target : inspectionTargets) {
    if (!target) continue;
    engine::Transform* at = target->transform();
    // Near targets are passed over whole: no cone, and their pointer position and colours stay as
    // last set.
    if ((at->position() - eye).magnitude() <= arrowFadeDistance) continue;
    engine::Transform* pointer = at->Find("Pointer");
    engine::Transform* sphere = at->Find("Sphere");
    const bool selected = target.get() == currentSelection.get();
    if (pointer != nullptr) {
      pointer->localPosition(Vector3::forward * target->StartDistance);
      const Vector3 scale = pointer->localScale();
      engine::DebugShapes::DrawCone(pointer->position() - pointer->forward() * scale.z,
                                    pointer->rotation() * engine::Quaternion::Euler(90.0f, 0, 0),
                                    visualConeScale, scale.y,
                                    selected ? kSelectedColor : engine::Color::cyan);
    }
    Paint(pointer, selected ? kSelectedColor : engine::Color::white);
    Paint(sphere, selected ? kSelectedColor : engine::Color::white);
  }
}

void InspectorTargetEditCamera::SelectUnderPointer(const Vector2& mouse) {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  engine::RaycastHit hit;
  const auto ray = camera->ScreenPointToRay(Vector3(mouse.x, mouse.y, 0.0f));
  if (!engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, engine::Physics::AllLayers) ||
      hit.collider() == nullptr)
    return;
  // The ray may hit a child's collider, hence the search upwards. The list check below ignores
  // targets that are not being edited, and a click that finds none leaves the selection alone.
  auto* target = hit.collider()->GetComponentInParent<InspectionTarget>();
  if (target == nullptr) return;
  for (const auto& edited : inspectionTargets)
    if (edited.get() == target) SelectInspectionTarget(target);
}

}  // namespace Quorvanta::ViewHandling
