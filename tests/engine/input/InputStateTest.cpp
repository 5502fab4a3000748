/*
 * Exercises InputState directly: a test writes device input, calls BeginFrame to latch it, and
 * reads what that frame shows. Writes wait for the next BeginFrame, and several writes between two
 * frames still leave their mark as down and up flags, summed scroll or touch phases. Buttons of
 * different devices share one table of expected frames, while pointer, touches, axes and XR have
 * tests of their own. Haptic requests go the other way and can be read as soon as they are sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

// The smoothed axis values below depend on this step: a change of 0.05 per frame is 3 units per
// second times 1/60 s.
constexpr float kFrame = 1.0f / 60.0f;

// ---- Buttons: keys, mouse buttons and controller buttons latch alike ----

struct ButtonDevice {
  std::string name;
  // These four functions hide which setter and getters a device uses, so one table of frames can
  // drive them all. The bool is true for pressed.
  std::function<void(InputState&, bool)> write;
  std::function<bool(const InputState&)> held;
  std::function<bool(const InputState&)> down;
  std::function<bool(const InputState&)> up;
};

// Names the case in test output (instead of the parameter's raw bytes).
void PrintTo(const ButtonDevice& device, std::ostream* out) {
  *out << device.name;
}

// Each entry ties one button to its own setter and getters. MouseKeyCode writes and reads down by
// key code but reads held and up by mouse button number, which works only if Mouse2 and button 2
// share one state.
std::vector<ButtonDevice> ButtonDevices() {
  return {
      {"Key", [](InputState& s, bool p) { s.SetKey(KeyCode::Space, p); },
       [](const InputState& s) { return s.GetKey(KeyCode::Space); },
       [](const InputState& s) { return s.GetKeyDown(KeyCode::Space); },
       [](const InputState& s) { return s.GetKeyUp(KeyCode::Space); }},
      {"MouseButton", [](InputState& s, bool p) { s.SetMouseButton(1, p); },
       [](const InputState& s) { return s.GetMouseButton(1); },
       [](const InputState& s) { return s.GetMouseButtonDown(1); },
       [](const InputState& s) { return s.GetMouseButtonUp(1); }},
      {"MouseKeyCode", [](InputState& s, bool p) { s.SetKey(KeyCode::Mouse2, p); },
       [](const InputState& s) { return s.GetMouseButton(2); },
       [](const InputState& s) { return s.GetKeyDown(KeyCode::Mouse2); },
       [](const InputState& s) { return s.GetMouseButtonUp(2); }},
      {"ControllerButton",
       [](InputState& s, bool p) { s.SetControllerButton(XRHand::Right, XRButton::Trigger, p); },
       [](const InputState& s) { return s.controller(XRHand::Right).GetButton(XRButton::Trigger); },
       [](const InputState& s) {
         return s.controller(XRHand::Right).GetButtonDown(XRButton::Trigger);
       },
       [](const InputState& s) {
         return s.controller(XRHand::Right).GetButtonUp(XRButton::Trigger);
       }},
  };
}

// One row is one frame: its writes are made, BeginFrame runs, and the three flags are then
// compared. Held is the last state written, while down and up tell what happened on the way and
// can both be true.
struct ButtonFrame {
  std::vector<bool> writes;  // written, in order, before the frame begins
  bool held;
  bool down;
  bool up;
};

class ButtonLatching : public testing::TestWithParam<ButtonDevice> {};

TEST_P(ButtonLatching, DownHeldAndUpFollowTheWritesAcrossFrames) {
  // All rows run on one InputState, so each starts from what the row before it left, and moving a
  // row changes the meaning of those after it. For example, {false, true} gives no up when the
  // button was idle, but does give one when the button was held.
  const ButtonFrame frames[] = {
      {{true}, true, true, false},         // pressed
      {{}, true, false, false},            // still held
      {{true}, true, false, false},        // writing the same state again changes nothing
      {{false}, false, false, true},       // released
      {{}, false, false, false},           // idle
      {{true, false}, false, true, true},  // pressed and released between two frames
      {{}, false, false, false},           // the tap shows in one frame only
      {{false, true}, true, true, false},  // released while not held: only the press counts
      {{false, true}, true, true, true},   // released and pressed again between frames
      {{false}, false, false, true},
  };
  const ButtonDevice& device = GetParam();
  InputState state;
  int index = 0;
  for (const ButtonFrame& f : frames) {
    for (bool pressed : f.writes)
      device.write(state, pressed);
    state.BeginFrame(kFrame);
    // The checks are the same lines for every row, so the trace names the device and the row,
    // counted from 0, that failed.
    SCOPED_TRACE(testing::Message() << device.name << " frame " << index++);
    EXPECT_EQ(device.held(state), f.held);
    EXPECT_EQ(device.down(state), f.down);
    EXPECT_EQ(device.up(state), f.up);
  }
}

TEST_P(ButtonLatching, AWriteIsReadOnlyFromTheNextFrame) {
  const ButtonDevice& device = GetParam();
  InputState state;
  state.BeginFrame(kFrame);
  // Written after BeginFrame, so it stays pending: the current frame still reads unpressed, and
  // the next one shows it.
  device.write(state, true);
  EXPECT_FALSE(device.held(state));
  EXPECT_FALSE(device.down(state));
  state.BeginFrame(kFrame);
  EXPECT_TRUE(device.held(state));
}

// Runs each ButtonLatching test once per device, so a new device only needs an entry in
// ButtonDevices().
INSTANTIATE_TEST_SUITE_P(Devices, ButtonLatching, testing::ValuesIn(ButtonDevices()),
                         qv::test::CaseName{});

TEST(InputKeys, HeldKeysAreListedInAscendingCodeOrder) {
  InputState state;
  // These presses are not in code order, so a list kept in press order would fail. The mouse
  // button joins the keys as Mouse0, whose code is above LeftShift's and puts it last.
  for (KeyCode key : {KeyCode::LeftShift, KeyCode::Z, KeyCode::Keypad5, KeyCode::Space, KeyCode::A,
                      KeyCode::F4}) {
    state.PressKey(key);
  }
  state.SetMouseButton(0, true);
  state.BeginFrame(kFrame);
  const std::vector<KeyCode> expected = {KeyCode::Space,   KeyCode::A,  KeyCode::Z,
                                         KeyCode::Keypad5, KeyCode::F4, KeyCode::LeftShift,
                                         KeyCode::Mouse0};
  EXPECT_EQ(state.HeldKeys(), expected);
}

TEST(InputKeys, AnyKeyCoversKeysAndMouseButtons) {
  InputState state;
  state.BeginFrame(kFrame);
  EXPECT_FALSE(state.anyKey());
  EXPECT_FALSE(state.anyKeyDown());

  state.SetMouseButton(2, true);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.anyKey());
  EXPECT_TRUE(state.anyKeyDown());

  // Nothing is written here: the button stays held, so anyKey stays true, while anyKeyDown lasts
  // for the one frame of the press.
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.anyKey());
  EXPECT_FALSE(state.anyKeyDown());

  // A release and a press of something else land in the same frame, and the press alone is enough
  // for anyKeyDown.
  state.SetMouseButton(2, false);
  state.PressKey(KeyCode::Escape);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.anyKeyDown());
}

TEST(InputKeys, CodesOutsideTheTableAndUnknownButtonsReadFalse) {
  InputState state;
  // Writes with codes outside the table must be dropped, not moved onto a valid key. The anyKey
  // check at the end would show a stray one. Button 7 is one past Mouse6, the last key code.
  state.SetKey(static_cast<KeyCode>(-3), true);
  state.SetKey(static_cast<KeyCode>(5000), true);
  state.SetMouseButton(7, true);
  state.BeginFrame(kFrame);
  EXPECT_FALSE(state.GetKey(static_cast<KeyCode>(5000)));
  EXPECT_FALSE(state.GetMouseButton(7));
  EXPECT_FALSE(state.GetMouseButton(-1));
  EXPECT_FALSE(state.anyKey());
}

// ---- Pointer, scroll and text ----

TEST(InputPointer, PositionDeltaScrollAndTextBelongToOneFrame) {
  InputState state;
  state.SetMousePosition({100.0f, 50.0f, 0.0f});
  // Scroll and text add up until the next frame: 1 + 2 reads as 3, and the two TypeText calls join
  // into one string. The second call types a single letter that takes two bytes in UTF-8.
  state.AddScroll({0.0f, 1.0f});
  state.AddScroll({0.0f, 2.0f});
  state.TypeText("ab");
  state.TypeText("\xC3\xA9");
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.mousePosition(), Vector3(100.0f, 50.0f, 0.0f));
  // The pointer starts at the origin, so the first position appears in full as movement.
  EXPECT_EQ(state.mousePositionDelta(), Vector2(100.0f, 50.0f));
  EXPECT_EQ(state.mouseScrollDelta(), Vector2(0.0f, 3.0f));
  EXPECT_EQ(state.inputString(), "ab\xC3\xA9");

  state.SetMousePosition({130.0f, 40.0f, 0.0f});
  state.BeginFrame(kFrame);
  // Movement is measured from the previous frame's position: 130 - 100 = 30 and 40 - 50 = -10.
  // Scroll and text do not carry over.
  EXPECT_EQ(state.mousePositionDelta(), Vector2(30.0f, -10.0f));
  EXPECT_EQ(state.mouseScrollDelta(), Vector2::zero);
  EXPECT_EQ(state.inputString(), "");

  // Without a write the position stays, but the movement goes back to zero.
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.mousePosition(), Vector3(130.0f, 40.0f, 0.0f));
  EXPECT_EQ(state.mousePositionDelta(), Vector2::zero);
}

// ---- Touches ----

TEST(InputTouches, PhasesAndDeltasFollowTheFinger) {
  InputState state;
  // Simulating the mouse is on unless switched off, as the pointer tests further down rely on.
  // Here only the touch list matters.
  state.simulateMouseWithTouches = false;
  state.SetTouch(4, {10.0f, 10.0f});
  state.BeginFrame(kFrame);
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(state.GetTouch(0).fingerId, 4);
  // A new touch has no earlier position to be compared with, so its first delta is zero.
  EXPECT_EQ(state.GetTouch(0).deltaPosition, Vector2::zero);

  state.SetTouch(4, {15.0f, 12.0f});
  state.SetTouch(9, {300.0f, 300.0f});
  state.BeginFrame(kFrame);
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  // The finger went from (10, 10) to (15, 12).
  EXPECT_EQ(state.GetTouch(0).deltaPosition, Vector2(5.0f, 2.0f));
  EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Began);

  // EndTouch returns whether the finger was down, and 77 never was. A lifted touch stays in the
  // list for one more frame so that its Ended or Canceled phase can be read, and only then is it
  // removed.
  EXPECT_TRUE(state.EndTouch(4));
  EXPECT_TRUE(state.EndTouch(9, /*canceled=*/true));
  EXPECT_FALSE(state.EndTouch(77));
  state.BeginFrame(kFrame);
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Canceled);

  state.BeginFrame(kFrame);
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_EQ(state.GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST(InputTouches, AStationaryFingerAndATapBetweenFrames) {
  InputState state;
  state.simulateMouseWithTouches = false;
  state.SetTouch(1, {5.0f, 5.0f}, /*tapCount=*/2);
  // The lift arrives before any frame has read the touch, so its phases are spread out: Began in
  // this frame, Ended in the next.
  state.EndTouch(1);
  state.BeginFrame(kFrame);
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(state.GetTouch(0).tapCount, 2);
  // The same finger id goes down again before the lift has been read.
  state.SetTouch(1, {50.0f, 50.0f});
  // The new touch waits until the old one has shown Ended at its own position (5, 5), and begins a
  // frame later at (50, 50). That way a finger id is listed once per frame and neither touch loses
  // a phase.
  state.BeginFrame(kFrame);
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(state.GetTouch(0).position, Vector2(5.0f, 5.0f));
  state.BeginFrame(kFrame);
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(state.GetTouch(0).position, Vector2(50.0f, 50.0f));
  state.BeginFrame(kFrame);
  // No new position was written since Began, so the finger counts as resting.
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputTouches, TheFirstFingerDrivesThePointerAndPrimaryButton) {
  InputState state;
  // The simulation flag keeps its default here, so the touch also moves the pointer and presses
  // button 0.
  state.SetTouch(3, {200.0f, 100.0f});
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.mousePosition(), Vector3(200.0f, 100.0f, 0.0f));
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  EXPECT_TRUE(state.GetMouseButton(0));

  // A second finger does not take the pointer.
  state.SetTouch(3, {210.0f, 100.0f});
  state.SetTouch(8, {900.0f, 900.0f});
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.mousePosition(), Vector3(210.0f, 100.0f, 0.0f));
  EXPECT_FALSE(state.GetMouseButtonDown(0));
  EXPECT_TRUE(state.GetMouseButton(0));

  // Finger 3 owns the pointer, so its lift releases the button although finger 8 is still down,
  // and the position stays where finger 3 left it.
  state.EndTouch(3);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  EXPECT_FALSE(state.GetMouseButton(0));

  // The finger still down does not press again.
  state.BeginFrame(kFrame);
  EXPECT_FALSE(state.GetMouseButton(0));
  EXPECT_EQ(state.mousePosition(), Vector3(210.0f, 100.0f, 0.0f));
}

