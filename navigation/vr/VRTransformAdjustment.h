#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::VR {

// Puts its object at a fixed local pose (a controller part that sits differently in VR).
class VRTransformAdjustment : public engine::Behaviour {
 public:
  QV_CLONEABLE(VRTransformAdjustment)

  engine::Vector3 positionOffset;
  engine::Vector3 angleOffset;

  void Apply();
};

// The tracked controller's model, as the input runtime reports it (numbered as stored).
enum class ControllerModel : int32_t {
  None = 0,
  StandardRuntimeA = 1,
  StandardRuntimeB = 2,
  NativeRuntime = 3
};

// The local pose of a hand pivot for one controller model.
struct HandPivotEntry {
  ControllerModel model = ControllerModel::None;
  engine::Vector3 localPosition;
  engine::Vector3 localEulerAngles;

  void Apply(engine::Transform& target) const;
};

// Sets its object's local pose from the first entry for the controller model in use.
class HandPivotAdjuster : public engine::Behaviour {
 public:
  QV_CLONEABLE(HandPivotAdjuster)

  std::vector<HandPivotEntry> pivotEntries;

  // No entry for the model: no change.
  void Setup(ControllerModel model);
};

}  // namespace Quorvanta::VR
