#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/input/ButtonLatch.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class XRHand : int32_t {
  Left = 0,
  Right = 1,
};

enum class XRButton : int32_t {
  Primary = 0,
  Secondary = 1,
  Trigger = 2,
  Grip = 3,
  Menu = 4,
  Primary2DAxisClick = 5,
  // The thumb rests on the pad (or stick) without pressing it.
  Primary2DAxisTouch = 6,
};
inline constexpr int kXRButtonCount = 7;

// One-dimensional controls of a controller. The trigger and grip values are independent of
// the Trigger and Grip buttons: a driver writes each.
enum class XRAxis : int32_t {
  Trigger = 0,
  Grip = 1,
  Primary2DAxisX = 2,
  Primary2DAxisY = 3,
};
inline constexpr int kXRAxisCount = 4;

// A tracked pose in the tracking space: position in metres, rotation.
struct XRPose {
  Vector3 position;
  Quaternion rotation = Quaternion::identity;
  bool tracked = false;
};

// A controller as read in one frame.
struct XRControllerState {
  bool connected = false;
  XRPose pose;
  std::array<ButtonLatch, kXRButtonCount> buttons{};
  std::array<float, kXRAxisCount> axes{};

  bool GetButton(XRButton b) const { return buttons[Index(b)].held; }
  bool GetButtonDown(XRButton b) const { return buttons[Index(b)].down; }
  bool GetButtonUp(XRButton b) const { return buttons[Index(b)].up; }
  float GetAxis(XRAxis a) const { return axes[static_cast<std::size_t>(a)]; }
  float trigger() const { return GetAxis(XRAxis::Trigger); }
  float grip() const { return GetAxis(XRAxis::Grip); }
  Vector2 primary2DAxis() const {
    return {GetAxis(XRAxis::Primary2DAxisX), GetAxis(XRAxis::Primary2DAxisY)};
  }

 private:
  static std::size_t Index(XRButton b) { return static_cast<std::size_t>(b); }
};

// A haptic pulse asked of a controller; recorded for tests and drivers to read.
struct HapticRequest {
  XRHand hand = XRHand::Left;
  float amplitude = 0.0f;  // 0..1 as asked
  float duration = 0.0f;   // seconds
  int64_t frame = 0;       // the input frame in which it was asked
};

}  // namespace engine
