#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "interaction/InteractionConfiguration.h"

namespace Quorvanta::InteractionSystem {

class ActionBounds;
class LineGuide;

// How a VR hand holds a carried object.
enum class UnifiedTrackType : int32_t {
  Snap = 0,
  KeepRelativeOffset = 1,
  KeepRelativeOffsetAndRotation = 2,
  KeepRelativeRotation = 3,
  LockInPosition = 4
};
enum class UnifiedConstraintType : int32_t {
  NONE = 0,
  LockToPlane = 1,
  LockToLine = 2,
  LockToAxes = 3,
  LockToLocalAxes = 4
};
enum class TrackAxes : int32_t { None = 0, X = 1, Y = 2, Z = 3 };

// The grab settings that placement actions and tools carry: what is carried, how it is
// constrained by a VR hand and by the screen pointer, where it attaches, and the bounds of
// its placement.
class GrabbableConfiguration {
 public:
  static constexpr float TrackingSpeed = 10.0f;

  GrabbableConfiguration() = default;
  explicit GrabbableConfiguration(engine::SceneObject* trackedObject);
  GrabbableConfiguration(engine::SceneObject* grabObject, engine::Transform* grabHandle,
                         engine::Collider* collidingPlane, engine::Vector3 grabOffset,
                         ActionBounds* bounds, LineGuide* placementGuide, bool releaseOnUnuse,
                         UnifiedConstraintType constraints, UnifiedTrackType trackingType);

  UnifiedTrackType vrTrackingType = UnifiedTrackType::Snap;
  UnifiedConstraintType vrConstraints = UnifiedConstraintType::NONE;
  UnifiedConstraintType ssConstraints = UnifiedConstraintType::NONE;
  TrackAxes vrAxesConstraints = TrackAxes::None;
  TrackAxes ssAxesConstraints = TrackAxes::None;
  InteractionConfiguration::GlovePose glovePose = InteractionConfiguration::GlovePose::Idle;
  engine::Ref<engine::SceneObject> trackedObject;
  engine::Ref<engine::SceneObject> callingObject;
  std::vector<engine::Ref<engine::Collider>> colliders;
  engine::Ref<engine::Transform> platformGrabHandle;
  bool canZoom = false;
  engine::Vector3 startScale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::Transform> grabHandleParent;
  engine::Ref<engine::Collider> collidingPlane;
  engine::Vector3 grabOffset{};
  engine::Ref<ActionBounds> internalBounds;
  engine::Ref<ActionBounds> externalBounds;
  engine::Ref<LineGuide> constraintLine;
  bool releaseOnUnuse = false;
  bool toggleGrab = false;
  int32_t layerMask = 0;
  // Left and right VR attach points.
  std::array<engine::Ref<engine::Transform>, 2> vrHandles{};
  engine::Ref<engine::Transform> ssHandles;

  // The stored pair, unless the handle parent is set and the pair is incomplete: then the
  // parent's "VrControllerAttachPoint/Left" and "VrControllerAttachPoint/Right", stored.
  std::array<engine::Ref<engine::Transform>, 2> VrHandles();
  void VrHandles(std::array<engine::Ref<engine::Transform>, 2> value) {
    vrHandles = std::move(value);
  }
  // The handle parent's "MouseAttachPoint" when none is stored yet.
  engine::Ref<engine::Transform> SsHandles();
  void SsHandles(engine::Ref<engine::Transform> value) { ssHandles = std::move(value); }
};

}  // namespace Quorvanta::InteractionSystem
