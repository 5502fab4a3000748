#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

// The process-wide input state, read the way components read input. Drivers write through
// `state()`; the frame loop calls `state().BeginFrame` at the start of each frame.
class Input {
 public:
  Input() = delete;

  static InputState& state();
  // Replaces the state with a fresh one (tests, and a new world). Registered action maps are
  // forgotten.
  static void Reset();

  static bool GetKey(KeyCode key) { return state().GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
  static std::vector<KeyCode> HeldKeys() { return state().HeldKeys(); }
  static bool anyKey() { return state().anyKey(); }
  static bool anyKeyDown() { return state().anyKeyDown(); }
  static const std::string& inputString() { return state().inputString(); }

  static Vector3 mousePosition() { return state().mousePosition(); }
  static Vector2 mousePositionDelta() { return state().mousePositionDelta(); }
  static Vector2 mouseScrollDelta() { return state().mouseScrollDelta(); }
  static bool GetMouseButton(int button) { return state().GetMouseButton(button); }
  static bool GetMouseButtonDown(int button) { return state().GetMouseButtonDown(button); }
  static bool GetMouseButtonUp(int button) { return state().GetMouseButtonUp(button); }

  static int32_t touchCount() { return state().touchCount(); }
  static Touch GetTouch(int32_t index) { return state().GetTouch(index); }
  static const std::vector<Touch>& touches() { return state().touches(); }

  static float GetAxis(std::string_view name) { return state().GetAxis(name); }
  static float GetAxisRaw(std::string_view name) { return state().GetAxisRaw(name); }

  static const XRPose& headPose() { return state().headPose(); }
  static const XRControllerState& controller(XRHand hand) { return state().controller(hand); }
  static void SendHapticImpulse(XRHand hand, float amplitude, float duration) {
    state().SendHapticImpulse(hand, amplitude, duration);
  }
};

}  // namespace engine
