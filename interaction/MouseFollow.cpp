/*
 * Casts a ray from the main camera through the mouse onto a given collider and moves or turns the
 * object by where it lands. MouseFollow does this in Update and writes back the coordinates its
 * axis setting selects. MouseFollowRotation works in FixedUpdate and changes the local rotation:
 * in Pivot mode from screen positions alone, otherwise from the hit point. Without a main camera,
 * or when a needed ray misses, the object keeps its pose.
 */
#include "interaction/MouseFollow.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace Quorvanta {

namespace {
constexpr float kRayDistance = 100.0f;
constexpr float kDegrees = 57.29577951308232f;
}  // namespace

bool MouseFollow::CreateRay(engine::Ray& ray) const {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return false;
  ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  return true;
}

void MouseFollow::RemapRefs(const engine::RefRemap& remap) {
  remap(planeCollider);
}

void MouseFollow::Update() {
  actionLayer = engine::Layers::NameToLayer("Action Object");
  engine::Ray ray;
  engine::RaycastHit hit;
  // The tests run left to right, so the collider is used only once a ray exists and the reference
  // is set.
  if (!CreateRay(ray) || !planeCollider || !planeCollider->Raycast(ray, hit, kRayDistance)) return;
  engine::Vector3 position = transform()->position();
  switch (Axis) {
    case AxisType::X:
      position.x = hit.point.x;
      break;
    // This case moves two coordinates, y and z, and leaves x as it was.
    case AxisType::Y:
      position.y = hit.point.y;
      position.z = hit.point.z;
      break;
    case AxisType::Z:
      position.z = hit.point.z;
      break;
    case AxisType::Plane:
      position = engine::Vector3(hit.point.x, hit.point.y + yOffset, hit.point.z + zOffset);
      break;
  }
  transform()->position(position);
}

float MouseFollowRotation::AngleBetweenPoints(const engine::Vector2& a, const engine::Vector2& b) {
  return std::atan2(a.y - b.y, a.x - b.x) * kDegrees;
}

void MouseFollowRotation::RemapRefs(const engine::RefRemap& remap) {
  remap(planeCollider);
  remap(myCamera);
}

void MouseFollowRotation::OnEnable() {
  myCamera = engine::Camera::main();
}

void MouseFollowRotation::FixedUpdate() {
  actionLayer = engine::Layers::NameToLayer("Action Object");
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  if (Rotation == RotationType::Pivot) {
    const engine::Vector3 s = camera->WorldToScreenPoint(transform()->position());
    const float a =
        AngleBetweenPoints(engine::Vector2(mouse.x, mouse.y), engine::Vector2(s.x, s.y));
    // With the mouse level with the object and to its right on screen, a is 0 and z ends at 90.
    // With the mouse straight above, a is 90, the inverse turns by -90 and the added 90 brings z
    // back to no turn.
    transform()->localRotation(
        engine::Quaternion::Inverse(engine::Quaternion::AngleAxis(a, engine::Vector3::forward)));
    engine::Vector3 euler = transform()->localEulerAngles();
    euler.z += 90.0f;
    transform()->localEulerAngles(euler);
    return;
  }
  engine::RaycastHit hit;
  if (!planeCollider || !planeCollider->Raycast(camera->ScreenPointToRay(mouse), hit, kRayDistance))
    return;
  const engine::Quaternion q = engine::Quaternion::Inverse(engine::Quaternion::LookRotation(
      transform()->position() - hit.point, engine::Vector3(0.0f, 0.0f, 1.0f)));
  // Only z is taken from the look rotation; x and y are written back unchanged.
  const engine::Vector3 current = transform()->localEulerAngles();
  transform()->localEulerAngles(engine::Vector3(current.x, current.y, q.eulerAngles().z));
}

}  // namespace Quorvanta
