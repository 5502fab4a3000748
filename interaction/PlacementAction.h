#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "interaction/ActionObject.h"
#include "interaction/GrabbableConfiguration.h"

namespace Quorvanta::InteractionSystem {

class ActionBounds;
class LineGuide;

// A step in which the learner carries the object onto its drop target. While carried the
// device snaps only to the targets registered under this action's own filter (its
// instance id), so two placement actions never share targets. A drop on the target seats
// the object at snapPosition under its original parent and finishes the step; a miss sends
// it back in training and leaves it where it fell in challenge mode.
class PlacementAction : public ActionObject {
 public:
  QV_CLONEABLE(PlacementAction)

  PlacementAction();
  PlacementAction(const PlacementAction& other);

  engine::Ref<ActionBounds> bound;
  engine::Ref<engine::Collider> planeCollider;
  engine::EngineEvent<> OnClickActions;
  engine::Ref<LineGuide> PlacementGuide;
  engine::Vector3 snapPosition{};
  engine::Vector3 snapRotation{};
  std::string filter;
  engine::Ref<engine::SceneObject> trackedObject;
  bool isPlacing = false;
  bool complete = false;
  engine::Vector3 startPosition{};
  engine::Vector3 startRotation{};
  engine::Ref<engine::Transform> GrabHandle;
  engine::Vector3 GrabOffset{0.0f, 0.0f, 0.075f};
  bool ReleaseOnUnuse = true;
  std::shared_ptr<GrabbableConfiguration> grabbableConfiguration;
  engine::Ref<engine::Transform> originalParent;
  ArgsList placementArgs;

  // The tween that sends the object back; 0 when none has run.
  int32_t sendBackTween = 0;

  const ArgsList& GetInteractionArgs() const override { return placementArgs; }
  void BeginInteract(InteractionDevice* device) override;
  void UpdateInteract(InteractionDevice* /*device*/, int32_t /*index*/, float /*c*/) override {}
  void EndInteract(InteractionDevice* device, int32_t success) override;

  virtual void SnapToStart();
  virtual void InitPlacementAction(const std::string& eventName);
  virtual void OnPlaceActions();

  using ActionObject::Interact;
  void Interact() override;
  void OnFinish() override;
  // Seats the object and raises OnClickActions; the step does not finish.
  void Skip() override;
  void Initialize() override;
  // The drop targets of that bounds id (other than the object's own) become the step's
  // blinking hints.
  void HighlightCorrectActionBound(int32_t boundID);
  void StartPlacing();
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  bool RegistersWithoutTransitions() const override { return !isFinished; }
  bool RegistersWhenEnabled() const override { return true; }

 private:
  // Turns the pointer constraint of the grab settings into device settings.
  void ConvertLegacyConstraints();
  void BuildAxisGuide(bool localAxes);
  // A drop on the target finishes the step only when both ends of the placement exist.
  bool CanFinishByPlacing();
  void SetTargetFilter();

  bool missingTargetLogged_ = false;
  bool missingOwnBoundsLogged_ = false;
};

}  // namespace Quorvanta::InteractionSystem
