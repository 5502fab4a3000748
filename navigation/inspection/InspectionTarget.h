#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IObjectGuidHolder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventHandlers.h"
#include "interaction/IInteractable.h"

namespace engine {
class Collider;
}

namespace Quorvanta::VR {
class VrInspectorLocation;
}

namespace Quorvanta::ViewHandling {

// A viewpoint of the inspection camera and a teleport location, found by LocationName:
// the point looked at, the start view and the limits of orbit, zoom and pan there.
class InspectionTarget : public engine::Behaviour,
                         public InteractionSystem::IInteractable,
                         public IObjectGuidHolder,
                         public engine::IPointerClickHandler {
 public:
  InspectionTarget();
  InspectionTarget(const InspectionTarget& other);
  QV_CLONEABLE(InspectionTarget)

  // Identity for the GUID registry, in its 36-character text form.
  std::string objectGuid;
  // The name used everywhere to find the target; an empty name becomes the scene
  // object's name when the target wakes.
  std::string LocationName;
  // The target under which this one is listed in the teleport menu.
  engine::Ref<InspectionTarget> targetParent;
  bool includeInTeleporter = true;
  // Where the VR rig stands for this target; set by the standing place at its start.
  engine::Ref<VR::VrInspectorLocation> VrLocation;
  // Choosing it moves the walker to its start point instead of inspecting.
  bool newWalkLocation = false;
  // Duration of the fly-in, seconds.
  float TransitionTime = 0.5f;
  // Camera distance of the start view.
  float StartDistance = 1.0f;
  // Pitch (x) and yaw (y) of the start view, degrees, relative to the target's forward.
  engine::Vector2 StartAngle = engine::Vector2(0.0f, 0.0f);
  // Yaw and pitch limits relative to the start view, degrees.
  bool UseHorizontalRotation = true;
  int MinHorizontalRotation = -90;
  int MaxHorizontalRotation = 90;
  bool UseVerticalRotation = true;
  int MinVerticalRotation = -45;
  int MaxVerticalRotation = 45;
  bool UseZoom = true;
  float MinDistance = 0.1f;
  float MaxDistance = 1.0f;
  // Full width and height of the pan box.
  float PanRangeX = 0.0f;
  float PanRangeY = 0.0f;
  // Limits follow the zoom and the pan.
  bool useDynamicLimits = false;
  // Zooming out far enough past MaxDistance leaves the target.
  bool ElasticExit = false;
  // Authoring display settings; no effect at run time.
  bool ShowZoomLimits = true;
  bool ShowStartDistance = true;
  bool ShowPanLimits = true;
  float ArrowSize = 0.15f;
  engine::Color32 ArrowColor{0, 255, 255, 153};
  engine::Color32 CubeColor{255, 0, 255, 153};
  engine::Color32 LimitsColor{0, 255, 0, 255};
  float CubeSize = 0.3f;

  void SetTeleporterVisibility(bool visible) { includeInTeleporter = visible; }
  // targetParent, or null when following the parents loops.
  InspectionTarget* ParentTarget() const;
  // Brings the view settings into a range that gives a finite pose: distances at least
  // 0.0001 and ordered, finite angles, ranges and times. Logged once per target.
  void SanitizeView();

  // IInteractable: a plain click that makes the target the camera's target.
  engine::Behaviour* Object() override { return this; }
  std::vector<engine::Renderer*> Highlights() const override { return {}; }
  const ArgsList& GetInteractionArgs() const override { return interactionArgs; }
  std::string DeviceSnapFilter() const override { return ""; }
  const SnapPoints* DeviceSnapPoints() const override { return &snapPoints; }
  bool Highlight(InteractionSystem::InteractionDevice*, bool) override { return false; }
  std::shared_ptr<InteractionSystem::InteractionConfiguration> GetInteractionConfiguration()
      const override {
    return config;
  }
  // True when any collider of the target's object is enabled.
  bool IsInteractable() const override;
  void BeginInteract(InteractionSystem::InteractionDevice*) override {}
  void UpdateInteract(InteractionSystem::InteractionDevice*, int32_t, float) override {}
  void EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) override;

  std::string ObjectGuid() const override { return objectGuid; }

  // A pointer click makes the target the camera's target while orbiting is allowed. A
  // click the input device has just taken (its release chose the target) is not taken
  // again: choosing the current target anew would restart its fly-in.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  ArgsList interactionArgs;
  SnapPoints snapPoints;
  std::shared_ptr<InteractionSystem::InteractionConfiguration> config;
  std::vector<engine::Ref<engine::Collider>> allColliders;
  // Notes a choice of the target in this frame; false when the same click already chose it.
  bool TakeChoice();
  // The frame in which the input device or a pointer click last chose the target.
  int32_t chosenFrame_ = -1000;
  bool warnedView_ = false;
  mutable bool warnedCycle_ = false;
};

}  // namespace Quorvanta::ViewHandling
