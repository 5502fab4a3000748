#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::VR {

// Width, height and depth (metres) of the tracked play space.
struct RoomScaleMeasurements {
  float width;
  float height;
  float depth;
  static constexpr RoomScaleMeasurements Minimum() { return {2.0f, 2.45f, 1.5f}; }
  static constexpr RoomScaleMeasurements Default() { return {2.0f, 2.45f, 2.0f}; }
  static constexpr RoomScaleMeasurements Large() { return {3.0f, 2.45f, 3.0f}; }
};

// Where the VR rig stands for one or more inspection targets.
class VrInspectorLocation : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrInspectorLocation)

  // At start each of these gets this place as its VR standing place.
  std::vector<engine::Ref<ViewHandling::InspectionTarget>> AssociatedInspectionTargets;
  std::string LocationName;
  engine::Ref<VrInspectorLocation> targetParent;
  // A comfort platform is placed under the learner after teleporting here.
  bool SpawnComfortPlatform = false;
  // Multiplier of the default room size; zero means the default size.
  engine::Vector3 comfortPlatformSize;
  // The learner's head, not the rig's origin, ends on the place.
  bool RecenterOnTeleport = false;
  float playerScale = 1.0f;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
};

}  // namespace Quorvanta::VR
