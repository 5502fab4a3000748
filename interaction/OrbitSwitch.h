#pragma once

namespace Quorvanta::InteractionSystem {

// Allows or stops the learner's orbit of the inspection camera while an object is carried.
// CALL SITE: InspectionController::ToggleAllowOrbiter(allow) goes here once the inspection
// camera has its orbit switch; until then there is nothing to switch.
inline void AllowInspectionOrbit(bool allow) {
  (void)allow;
}

}  // namespace Quorvanta::InteractionSystem
