/*
 * Drives the interaction device's state machine one frame at a time with a scripted pressure and a
 * scripted nearest object, then checks the state and the calls a fake interactable recorded. A
 * full round goes from PostInteraction through Search and Snapped to Interaction, and back to
 * PostInteraction on release or completion. Leaving PostInteraction needs released input and a
 * clock that has run long enough, so the fixture runs the player before it sets the device up. The
 * filter test works on InteractionManager's lists instead and leaves the device idle.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionAffordance.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using Condition = StateTransitionCondition;
using State = InteractionDevice::State;

// A device whose pointer the test places: it is near `near` (or nothing) with the
// pressure given, and reports a scripted push-pull completion.
class ScriptedPointer : public InteractionDevice {
 public:
  using InteractionDevice::GetPercentTraveled;
  // Takes the pressure first, the reverse of RunStateMachine, so that tests can leave out overUI.
  void Frame(float pressure, bool overUI = false) { RunStateMachine(overUI, pressure); }
  // An object the device may not snap to counts as nothing near, so its own eligibility rules
  // still apply to the scripted pointer.
  IInteractable* GetClosest() override { return CanSnapTo(near) ? near : nullptr; }
  // A snap holds while `near` still points at it. Setting `near` to nullptr therefore moves the
  // pointer away, unless keepClose is set.
  bool CheckCloseEnough(IInteractable* snap) override { return snap == near || keepClose; }
  float GetPushPullCompletion(const PushPullTwistArgs&) override { return pushPull; }

  IInteractable* near = nullptr;
  bool keepClose = false;
  float pushPull = 0.0f;
};

class InteractionDeviceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Past the first second, so that PostInteraction ends on the first released frame.
    engine::Player::Run(70);
    device.Setup();
  }
  FakeInteractable* Fake(const std::string& name = "Switch") {
    return engine::SceneObject::Create(name)->AddComponent<FakeInteractable>();
  }
  // Runs released frames until the device is snapped to `target`.
  void SnapTo(FakeInteractable* target) {
    // From PostInteraction the first frame reaches Search and the second one snaps. From Search
    // the first frame snaps and the second keeps the snap, so both starting states work.
    device.near = target;
    device.Frame(0.0f);
    device.Frame(0.0f);
    ASSERT_EQ(device.GetState(), State::Snapped);
  }
  ScriptedPointer device;
};

TEST_F(InteractionDeviceTest, SetupWaitsForAReleasedFrameThenSearchesThenSnaps) {
  FakeInteractable* target = Fake();
  target->Offer(Condition::PointerClick);
  EXPECT_EQ(device.GetState(), State::PostInteraction);
  device.near = target;
  // The target is already near, so only the held pressure can be what keeps the device from
  // searching.
  device.Frame(1.0f);
  EXPECT_EQ(device.GetState(), State::PostInteraction) << "held input keeps it there";
  device.Frame(0.0f);
  EXPECT_EQ(device.GetState(), State::Search);
  device.Frame(0.0f);
  EXPECT_EQ(device.GetState(), State::Snapped);
  EXPECT_EQ(target->calls, std::vector<std::string>{"highlight"});
}

// An interaction begins above 0.88 and ends below 0.75. A pressure between the two, such as 0.8,
// changes neither state, so a slightly unsteady press doesn't flicker between begin and end.
TEST_F(InteractionDeviceTest, TheThresholdsAreExclusive) {
  FakeInteractable* target = Fake();
  target->Offer(Condition::PointerClick);
  SnapTo(target);
  device.Frame(0.88f);
  EXPECT_EQ(device.GetState(), State::Snapped) << "0.88 does not begin";
  device.Frame(0.8801f);
  EXPECT_EQ(device.GetState(), State::Interaction);
  device.Frame(0.75f);
  EXPECT_EQ(device.GetState(), State::Interaction) << "0.75 is no release";
  device.Frame(0.7499f);
  EXPECT_EQ(device.GetState(), State::PostInteraction);
  EXPECT_EQ(target->calls.back(), "unhighlight");
}

TEST_F(InteractionDeviceTest, ConsecutiveFrameClicksAreBothAccepted) {
  FakeInteractable* target = Fake();
  target->Offer(Condition::PointerClick);
  SnapTo(target);
  // Each pass uses four frames, for press, release, search and snap, and ends in Snapped, so the
  // second click starts from the same state as the first.
  for (int click = 0; click < 2; ++click) {
    device.Frame(1.0f);
    device.Frame(0.0f);
    // The unhighlight call comes last, so the end call with its transition index is the one before
    // it.
    EXPECT_EQ(target->calls[target->calls.size() - 2], "end 0") << "click " << click;
    EXPECT_EQ(target->lastIndex, -2) << "a click reports no progress";
    device.Frame(0.0f);  // back to Search
    device.Frame(0.0f);  // snapped again
    EXPECT_EQ(device.GetState(), State::Snapped);
  }
}

TEST_F(InteractionDeviceTest, PushPullAutoCompletesOnlyPastTheThresholdWithOneKind) {
  FakeInteractable* lever = Fake();
  lever->Offer<PushPullTwistArgs>(Condition::PushPull);
  SnapTo(lever);
  device.Frame(1.0f);
  // The press frame only begins the interaction; the completion is set afterwards and reported on
  // the next held frame.
  device.pushPull = 0.95f;
  device.Frame(1.0f);
  EXPECT_EQ(device.GetState(), State::Interaction);
  EXPECT_FLOAT_EQ(lever->lastCompletion, 0.95f);
  // Just past 0.95 the interaction ends by itself, although the pressure is still 1.
  device.pushPull = 0.9501f;
  device.Frame(1.0f);
  EXPECT_EQ(lever->calls.end()[-2], "end 0");

  FakeInteractable* two = Fake("Two");
  two->Offer<PushPullTwistArgs>(Condition::PushPull);
  two->Offer(Condition::PointerClick);
  device.Frame(0.0f);
  SnapTo(two);
  device.Frame(1.0f);
  // pushPull is still 0.9501 from the lever, past the threshold, so only the second kind on offer
  // keeps this interaction open.
  device.Frame(1.0f);
  EXPECT_EQ(device.GetState(), State::Interaction) << "two kinds: only on release";
  device.Frame(0.0f);
  EXPECT_EQ(two->calls.end()[-2], "end 0");
}

TEST_F(InteractionDeviceTest, APlacementOverNothingSucceedsOnlyWithOffPosition) {
  for (const bool offPosition : {true, false}) {
    engine::SceneObject* socket = engine::SceneObject::Create("Socket");
    FakeInteractable* part = Fake("Part");
    auto& place = part->Offer<PlacementArgs>(Condition::Placement);
    place.target = socket->transform();
    place.offPosition = offPosition;
    // Leaves PostInteraction, where Setup or the release of the previous pass put the device.
    device.Frame(0.0f);
    SnapTo(part);
    device.Frame(1.0f);
    EXPECT_EQ(device.Holding(), part);
    // Carried away from every target, then released.
    device.near = nullptr;
    // Losing sight of every target doesn't end a held placement; the part is let go only on
    // release.
    device.Frame(1.0f);
    device.Frame(0.0f);
    EXPECT_EQ(device.Holding(), nullptr);
    // Index 0 is the placement that was offered, and -1 means that no transition was completed.
    EXPECT_EQ(part->calls.end()[-2], offPosition ? "end 0" : "end -1") << offPosition;
  }
}

TEST_F(InteractionDeviceTest, TwoInteractablesOnOneObjectBothBegin) {
  FakeInteractable* first = Fake();
  first->Offer(Condition::PointerClick);
  auto* second = first->sceneObject()->AddComponent<FakeInteractable>();
  second->Offer(Condition::PointerClick);
  auto* other = first->sceneObject()->AddComponent<FakeInteractable>();
  other->filter = "Tools";
  SnapTo(first);
  // Snapping to one interactable takes in its sibling on the same object. The third, which has a
  // filter and offers nothing, is neither snapped nor called.
  ASSERT_EQ(device.Snaps().size(), 2u);
  device.Frame(1.0f);
  EXPECT_EQ(first->calls.back(), "begin");
  EXPECT_EQ(second->calls.back(), "begin");
  EXPECT_TRUE(other->calls.empty());
}

TEST_F(InteractionDeviceTest, OverUIUnsnapsWhenSnappedButNotDuringAnInteraction) {
  FakeInteractable* target = Fake();
  target->Offer(Condition::PointerClick);
  SnapTo(target);
  // The pressure is high enough to begin, yet being over the UI wins and the snap is dropped.
  device.Frame(1.0f, true);
  EXPECT_EQ(device.GetState(), State::PostInteraction);
  device.Frame(0.0f);
  SnapTo(target);
  device.Frame(1.0f);
  // Once an interaction is under way the UI no longer matters, so a drag may pass over it.
  device.Frame(1.0f, true);
  EXPECT_EQ(device.GetState(), State::Interaction);
}

TEST_F(InteractionDeviceTest, UnmeasurableProgressIsZero) {
  FakeInteractable* knob = Fake();
  auto& twist = knob->Offer<PushPullTwistArgs>(Condition::Twist);
  engine::SceneObject* a = engine::SceneObject::Create("A");
  engine::SceneObject* b = engine::SceneObject::Create("B");
  twist.start = a->transform();
  twist.end = b->transform();                // the same forward: no span
  knob->Offer<ShakeArgs>(Condition::Shake);  // amount 0
  SnapTo(knob);
  device.Frame(1.0f);
  device.Frame(1.0f);
  EXPECT_FLOAT_EQ(knob->lastCompletion, 0.0f);
  // The first two points coincide, so there is no length to measure along and the result is 0
  // instead of a division by zero.
  EXPECT_FLOAT_EQ(ScriptedPointer::GetPercentTraveled({}, {}, {1.0f, 0.0f, 0.0f}), 0.0f);
  // A NaN compares false with every number, so a plain test for less than 0.75 would never see a
  // release.
  device.Frame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(knob->calls.end()[-2], "end -1") << "a NaN pressure counts as released";
}

TEST_F(InteractionDeviceTest, ToggleFilteredPointsHighlightsTheFilterButNeverTheEmptyOne) {
  FakeInteractable* a = Fake("A");
  a->filter = "Socket";
  FakeInteractable* b = Fake("B");
  InteractionManager::RegisterInteraction(a);
  // Registering the same object twice must leave one entry in its list.
  InteractionManager::RegisterInteraction(a);
  InteractionManager::RegisterInteraction(b);
  EXPECT_EQ(InteractionManager::FilteredList("Socket")->size(), 1u);
  InteractionManager::ToggleFilteredPoints("", true);
  EXPECT_TRUE(b->calls.empty());
  InteractionManager::ToggleFilteredPoints("Socket", true);
  EXPECT_EQ(a->calls, std::vector<std::string>{"highlight"});
  // The list is chosen by the filter at the time of the call. Unregistering after the change looks
  // under "Other", so the entry under "Socket" stays; unregister before changing a filter.
  a->filter = "Other";
  InteractionManager::UnregisterInteraction(a);
  EXPECT_EQ(InteractionManager::FilteredList("Socket")->size(), 1u) << "listed under the old";
}

// The exit test adds the clock to the unsnap time rather than subtracting: automated
// clicks on consecutive frames rely on it.
TEST_F(InteractionDeviceTest, PostInteractionEndsWhenUnsnapTimePlusTheClockPassesOneSecond) {
  const float clock = engine::Time::time();
  ASSERT_GT(clock, 1.0f);
  struct Case {
    float unSnapTime;
    bool searches;
  };
  // The sums of unsnap time and clock are 1.01, 0.99 and twice the clock. The first and last pass
  // one second and the middle one doesn't. Subtracting would give 0 in the last case and hold the
  // device back.
  for (const Case& c :
       {Case{1.0f - clock + 0.01f, true}, Case{1.0f - clock - 0.01f, false}, Case{clock, true}}) {
    // Set by hand for each case, since a case that passes leaves the device in Search.
    device.state = State::PostInteraction;
    device.unSnapTime = c.unSnapTime;
    device.Frame(0.0f);
    EXPECT_EQ(device.GetState() == State::Search, c.searches) << c.unSnapTime;
  }
}

TEST_F(InteractionDeviceTest, TheHintDisplayAndSnapLineAreMadeOnceAndShownWhileSnapped) {
  ASSERT_TRUE(device.snapLineRenderer);
  ASSERT_TRUE(device.affordance);
  engine::LineRenderer* line = device.snapLineRenderer.get();
  InteractionAffordance* hint = device.affordance.get();
  // The fixture has already called Setup once; these repeats must keep the same line and hint
  // objects.
  device.Setup();
  device.Setup();
  EXPECT_EQ(device.snapLineRenderer.get(), line);
  EXPECT_EQ(device.affordance.get(), hint);
  EXPECT_EQ(line->sceneObject()->name(), "InteractionLineRenderer");
  EXPECT_EQ(line->positionCount(), 4);
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.4f);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.02f);
  EXPECT_FALSE(line->enabled());

  FakeInteractable* target = Fake();
  target->Offer(Condition::PointerClick);
  target->config = std::make_shared<InteractionConfiguration>();
  // The snap line is shown on request of the interactable's own configuration.
  target->config->useLineRenderer = true;
  SnapTo(target);
  device.Frame(0.0f);
  EXPECT_TRUE(line->enabled()) << "shown on the frame after the snap";
  // With nothing near, the next released frame drops the snap and hides the line in the same step.
  device.near = nullptr;
  device.Frame(0.0f);
  EXPECT_EQ(device.GetState(), State::PostInteraction);
  EXPECT_FALSE(line->enabled());
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
