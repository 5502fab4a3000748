#pragma once

namespace Quorvanta::InteractionSystem {

// An input device (pointer, touch, tracked controller) that turns one pointer into
// snapping and interactions. Only the part the interaction manager drives lives here so
// far; the state machine comes with the devices.
class InteractionDevice {
 public:
  virtual ~InteractionDevice() = default;

  // Sets the device up again (after a scene load or a scenario exit).
  virtual void Setup() {}
  // Runs the device for one frame.
  virtual void Update() {}
  // Tracked controllers only: puts the hand back to its rest pose.
  virtual void ResetHand() {}
  // True for a tracked VR controller, whose hand ClearInteractions resets as well.
  virtual bool isVRController() const { return false; }
};

}  // namespace Quorvanta::InteractionSystem
