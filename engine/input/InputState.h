#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ButtonLatch.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/XRDevice.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputActionMap;

// The input state of one frame. Drivers (the bot, the recorders, tests, a window) write into
// it at any time; `BeginFrame`, run at the start of every frame, turns what was written since
// the previous frame into this frame's readings, which stay fixed for the whole frame.
// Readers see a write only from the next frame on.
//
// Mouse buttons 0 (primary), 1 (secondary) and 2 (middle); other button numbers read false.
// Pointer positions are screen pixels with the origin at the bottom left.
class InputState {
 public:
  static constexpr int kMouseButtonCount = 3;

  InputState();
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // Makes the writes since the previous frame this frame's readings; `unscaledDeltaTime` is
  // the frame's real duration, which the smoothed axes advance by. Then runs the enabled
  // input actions (their callbacks run inside this call).
  void BeginFrame(float unscaledDeltaTime);
  // Number of frames begun.
  int64_t frame() const { return frame_; }

  // ---- Writing (drivers) ----
  void SetKey(KeyCode key, bool pressed);
  void PressKey(KeyCode key) { SetKey(key, true); }
  void ReleaseKey(KeyCode key) { SetKey(key, false); }
  void SetMousePosition(const Vector3& position);
  void SetMouseButton(int button, bool pressed);
  void AddScroll(const Vector2& delta);
  // Appends typed text (UTF-8).
  void TypeText(std::string_view text);
  // Puts a finger down at `position`, or moves a finger that is down.
  void SetTouch(int32_t fingerId, const Vector2& position, int32_t tapCount = 1);
  // Lifts a finger (or cancels its touch); false when the finger is not down.
  bool EndTouch(int32_t fingerId, bool canceled = false);

  void SetHeadPose(const XRPose& pose);
  void SetControllerConnected(XRHand hand, bool connected);
  void SetControllerPose(XRHand hand, const XRPose& pose);
  void SetControllerButton(XRHand hand, XRButton button, bool pressed);
  void SetControllerAxis(XRHand hand, XRAxis axis, float value);

  // ---- Reading (this frame) ----
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // Every held code, ascending. Mouse0..Mouse2 count as keys held with their buttons.
  std::vector<KeyCode> HeldKeys() const;
  // A key or mouse button is held / went down this frame.
  bool anyKey() const;
  bool anyKeyDown() const;
  // Text typed since the previous frame.
  const std::string& inputString() const { return inputString_; }

  Vector3 mousePosition() const { return mousePosition_; }
  Vector2 mousePositionDelta() const { return mouseDelta_; }
  Vector2 mouseScrollDelta() const { return scroll_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // Fingers in the order they went down. A finger lifted reads Ended (or Canceled) for one
  // frame; one put down and lifted between two frames reads Began, then Ended.
  const std::vector<Touch>& touches() const { return touches_; }
  int32_t touchCount() const { return static_cast<int32_t>(touches_.size()); }
  // The touch at `index`, or a default touch for an index out of range.
  Touch GetTouch(int32_t index) const;
  // When set (the default), the first finger down also moves the pointer and holds mouse
  // button 0, so that pointer input works on touch screens.
  bool simulateMouseWithTouches = true;

  // Named axes. Unknown names read 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool HasAxis(std::string_view name) const;
  // Adds an axis, or replaces the one of the same name (its smoothed value restarts at 0).
  void SetAxis(const InputAxis& axis);
  const InputAxis* FindAxis(std::string_view name) const;

  const XRPose& headPose() const { return headPose_; }
  const XRControllerState& controller(XRHand hand) const;

  // Haptics: requests are recorded, in the order asked.
  void SendHapticImpulse(XRHand hand, float amplitude, float duration);
  const std::vector<HapticRequest>& hapticRequests() const { return haptics_; }
  void ClearHapticRequests() { haptics_.clear(); }

  // Action maps that are enabled register here; the state holds them weakly.
  void RegisterActionMap(const std::shared_ptr<InputActionMap>& map);

 private:
  struct Finger {
    int32_t id = 0;
    Vector2 position;
    Vector2 reported;  // position read in the previous frame
    int32_t tapCount = 1;
    bool beganReported = false;
    bool ending = false;
    bool canceled = false;
  };
  struct Axis {
    InputAxis config;
    float value = 0.0f;  // smoothed
    float raw = 0.0f;
  };

  ButtonLatch* KeyLatch(KeyCode key);
  const ButtonLatch* KeyLatch(KeyCode key) const;
  const Axis* Find(std::string_view name) const;
  Finger* ActiveFinger(int32_t id);
  void LatchTouches();
  void SimulateMouse();
  float RawAxis(const InputAxis& axis) const;
  void UpdateAxes(float dt);
  void RunActions();

  int64_t frame_ = 0;
  std::array<ButtonLatch, kKeyCodeLimit> keys_{};
  std::array<ButtonLatch, kMouseButtonCount> mouseButtons_{};
  Vector3 writtenMouse_;
  Vector3 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 writtenScroll_;
  Vector2 scroll_;
  std::string writtenText_;
  std::string inputString_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool touchDrivesMouse_ = false;
  int32_t mouseFinger_ = 0;
  std::vector<Axis> axes_;
  XRPose writtenHead_;
  XRPose headPose_;
  std::array<XRControllerState, 2> writtenControllers_{};
  std::array<XRControllerState, 2> controllers_{};
  std::vector<HapticRequest> haptics_;
  std::vector<std::weak_ptr<InputActionMap>> actionMaps_;
};

}  // namespace engine
