#pragma once

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

// What drives a named axis.
enum class AxisSource : int32_t {
  Keys = 0,         // a negative and a positive key (each with an alternative)
  MouseX = 1,       // the pointer's horizontal movement this frame, in pixels
  MouseY = 2,       // the pointer's vertical movement this frame, in pixels
  ScrollWheel = 3,  // the vertical scroll this frame
};

// A named input axis. A key axis reads -1, 0 or 1 raw; its smoothed value moves towards the
// raw one by `sensitivity` per second, falls back to 0 by `gravity` per second when no key is
// held, jumps to 0 first when the direction reverses (`snap`), and reads 0 inside `dead`.
// A pointer axis reads the movement times `sensitivity`, raw and smoothed alike.
struct InputAxis {
  std::string name;
  AxisSource source = AxisSource::Keys;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  float gravity = 3.0f;
  float sensitivity = 3.0f;
  float dead = 0.001f;
  bool snap = true;
  bool invert = false;
};

// The axes every input state starts with: "Horizontal" (left arrow or A / right arrow or D),
// "Vertical" (down arrow or S / up arrow or W), "Mouse X", "Mouse Y" (pointer movement
// x 0.1), "Mouse ScrollWheel" (scroll x 0.1) and "Zoom" (positive, away from the target:
// Minus or keypad minus; negative: Equals or keypad plus).
std::vector<InputAxis> DefaultInputAxes();

}  // namespace engine
