#pragma once

namespace engine {

// Turns the presses and releases a driver writes between two frames into the readings of one
// frame: held, went down this frame, went up this frame. A press and a release written
// between the same two frames read as down and up in one frame, with the button not held.
struct ButtonLatch {
  bool level = false;  // the last state written
  bool wentDown = false;
  bool wentUp = false;
  // This frame's readings.
  bool held = false;
  bool down = false;
  bool up = false;

  void Write(bool pressed) {
    if (pressed == level) return;
    level = pressed;
    if (pressed) {
      wentDown = true;
    } else {
      wentUp = true;
    }
  }

  void Latch() {
    held = level;
    down = wentDown;
    up = wentUp;
    wentDown = false;
    wentUp = false;
  }
};

}  // namespace engine
