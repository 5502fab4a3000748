#pragma once

#include "interaction/MouseDevice.h"

namespace Quorvanta::InteractionSystem {

// The touch-screen device: a mouse device without hover (a touch snaps and presses in the
// same frame), whose lifted finger leaves no pointer resting on an object, with a larger
// drag tolerance.
class TouchDevice : public MouseDevice {
 public:
  static constexpr float dragThreshold = 30.0f;

  // A touched object's fill shows almost at once.
  explicit TouchDevice(engine::Camera* camera);

  // The current touch began on or passed over screen UI.
  bool clickingUI = false;

  void Update() override;
};

}  // namespace Quorvanta::InteractionSystem
