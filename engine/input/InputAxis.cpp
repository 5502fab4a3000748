/*
 * Builds the axes an input state starts with: one helper fills in a key-driven axis, the other a
 * pointer-driven one, and the list at the end combines their results.
 */
#include "engine/input/InputAxis.h"

namespace engine {
namespace {

InputAxis KeyAxis(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                  KeyCode altPositive) {
  InputAxis axis;
  axis.name = std::move(name);
  axis.negative = negative;
  axis.positive = positive;
  axis.altNegative = altNegative;
  axis.altPositive = altPositive;
  return axis;
}

InputAxis PointerAxis(std::string name, AxisSource source) {
  InputAxis axis;
  axis.name = std::move(name);
  axis.source = source;
  // Pointer axes are not smoothed, so gravity has no work here. A dead zone of 0 lets the smallest
  // movement through, and 20 pixels read as 20 x 0.1 = 2.
  axis.gravity = 0.0f;
  axis.sensitivity = 0.1f;
  axis.dead = 0.0f;
  axis.snap = false;
  return axis;
}

}  // namespace

std::vector<InputAxis> DefaultInputAxes() {
  return {
      KeyAxis("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D),
      KeyAxis("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W),
      PointerAxis("Mouse X", AxisSource::MouseX),
      PointerAxis("Mouse Y", AxisSource::MouseY),
      PointerAxis("Mouse ScrollWheel", AxisSource::ScrollWheel),
      KeyAxis("Zoom", KeyCode::Equals, KeyCode::Minus, KeyCode::KeypadPlus, KeyCode::KeypadMinus),
  };
}

}  // namespace engine