TEST(InputTouches, ATapBetweenFramesClicksThePrimaryButton) {
  InputState state;
  state.SetTouch(0, {40.0f, 30.0f});
  // Unlike a tap written with SetMouseButton, whose down and up share one frame, this one follows
  // the touch phases: down is read with Began, and up is read a frame later with Ended.
  state.EndTouch(0);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  EXPECT_FALSE(state.GetMouseButton(0));
}

TEST(InputTouches, WithoutSimulationTouchesLeaveThePointerAlone) {
  InputState state;
  state.simulateMouseWithTouches = false;
  state.SetTouch(0, {40.0f, 30.0f});
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.mousePosition(), Vector3::zero);
  EXPECT_FALSE(state.GetMouseButton(0));
}

// ---- Axes ----

TEST(InputAxes, KeyAxisReadsRawAtOnceAndSmoothsBySensitivityAndGravity) {
  InputState state;
  state.PressKey(KeyCode::RightArrow);
  state.BeginFrame(kFrame);
  // The raw value jumps to its target while the smoothed one climbs by 0.05 a frame: 0.05 after
  // one frame and 0.5 after ten. After 22 frames it would be 1.1 without a limit, so the exact 1
  // below shows the clamp.
  EXPECT_EQ(state.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(state.GetAxis("Horizontal"), 0.05f, 1e-6);
  for (int i = 0; i < 9; ++i)
    state.BeginFrame(kFrame);
  EXPECT_NEAR(state.GetAxis("Horizontal"), 0.5f, 1e-5);
  for (int i = 0; i < 12; ++i)
    state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxis("Horizontal"), 1.0f);  // held at 1

  state.ReleaseKey(KeyCode::RightArrow);
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxisRaw("Horizontal"), 0.0f);
  // Gravity takes off the same 0.05 a frame, so 1 becomes 0.95. Another 25 steps would reach -0.30
  // if nothing stopped them, so the exact 0 below shows that the fall ends at zero.
  EXPECT_NEAR(state.GetAxis("Horizontal"), 0.95f, 1e-5);
  for (int i = 0; i < 25; ++i)
    state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxis("Horizontal"), 0.0f);
}

