/*
 * Checks how input actions turn device state into started, performed and canceled callbacks. A
 * test sets keys, buttons or axes on an input state and then begins a frame, which is when enabled
 * actions look at their bindings and call their listeners. Maps own their actions and must be
 * enabled on a state first, by default the shared one that the fixture resets around each test.
 * The expected events depend on the kind of action and on what changed since the last frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputActions : public testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  static InputState& state() { return Input::state(); }
  static void Frame() { Input::state().BeginFrame(kFrame); }

  // Records "<action>:<phase>:<value>" for each callback of `action`.
  void Record(InputAction& action) {
    // The lambdas take their own copy of the name but point back at the fixture, which outlives
    // the maps because those are local to the test bodies.
    const std::string name = action.name();
    action.started.Add([this, name](const InputActionContext& c) { Log(name, "started", c); });
    action.performed.Add([this, name](const InputActionContext& c) { Log(name, "performed", c); });
    action.canceled.Add([this, name](const InputActionContext& c) { Log(name, "canceled", c); });
  }
  void Log(const std::string& name, const char* what, const InputActionContext& c) {
    // Cuts the six decimals to two: 0.300000 becomes 0.30.
    events.push_back(name + ":" + what + ":" + std::to_string(c.ReadValue()).substr(0, 4));
  }
  // Hands over the events and empties the list, so each check sees only what came after the
  // previous one.
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(InputActions, ControllerButtonsPerformTheirValueActionsOncePerPress) {
  auto map = InputActionMap::Create("CopyCamera Action Map");
  // The reference is used after a second action has been added, so actions must not move in memory
  // when the map grows.
  InputAction& next = map->AddAction("Left Trigger", InputActionType::Value,
                                     InputBinding::XR(XRHand::Left, XRButton::Primary));
  InputAction& prev = map->AddAction("Left Trigger2", InputActionType::Value,
                                     InputBinding::XR(XRHand::Left, XRButton::Secondary));
  int performedNext = 0;
  int performedPrev = 0;
  next.performed.Add([&](const InputActionContext& c) {
    EXPECT_EQ(c.action, &next);
    ++performedNext;
  });
  prev.performed.Add([&](const InputActionContext&) { ++performedPrev; });
  map->Enable();
  EXPECT_TRUE(map->enabled());
  EXPECT_EQ(map->FindAction("Left Trigger2"), &prev);

  state().SetControllerButton(XRHand::Left, XRButton::Primary, true);
  Frame();
  EXPECT_EQ(performedNext, 1);
  EXPECT_TRUE(next.WasPerformedThisFrame());
  Frame();  // held: no new performance
  EXPECT_EQ(performedNext, 1);
  EXPECT_FALSE(next.WasPerformedThisFrame());
  // The release in a frame of its own is what makes the next press count as new.
  state().SetControllerButton(XRHand::Left, XRButton::Primary, false);
  state().SetControllerButton(XRHand::Right, XRButton::Secondary, true);  // the other hand
  Frame();
  state().SetControllerButton(XRHand::Left, XRButton::Primary, true);
  Frame();
  EXPECT_EQ(performedNext, 2);
  // The right hand's secondary button was pressed meanwhile; a binding matches hand and button
  // together, so prev stayed quiet.
  EXPECT_EQ(performedPrev, 0);

  state().SetControllerButton(XRHand::Left, XRButton::Secondary, true);
  state().SetControllerButton(XRHand::Left, XRButton::Secondary, false);
  Frame();  // pressed and released between frames still performs
  EXPECT_EQ(performedPrev, 1);
}

TEST_F(InputActions, PhasesOfButtonValueAndPassThroughActions) {
  auto map = InputActionMap::Create("Map");
  InputAction& button = map->AddAction("Button", InputActionType::Button,
                                       InputBinding::XR(XRHand::Right, XRAxis::Trigger));
  InputAction& value = map->AddAction("Value", InputActionType::Value,
                                      InputBinding::XR(XRHand::Right, XRAxis::Trigger));
  InputAction& pass = map->AddAction("Pass", InputActionType::PassThrough,
                                     InputBinding::XR(XRHand::Right, XRAxis::Trigger));
  Record(button);
  Record(value);
  Record(pass);
  map->Enable();

  // One trigger drives all three kinds. Button needs a firm press: 0.3 is too little, 0.6 performs
  // and 0.4 cancels. Value starts on leaving zero, performs on each change and cancels at zero.
  // Pass performs on each change, zero included, and has no start or cancel. A frame without a
  // change raises nothing.
  const struct {
    float trigger;
    Events expected;
  } frames[] = {
      {0.3f, {"Value:started:0.30", "Value:performed:0.30", "Pass:performed:0.30"}},
      {0.3f, {}},
      {0.6f,
       {"Button:started:0.60", "Button:performed:0.60", "Value:performed:0.60",
        "Pass:performed:0.60"}},
      {0.4f, {"Button:canceled:0.40", "Value:performed:0.40", "Pass:performed:0.40"}},
      {0.0f, {"Value:canceled:0.00", "Pass:performed:0.00"}},
      {0.0f, {}},
  };
  int index = 0;
  for (const auto& f : frames) {
    state().SetControllerAxis(XRHand::Right, XRAxis::Trigger, f.trigger);
    Frame();
    EXPECT_EQ(TakeEvents(), f.expected) << "frame " << index++;
  }
  // A canceled action that is still enabled goes back to waiting for the next press, not to
  // Disabled.
  EXPECT_EQ(button.phase(), InputActionPhase::Waiting);
}

TEST_F(InputActions, DisabledOrDroppedMapsRaiseNothing) {
  auto map = InputActionMap::Create("Keys");
  InputAction& jump =
      map->AddAction("Jump", InputActionType::Button, InputBinding::Key(KeyCode::Space));
  // Either binding can drive the action; the test presses the key while it is disabled and the
  // mouse button afterwards.
  jump.AddBinding(InputBinding::Mouse(1));
  Record(jump);

  state().PressKey(KeyCode::Space);
  Frame();  // not enabled yet
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(jump.phase(), InputActionPhase::Disabled);

  map->Enable();
  // Space goes up in the same frame as the mouse button goes down, so the events below come from
  // the second binding.
  state().ReleaseKey(KeyCode::Space);
  state().SetMouseButton(1, true);
  Frame();
  EXPECT_EQ(TakeEvents(), (Events{"Jump:started:1.00", "Jump:performed:1.00"}));

  map->Disable();  // in progress: canceled
  // The cancel arrives during Disable itself, with no frame in between, and carries the value 0.
  EXPECT_EQ(TakeEvents(), (Events{"Jump:canceled:0.00"}));
  EXPECT_FALSE(map->enabled());
  // Released and pressed again, so a fresh press is there to be ignored, not merely a held button.
  state().SetMouseButton(1, false);
  Frame();
  state().SetMouseButton(1, true);
  Frame();
  EXPECT_TRUE(TakeEvents().empty());

  jump.Enable();  // one action on its own
  // The button is still down from the disabled stretch; it has to be released before a new press
  // can count.
  state().SetMouseButton(1, false);
  Frame();
  state().SetMouseButton(1, true);
  Frame();
  EXPECT_EQ(TakeEvents(), (Events{"Jump:started:1.00", "Jump:performed:1.00"}));

  // The map owns jump, so the reference must not be used after this. The action is still in
  // progress, and the release below would raise a cancel if the state kept it alive.
  map.reset();  // nobody holds the map any more
  state().SetMouseButton(1, false);
  Frame();
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(InputActions, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  auto map = InputActionMap::Create("Map");
  InputAction& fire =
      map->AddAction("Fire", InputActionType::Button, InputBinding::Key(KeyCode::F));
  // Added before the counting listener, so the exception is thrown first and must not stop the one
  // after it.
  fire.performed.Add([](const InputActionContext&) { throw std::runtime_error("listener broke"); });
  int after = 0;
  fire.performed.Add([&](const InputActionContext&) { ++after; });
  map->Enable();
  state().PressKey(KeyCode::F);
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(after, 1);
  EXPECT_GE(log.entries().size(), 1u);
}

TEST_F(InputActions, AMapEnabledOnAnotherStateRunsThere) {
  // Declared before the map, so it is destroyed after it and the map never outlives the state it
  // is enabled on.
  InputState own;
  auto map = InputActionMap::Create("Own");
  InputAction& act =
      map->AddAction("Act", InputActionType::Button, InputBinding::Key(KeyCode::Return));
  int performed = 0;
  act.performed.Add([&](const InputActionContext&) { ++performed; });
  map->Enable(own);
  own.PressKey(KeyCode::Return);
  own.BeginFrame(kFrame);
  EXPECT_EQ(performed, 1);
  // The same key on the shared state must not reach the action, so the count stays at 1.
  state().PressKey(KeyCode::Return);
  Frame();
  EXPECT_EQ(performed, 1);
}

}  // namespace
}  // namespace engine
