#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace Quorvanta {

// Moves its object along one axis or over a plane under the platform mouse (automated
// players, which write the shared pointer state, do not move it).
class MouseFollow : public engine::Behaviour {
 public:
  QV_CLONEABLE(MouseFollow)

  enum class AxisType : int32_t { X = 0, Y = 1, Z = 2, Plane = 3 };

  int32_t actionLayer = 0;
  int32_t actionMask = 0;
  engine::Ref<engine::Collider> planeCollider;
  float yOffset = 0.0f;
  float zOffset = 0.0f;
  AxisType Axis = AxisType::Plane;

  // The main camera's ray through the mouse; false without a main camera.
  virtual bool CreateRay(engine::Ray& ray) const;
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Update() override;
};

// Turns its object about its forward axis to face the mouse.
class MouseFollowRotation : public engine::Behaviour {
 public:
  QV_CLONEABLE(MouseFollowRotation)

  enum class RotationType : int32_t { Spin = 0, Pivot = 1 };

  engine::Ref<engine::Collider> planeCollider;
  engine::Vector3 direction;
  float speed = 0.5f;
  engine::Ref<engine::Camera> myCamera;
  RotationType Rotation = RotationType::Spin;
  int32_t actionLayer = 0;

  // atan2(a.y - b.y, a.x - b.x) in degrees.
  static float AngleBetweenPoints(const engine::Vector2& a, const engine::Vector2& b);
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
};

}  // namespace Quorvanta
