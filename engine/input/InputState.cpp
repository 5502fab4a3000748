/*
 * Collects input written at any moment and turns it into readings that hold for one frame. Setters
 * store into pending fields, the finger list or button latches; BeginFrame then publishes these in
 * a fixed order: keys, touches, the pointer a touch may drive, mouse, text, XR devices, axes and
 * finally the action maps. Each step may read what earlier ones produced, so the order matters.
 * The getters look only at published values and answer false, zero, null or a default for unknown
 * names and out-of-range numbers.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputAction.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Any value other than Right maps to slot 0, so the index always fits the two-element controller
// arrays.
size_t HandIndex(XRHand hand) {
  return hand == XRHand::Right ? 1 : 0;
}

bool ValidButton(int button) {
  return button >= 0 && button < InputState::kMouseButtonCount;
}

// The mouse button a Mouse0..Mouse2 key code stands for, or -1.
int MouseButtonOfKey(KeyCode key) {
  const auto code = static_cast<int32_t>(key);
  const auto first = static_cast<int32_t>(KeyCode::Mouse0);
  // Relies on the mouse key codes being consecutive: the code after Mouse0 gives 1. A code outside
  // the three gives -1 and is treated as an ordinary key.
  return code >= first && code < first + InputState::kMouseButtonCount ? code - first : -1;
}

}  // namespace

InputState::InputState() {
  for (const InputAxis& axis : DefaultInputAxes())
    axes_.push_back(Axis{axis});
}

InputState::~InputState() = default;

// ---- Writing ----

void InputState::SetKey(KeyCode key, bool pressed) {
  // Mouse key codes are stored in the button latches alone, so the key and button views of one
  // button cannot disagree. GetKey and its siblings redirect the same way.
  if (const int button = MouseButtonOfKey(key); button >= 0) {
    SetMouseButton(button, pressed);
    return;
  }
  if (ButtonLatch* latch = KeyLatch(key)) latch->Write(pressed);
}

void InputState::SetMousePosition(const Vector3& position) {
  // Just the last position written before a frame counts, whereas scroll and text below accumulate
  // until BeginFrame takes them.
  writtenMouse_ = position;
}

void InputState::SetMouseButton(int button, bool pressed) {
  if (ValidButton(button)) mouseButtons_[static_cast<size_t>(button)].Write(pressed);
}

void InputState::AddScroll(const Vector2& delta) {
  writtenScroll_ += delta;
}

void InputState::TypeText(std::string_view text) {
  writtenText_.append(text);
}

void InputState::SetTouch(int32_t fingerId, const Vector2& position, int32_t tapCount) {
  // A finger already marked as ending is not found here, so reusing its id after a lift adds a
  // second entry instead of reviving the first.
  if (Finger* finger = ActiveFinger(fingerId)) {
    finger->position = position;
    finger->tapCount = tapCount;
    return;
  }
  Finger finger;
  finger.id = fingerId;
  finger.position = position;
  finger.reported = position;
  finger.tapCount = tapCount;
  fingers_.push_back(finger);
}

bool InputState::EndTouch(int32_t fingerId, bool canceled) {
  Finger* finger = ActiveFinger(fingerId);
  if (finger == nullptr) return false;
  // The entry is only marked; LatchTouches removes it once the lift has been reported.
  finger->ending = true;
  finger->canceled = canceled;
  return true;
}

void InputState::SetHeadPose(const XRPose& pose) {
  writtenHead_ = pose;
}

void InputState::SetControllerConnected(XRHand hand, bool connected) {
  writtenControllers_[HandIndex(hand)].connected = connected;
}

void InputState::SetControllerPose(XRHand hand, const XRPose& pose) {
  writtenControllers_[HandIndex(hand)].pose = pose;
}

void InputState::SetControllerButton(XRHand hand, XRButton button, bool pressed) {
  const auto index = static_cast<size_t>(button);
  if (index < static_cast<size_t>(kXRButtonCount)) {
    // Buttons go straight to the latches in controllers_, which BeginFrame latches in place.
    // Connection, pose and axes wait in writtenControllers_ instead.
    controllers_[HandIndex(hand)].buttons[index].Write(pressed);
  }
}

void InputState::SetControllerAxis(XRHand hand, XRAxis axis, float value) {
  const auto index = static_cast<size_t>(axis);
  if (index < static_cast<size_t>(kXRAxisCount)) {
    writtenControllers_[HandIndex(hand)].axes[index] = value;
  }
}

void InputState::SendHapticImpulse(XRHand hand, float amplitude, float duration) {
  // Requests pile up until ClearHapticRequests. One made from an action callback carries the
  // number of the frame just begun, since BeginFrame increments it first.
  haptics_.push_back(HapticRequest{hand, amplitude, duration, frame_});
}

void InputState::RegisterActionMap(const std::shared_ptr<InputActionMap>& map) {
  if (!map) return;
  for (const auto& known : actionMaps_) {
    // A map enabled twice stays registered once, so it is updated once a frame. An expired entry
    // locks to null and never matches; RunActions drops it.
    if (known.lock() == map) return;
  }
  actionMaps_.push_back(map);
}

// ---- The frame ----

void InputState::BeginFrame(float unscaledDeltaTime) {
  ++frame_;
  for (ButtonLatch& key : keys_)
    key.Latch();

  // Touches come first, then the simulated mouse, then the button latches and pointer copy, so
  // that a finger moves and presses the pointer in the very frame it is reported.
  LatchTouches();
  SimulateMouse();
  for (ButtonLatch& button : mouseButtons_)
    button.Latch();
  const Vector3 previous = mousePosition_;
  mousePosition_ = writtenMouse_;
  mouseDelta_ = Vector2(mousePosition_ - previous);
  scroll_ = writtenScroll_;
  writtenScroll_ = Vector2::zero;
  inputString_ = std::move(writtenText_);
  // A moved-from string has an unspecified value, so it is emptied before new text is appended.
  writtenText_.clear();

  headPose_ = writtenHead_;
  for (size_t h = 0; h < controllers_.size(); ++h) {
    XRControllerState& state = controllers_[h];
    // Copied field by field: assigning the whole struct would overwrite the button latches, which
    // live only in controllers_.
    state.connected = writtenControllers_[h].connected;
    state.pose = writtenControllers_[h].pose;
    state.axes = writtenControllers_[h].axes;
    for (ButtonLatch& button : state.buttons)
      button.Latch();
  }

  // Axes need the keys, mouse delta and scroll latched above. Actions run last so that their
  // callbacks see a complete frame.
  UpdateAxes(unscaledDeltaTime);
  RunActions();
}

void InputState::LatchTouches() {
  // Rebuilds the touch list from the fingers. If id 5 goes down, lifts and goes down again between
  // two frames, the first entry reads Began, then Ended, and the second reads Began in the third
  // frame.
  touches_.clear();
  std::vector<Finger> kept;
  kept.reserve(fingers_.size());
  for (Finger& finger : fingers_) {
    // A finger put down again under the id of one that is still being reported as lifted
    // waits a frame, so that one frame never lists an id twice.
    const bool idTaken = std::any_of(touches_.begin(), touches_.end(),
                                     [&](const Touch& t) { return t.fingerId == finger.id; });
    if (idTaken) {
      kept.push_back(finger);
      continue;
    }
    Touch touch;
    touch.fingerId = finger.id;
    touch.position = finger.position;
    touch.tapCount = finger.tapCount;
    bool keep = true;
    // Began takes precedence over a pending lift, so a quick tap stays in the list and reports its
    // end one frame later.
    if (!finger.beganReported) {
      touch.phase = TouchPhase::Began;
      finger.beganReported = true;
    } else {
      touch.deltaPosition = finger.position - finger.reported;
      if (finger.ending) {
        touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        keep = false;
      } else {
        touch.phase =
            touch.deltaPosition.Equals(Vector2::zero) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    // Must follow the delta computation and precede the copy into kept, which carries this
    // position and beganReported to the next frame.
    finger.reported = finger.position;
    touches_.push_back(touch);
    if (keep) kept.push_back(finger);
  }
  fingers_ = std::move(kept);
}

void InputState::SimulateMouse() {
  if (!simulateMouseWithTouches) {
    // Turning the simulation off while a finger holds the button releases it once; otherwise
    // button 0 would stay held.
    if (touchDrivesMouse_) {
      mouseButtons_[0].Write(false);
      touchDrivesMouse_ = false;
    }
    return;
  }
  if (!touchDrivesMouse_) {
    // The first finger that goes down while no finger drives the pointer takes it.
    const auto began = std::find_if(touches_.begin(), touches_.end(),
                                    [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // A finger already down is never adopted later: only a touch in its Began frame can take the
    // pointer.
    if (began == touches_.end()) return;
    touchDrivesMouse_ = true;
    mouseFinger_ = began->fingerId;
  }
  const auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == mouseFinger_; });
  if (touch == touches_.end()) {
    mouseButtons_[0].Write(false);
    touchDrivesMouse_ = false;
    return;
  }
  // Overwrites any position a driver wrote since the last frame; BeginFrame copies it to the
  // reading right after this call.
  writtenMouse_ = Vector3(touch->position);
  if (touch->phase == TouchPhase::Began) {
    // A finger put down and lifted between two frames still clicks.
    mouseButtons_[0].Write(true);
  }
  if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
    // The position was still updated above, so the release happens where the finger lifted. The
    // pointer is then free for a finger that begins in a later frame.
    mouseButtons_[0].Write(false);
    touchDrivesMouse_ = false;
  } else {
    mouseButtons_[0].Write(true);
  }
}

float InputState::RawAxis(const InputAxis& axis) const {
  float value = 0.0f;
  switch (axis.source) {
    case AxisSource::Keys: {
      const bool positive = GetKey(axis.positive) || GetKey(axis.altPositive);
      const bool negative = GetKey(axis.negative) || GetKey(axis.altNegative);
      // Opposite keys held together cancel out, 1 - 1 = 0, and the smoothed value then falls back
      // by gravity as if none were held.
      value = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
      break;
    }
    case AxisSource::MouseX:
      value = mouseDelta_.x * axis.sensitivity;
      break;
    case AxisSource::MouseY:
      value = mouseDelta_.y * axis.sensitivity;
      break;
    case AxisSource::ScrollWheel:
      value = scroll_.y * axis.sensitivity;
      break;
  }
  return axis.invert ? -value : value;
}

void InputState::UpdateAxes(float dt) {
  // A negative duration counts as zero, so smoothed values cannot run away from their target.
  dt = std::max(dt, 0.0f);
  for (Axis& axis : axes_) {
    axis.raw = RawAxis(axis.config);
    if (axis.config.source != AxisSource::Keys) {
      axis.value = axis.raw;
      continue;
    }
    if (axis.raw != 0.0f) {
      // A negative product means the value and the keys point opposite ways. With value 0.6, raw
      // -1, sensitivity 3 and dt 0.1, the value snaps to 0 and then moves to -0.3; without snap it
      // would reach 0.3.
      if (axis.config.snap && axis.value * axis.raw < 0.0f) axis.value = 0.0f;
      axis.value = Mathf::MoveTowards(axis.value, axis.raw, axis.config.sensitivity * dt);
    } else {
      axis.value = Mathf::MoveTowards(axis.value, 0.0f, axis.config.gravity * dt);
    }
  }
}

void InputState::RunActions() {
  // Maps enabled or disabled by a callback count from the next frame.
  std::vector<std::shared_ptr<InputActionMap>> maps;
  maps.reserve(actionMaps_.size());
  // Drops expired maps and takes strong references to the rest. Callbacks may then register maps,
  // which can reallocate actionMaps_, or release the last outside reference to one, without
  // disturbing the loop below.
  std::erase_if(actionMaps_, [&](const std::weak_ptr<InputActionMap>& weak) {
    auto map = weak.lock();
    if (!map) return true;
    maps.push_back(std::move(map));
    return false;
  });
  for (const auto& map : maps)
    map->Update(*this);
}

// ---- Reading ----

ButtonLatch* InputState::KeyLatch(KeyCode key) {
  const auto code = static_cast<int32_t>(key);
  // Codes of zero or less and codes past the table have no latch: writes to them are ignored and
  // reads give false.
  if (code <= 0 || code >= kKeyCodeLimit) return nullptr;
  return &keys_[static_cast<size_t>(code)];
}

const ButtonLatch* InputState::KeyLatch(KeyCode key) const {
  // Shares the bounds check of the non-const overload; the result is const again, so callers
  // cannot write through it.
  return const_cast<InputState*>(this)->KeyLatch(key);
}

bool InputState::GetKey(KeyCode key) const {
  if (const int button = MouseButtonOfKey(key); button >= 0) return GetMouseButton(button);
  const ButtonLatch* latch = KeyLatch(key);
  return latch != nullptr && latch->held;
}

bool InputState::GetKeyDown(KeyCode key) const {
  if (const int button = MouseButtonOfKey(key); button >= 0) return GetMouseButtonDown(button);
  const ButtonLatch* latch = KeyLatch(key);
  return latch != nullptr && latch->down;
}

bool InputState::GetKeyUp(KeyCode key) const {
  if (const int button = MouseButtonOfKey(key); button >= 0) return GetMouseButtonUp(button);
  const ButtonLatch* latch = KeyLatch(key);
  return latch != nullptr && latch->up;
}

std::vector<KeyCode> InputState::HeldKeys() const {
  std::vector<KeyCode> held;
  for (KeyCode key : AllKeyCodes()) {
    if (GetKey(key)) held.push_back(key);
  }
  return held;
}

bool InputState::anyKey() const {
  // Both arrays are searched because mouse buttons are never recorded in keys_.
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonLatch& k) { return k.held; }) ||
         std::any_of(mouseButtons_.begin(), mouseButtons_.end(),
                     [](const ButtonLatch& b) { return b.held; });
}

bool InputState::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonLatch& k) { return k.down; }) ||
         std::any_of(mouseButtons_.begin(), mouseButtons_.end(),
                     [](const ButtonLatch& b) { return b.down; });
}

bool InputState::GetMouseButton(int button) const {
  return ValidButton(button) && mouseButtons_[static_cast<size_t>(button)].held;
}

bool InputState::GetMouseButtonDown(int button) const {
  return ValidButton(button) && mouseButtons_[static_cast<size_t>(button)].down;
}

bool InputState::GetMouseButtonUp(int button) const {
  return ValidButton(button) && mouseButtons_[static_cast<size_t>(button)].up;
}

Touch InputState::GetTouch(int32_t index) const {
  // The default touch has finger id 0 and phase Began, so it looks like a real one; compare the
  // index with touchCount() to tell them apart.
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<size_t>(index)];
}

InputState::Finger* InputState::ActiveFinger(int32_t id) {
  // At most one entry per id is not ending, because SetTouch adds one only when this finds none.
  // The pointer goes stale once fingers_ changes.
  for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it) {
    if (it->id == id && !it->ending) return &*it;
  }
  return nullptr;
}

const InputState::Axis* InputState::Find(std::string_view name) const {
  for (const Axis& axis : axes_) {
    if (axis.config.name == name) return &axis;
  }
  return nullptr;
}

float InputState::GetAxis(std::string_view name) const {
  const Axis* axis = Find(name);
  if (axis == nullptr) return 0.0f;
  // The dead zone affects only the reading: the stored value keeps moving beneath it. With dead
  // 0.001, a value of 0.0005 reads 0.
  return std::fabs(axis->value) < axis->config.dead ? 0.0f : axis->value;
}

float InputState::GetAxisRaw(std::string_view name) const {
  const Axis* axis = Find(name);
  // Skips both smoothing and the dead zone, so a held key reads its full 1 or -1 at once.
  return axis != nullptr ? axis->raw : 0.0f;
}

bool InputState::HasAxis(std::string_view name) const {
  return Find(name) != nullptr;
}

void InputState::SetAxis(const InputAxis& config) {
  for (Axis& axis : axes_) {
    if (axis.config.name == config.name) {
      // Raw and smoothed values both restart at 0 and stay there until the next BeginFrame.
      // Replacing in place keeps names unique, which Find relies on.
      axis = Axis{config};
      return;
    }
  }
  // Growing the vector can move its elements, so pointers obtained earlier from FindAxis may no
  // longer be valid.
  axes_.push_back(Axis{config});
}

const InputAxis* InputState::FindAxis(std::string_view name) const {
  const Axis* axis = Find(name);
  return axis != nullptr ? &axis->config : nullptr;
}

const XRControllerState& InputState::controller(XRHand hand) const {
  return controllers_[HandIndex(hand)];
}

}  // namespace engine