TEST(InputAxes, ReversingSnapsToZeroFirstAndOppositeKeysCancel) {
  InputState state;
  state.PressKey(KeyCode::W);
  for (int i = 0; i < 10; ++i)
    state.BeginFrame(kFrame);
  EXPECT_NEAR(state.GetAxis("Vertical"), 0.5f, 1e-5);
  // The axis stands at 0.5 when the direction flips. It drops to zero before the first step the
  // other way, so the next frame reads -0.05 and not 0.45.
  state.ReleaseKey(KeyCode::W);
  state.PressKey(KeyCode::DownArrow);
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxisRaw("Vertical"), -1.0f);
  EXPECT_NEAR(state.GetAxis("Vertical"), -0.05f, 1e-6);

  // DownArrow is still held, so the two directions add up to zero.
  state.PressKey(KeyCode::UpArrow);
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxisRaw("Vertical"), 0.0f);
}

TEST(InputAxes, PointerAxesReadMovementAndScrollTimesTheirSensitivity) {
  InputState state;
  state.SetMousePosition({100.0f, 100.0f, 0.0f});
  state.BeginFrame(kFrame);
  state.SetMousePosition({120.0f, 90.0f, 0.0f});
  state.AddScroll({0.0f, -2.0f});
  state.BeginFrame(kFrame);
  // The pointer moved by (20, -10) and the wheel by -2; with a factor of 0.1 that gives 2, -1 and
  // -0.2. GetAxis equals GetAxisRaw here because pointer axes are not smoothed and do not depend
  // on the frame time.
  EXPECT_NEAR(state.GetAxis("Mouse X"), 2.0f, 1e-6);
  EXPECT_NEAR(state.GetAxisRaw("Mouse X"), 2.0f, 1e-6);
  EXPECT_NEAR(state.GetAxis("Mouse Y"), -1.0f, 1e-6);
  EXPECT_NEAR(state.GetAxis("Mouse ScrollWheel"), -0.2f, 1e-6);
  // Without new movement the axes are zero at once; no gravity lets them fade out.
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(state.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(InputAxes, ZoomUnknownAndReplacedAxes) {
  InputState state;
  state.PressKey(KeyCode::KeypadMinus);
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxisRaw("Zoom"), 1.0f);
  EXPECT_EQ(state.GetAxis("No Such Axis"), 0.0f);
  EXPECT_FALSE(state.HasAxis("No Such Axis"));

  // This is a copy of the axis settings, so the edits below have no effect until SetAxis puts them
  // in place of the axis with the same name.
  InputAxis zoom = *state.FindAxis("Zoom");
  zoom.positive = KeyCode::PageDown;
  // KeypadMinus is still held, so both positive keys have to change for PageDown to be the only
  // one that counts.
  zoom.altPositive = KeyCode::None;
  zoom.invert = true;
  state.SetAxis(zoom);
  state.PressKey(KeyCode::PageDown);
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxisRaw("Zoom"), -1.0f);
  // One step of 0.05 from zero, negative through invert, so nothing of the earlier positive value
  // remains.
  EXPECT_NEAR(state.GetAxis("Zoom"), -0.05f, 1e-6);
}

