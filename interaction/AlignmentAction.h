#pragma once

#include <cstdint>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "interaction/ActionObject.h"
#include "interaction/MouseFollow.h"

namespace Quorvanta::InteractionSystem {

class ActionBounds;

// A step in which the object turns with the pointer until the learner confirms its place
// in a dialog; the step finishes on "Yes", as "Correct" inside its target bounds and
// "Incorrect" outside. Its step state is recomputed every frame.
class AlignmentAction : public ActionObject {
 public:
  QV_CLONEABLE(AlignmentAction)

  enum class AxisType : int32_t { X = 0, Y = 1, Z = 2, Plane = 3 };

  AlignmentAction() = default;
  AlignmentAction(const AlignmentAction& other);

  AxisType AlignmentAxis = AxisType::X;
  engine::Ref<ActionBounds> bound;
  MouseFollowRotation::RotationType rotationType = MouseFollowRotation::RotationType::Spin;
  engine::Ref<engine::Collider> planeCollider;
  engine::Ref<MouseFollowRotation> follow;
  engine::EngineEvent<> OnClickActions;
  bool isClicked = false;
  bool inBounds = false;

  using ActionObject::Interact;
  // First: follow the pointer; second: stop and ask whether this is the place.
  void Interact() override;
  // The dialog's answer: "Yes" finishes the step, "No" starts over.
  void ConfirmAlignment(bool isConfirmed);
  // Wired from the bounds.
  void CheckBounds(bool value) { inBounds = value; }
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void AddFollower();
};

}  // namespace Quorvanta::InteractionSystem