// ---- XR and haptics ----

TEST(InputXR, PosesAndAxesAreReadFromTheNextFrame) {
  InputState state;
  XRPose head;
  head.position = {0.0f, 1.7f, 0.0f};
  head.rotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  head.tracked = true;
  state.SetHeadPose(head);
  state.SetControllerConnected(XRHand::Left, true);
  state.SetControllerPose(XRHand::Left, XRPose{{-0.2f, 1.2f, 0.3f}, Quaternion::identity, true});
  state.SetControllerAxis(XRHand::Left, XRAxis::Trigger, 0.75f);
  state.SetControllerAxis(XRHand::Left, XRAxis::Primary2DAxisY, -1.0f);
  // Poses wait for BeginFrame just as buttons do.
  EXPECT_FALSE(state.headPose().tracked);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.headPose().tracked);
  EXPECT_EQ(state.headPose().position, Vector3(0.0f, 1.7f, 0.0f));
  const XRControllerState& left = state.controller(XRHand::Left);
  EXPECT_TRUE(left.connected);
  EXPECT_EQ(left.pose.position, Vector3(-0.2f, 1.2f, 0.3f));
  // Each axis is written on its own and the accessors gather them. X of the stick was never
  // written, so it reads 0 beside Y = -1.
  EXPECT_EQ(left.trigger(), 0.75f);
  EXPECT_EQ(left.primary2DAxis(), Vector2(0.0f, -1.0f));
  // The right hand was never written, so the left hand's values must not show up there.
  EXPECT_FALSE(state.controller(XRHand::Right).connected);
  EXPECT_EQ(state.controller(XRHand::Right).trigger(), 0.0f);
}

TEST(InputXR, HapticRequestsAreRecordedInOrderWithTheirFrame) {
  InputState state;
  state.BeginFrame(kFrame);
  // A request is stored at once and stamped with the current frame, which is 1 after the first
  // BeginFrame. BeginFrame does not empty the list, so requests pile up until ClearHapticRequests
  // is called.
  state.SendHapticImpulse(XRHand::Right, 0.5f, 0.1f);
  state.BeginFrame(kFrame);
  state.SendHapticImpulse(XRHand::Left, 1.0f, 0.25f);
  ASSERT_EQ(state.hapticRequests().size(), 2u);
  EXPECT_EQ(state.hapticRequests()[0].hand, XRHand::Right);
  EXPECT_EQ(state.hapticRequests()[0].amplitude, 0.5f);
  EXPECT_EQ(state.hapticRequests()[0].frame, 1);
  EXPECT_EQ(state.hapticRequests()[1].duration, 0.25f);
  EXPECT_EQ(state.hapticRequests()[1].frame, 2);
  state.ClearHapticRequests();
  EXPECT_TRUE(state.hapticRequests().empty());
}

}  // namespace
}  // namespace engine
