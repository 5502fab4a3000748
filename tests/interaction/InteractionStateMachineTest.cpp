/*
 * Checks how an Interaction moves between its named states. A state carries transitions, each with
 * a target name and a condition; pointer gestures, timers, events, trigger contacts and direct
 * calls can set a change off, and the tests play the device by calling BeginInteract, EndInteract
 * and Highlight themselves. Entering a state also has side effects that are checked here:
 * registration with the manager, argument records, event listeners and the preparation of a
 * placement target. States are added before changeState, because names are looked up among them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventController.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionBounds.h"
#include "interaction/InteractionConfiguration.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// A kind of step that stays reachable in a state without device transitions.
class AlwaysReachable : public Interaction {
 public:
  QV_CLONEABLE(AlwaysReachable)

 protected:
  bool RegistersWithoutTransitions() const override { return true; }
};

class InteractionStateMachineTest : public InteractionTest {};

TEST_F(InteractionStateMachineTest, ATimeOnlyStateUnregistersAPlainObjectButNotAKindThatStays) {
  Interaction* plain = Make();
  Interaction* step = Make<AlwaysReachable>("Step");
  for (Interaction* interaction : {plain, step}) {
    AddState(interaction, "Closed", {{"Open", Condition::PointerClick}});
    // Time is no condition a device can meet, so this state offers a device nothing. That takes
    // plain out of the registry, while step stays because of its override.
    AddState(interaction, "Opening", {{"Open", Condition::Time}});
    interaction->changeState("Closed");
  }
  EXPECT_TRUE(Registered(plain));
  EXPECT_TRUE(Registered(step));

  plain->changeState("Opening");
  step->changeState("Opening");
  EXPECT_FALSE(Registered(plain));
  EXPECT_TRUE(Registered(step));
}

TEST_F(InteractionStateMachineTest, APressTakesPointerDownAndTheReleaseTheNewStatesPointerUp) {
  Interaction* door = Make();
  AddState(door, "Closed", {{"Held", Condition::PointerDown}});
  // If the release went by the index 1 passed below, it would pick the second entry and end in
  // Wrong; the PointerUp entry has to win.
  AddState(door, "Held", {{"Open", Condition::PointerUp}, {"Wrong", Condition::PointerClick}});
  AddState(door, "Open");
  AddState(door, "Wrong");
  door->changeState("Closed");

  door->BeginInteract(&device);
  EXPECT_EQ(door->CurrentStateName, "Held");
  // The device reports success on index 1, but the state changed during the gesture.
  door->EndInteract(&device, 1);
  EXPECT_EQ(door->CurrentStateName, "Open");
}

TEST_F(InteractionStateMachineTest, ADialogReleaseKeepsTheStateUntilAnOptionIsPicked) {
  Interaction* valve = Make();
  // One transition names both options in a single comma-separated target, so there is no one state
  // the release could go to.
  AddState(valve, "Shut", {{"Half,Full", Condition::Dialog}});
  AddState(valve, "Half");
  AddState(valve, "Full");
  valve->changeState("Shut");
  valve->BeginInteract(&device);
  valve->EndInteract(&device, 0);
  EXPECT_EQ(valve->CurrentStateName, "Shut");
  valve->TransitionToState("Full");
  EXPECT_EQ(valve->CurrentStateName, "Full");
}

TEST_F(InteractionStateMachineTest, ForcedChangesReenterTheCurrentStateAndIgnoreUnknownNames) {
  Interaction* door = Make();
  AddState(door, "Closed");
  AddState(door, "Open");
  Watch(door);
  door->changeState("Closed");
  events.clear();

  door->TransitionToState("Closed");
  EXPECT_EQ(events, (std::vector<std::string>{"-Closed", "+Closed"}));
  events.clear();
  door->TransitionToState("Ajar");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(door->CurrentStateName, "Closed");
  // An unknown name in a forced change leaves this flag alone, unlike a missing target of a
  // transition, which finishes the interaction in the next test.
  EXPECT_FALSE(door->interactionFinished);
}

TEST_F(InteractionStateMachineTest, DuplicateNamesUseTheFirstAndMissingTargetsFinish) {
  Interaction* door = Make();
  auto first = AddState(door, "Closed", {{"Nowhere", Condition::PointerEnter}});
  AddState(door, "Closed");
  door->changeState("Closed");
  EXPECT_EQ(door->_currentState, first);
  // Highlight takes the PointerEnter transition. Its target Nowhere does not exist, so the state
  // stays Closed but the interaction is marked finished.
  EXPECT_TRUE(door->Highlight(&device, true));
  EXPECT_EQ(door->CurrentStateName, "Closed");
  EXPECT_TRUE(door->interactionFinished);
}

TEST_F(InteractionStateMachineTest, ATimerIsCancelledWhenTheStateIsLeftAnotherWay) {
  Interaction* door = Make();
  AddState(door, "Closing", {{"Closed", Condition::Time}, {"Held", Condition::PointerEnter}});
  AddState(door, "Closed");
  AddState(door, "Held");
  door->changeState("Closing");
  door->TransitionAfterTime(0.2f);
  // Leaves Closing through PointerEnter while the 0.2 s timer is still pending; the 30 frames then
  // give that timer time to run out.
  door->Highlight(&device, true);
  EXPECT_EQ(door->CurrentStateName, "Held");
  engine::Player::Run(30);
  EXPECT_EQ(door->CurrentStateName, "Held");
}

TEST_F(InteractionStateMachineTest, ASecondTimerActsOnlyWhileATimedTransitionIsPending) {
  Interaction* door = Make();
  AddState(door, "A", {{"B", Condition::Time}});
  AddState(door, "B", {{"C", Condition::Time}});
  AddState(door, "C");
  door->changeState("A");
  door->TransitionAfterTime(0.2f);
  door->TransitionAfterTime(0.5f);
  engine::Player::Run(18);
  EXPECT_EQ(door->CurrentStateName, "B");
  // Taking the first timer's transition clears the flag, so the 0.5 s timer finds nothing pending
  // and cannot carry B on to C.
  EXPECT_FALSE(door->_isWaiting);
  // Leaving by Time stops no routine; the 0.5 s timer runs out with nothing pending.
  engine::Player::Run(18);
  EXPECT_EQ(door->CurrentStateName, "B");

  // Once a new timer is pending, an older one that runs out acts for it.
  door->TransitionAfterTime(0.2f);
  door->TransitionAfterTime(5.0f);
  engine::Player::Run(18);
  EXPECT_EQ(door->CurrentStateName, "C");
}

TEST_F(InteractionStateMachineTest, AnEventListenerIsOffInTheStateItLeadsTo) {
  engine::SceneObject::Create("Events")->AddComponent<Utilities::EventController>();
  Interaction* door = Make();
  AddState(door, "Closed");
  AddState(door, "Open");
  // The entry pairs an event with the state it leads to. It is subscribed in Closed and dropped in
  // Open, so the event does not re-enter the state it has already reached.
  door->eventListeners.push_back({"OpenDoor", "Open", {}});
  door->changeState("Closed");
  EXPECT_FALSE(door->eventListeners[0].listener.empty());

  Utilities::EventController::Instance()->Dispatch("OpenDoor");
  EXPECT_EQ(door->CurrentStateName, "Open");
  EXPECT_TRUE(door->eventListeners[0].listener.empty());
}

TEST_F(InteractionStateMachineTest, TriggerEnterNeedsEqualIdsAndExactlyOneExternalBounds) {
  struct Case {
    int32_t otherId;
    bool otherExternal;
    bool fires;
  };
  for (const Case& c : {Case{4, true, true}, Case{5, true, false}, Case{4, false, false}}) {
    // Each round starts in a fresh world, so the Part and Socket of the round before cannot take
    // part.
    engine::Engine::Reset();
    Interaction* part = Make("Part");
    auto* mine = part->sceneObject()->AddComponent<ActionBounds>();
    mine->boundsId = 4;
    mine->isExternal = false;
    AddState(part, "Loose", {{"Seated", Condition::TriggerEnter}});
    AddState(part, "Seated");
    part->changeState("Loose");

    engine::SceneObject* socket = engine::SceneObject::Create("Socket");
    auto* collider = socket->AddComponent<engine::BoxCollider>();
    auto* theirs = socket->AddComponent<ActionBounds>();
    theirs->boundsId = c.otherId;
    theirs->isExternal = c.otherExternal;

    // The contact is delivered by hand with the socket's collider; the other bounds have to be
    // found from there, as nothing else links the two objects.
    part->OnTriggerEnter(*collider);
    EXPECT_EQ(part->CurrentStateName, c.fires ? "Seated" : "Loose")
        << "id " << c.otherId << " external " << c.otherExternal;
  }
}

TEST_F(InteractionStateMachineTest, APlacementTargetGetsABoxColliderAndEnabledBounds) {
  Interaction* part = Make("Part");
  engine::SceneObject* socket = engine::SceneObject::Create("Socket");
  InteractionStateTransition place("Placed", Condition::Placement);
  place.InteractionParameter1 = socket->transform();
  AddState(part, "Loose", {place});
  AddState(part, "Placed");
  part->changeState("Loose");

  // The bare socket had neither component: entering Loose added both, because its transition has
  // Placement as condition and the socket as target.
  EXPECT_NE(socket->GetComponent<engine::BoxCollider>(), nullptr);
  auto* bounds = socket->GetComponent<ActionBounds>();
  ASSERT_NE(bounds, nullptr);
  EXPECT_TRUE(bounds->enabled());
  ASSERT_EQ(part->GetInteractionArgs().size(), 1u);
  auto* args = dynamic_cast<PlacementArgs*>(part->GetInteractionArgs()[0].get());
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->type, Condition::Placement);
  EXPECT_EQ(args->target.get(), socket->transform());
}

TEST_F(InteractionStateMachineTest, TheArgumentRecordsFollowTheTransitionsInOrder) {
  Interaction* lever = Make();
  AddState(
      lever, "Down",
      {{"Up", Condition::PushPull}, {"Down", Condition::Shake}, {"Up", Condition::PointerClick}});
  AddState(lever, "Up");
  lever->changeState("Down");
  const auto& args = lever->GetInteractionArgs();
  // Each record sits at the index of its transition, and its class depends on the condition:
  // PushPull gives PushPullTwistArgs, Shake gives ShakeArgs.
  ASSERT_EQ(args.size(), 3u);
  EXPECT_NE(dynamic_cast<PushPullTwistArgs*>(args[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<ShakeArgs*>(args[1].get()), nullptr);
  EXPECT_EQ(args[2]->type, Condition::PointerClick);
}

TEST_F(InteractionStateMachineTest, APlacementCarryTracksTheObjectUnderThePlacementFilter) {
  Interaction* part = Make("Part");
  engine::Player::Run(1);
  part->interactionConfiguration->placementFilter = "Socket";
  AddState(part, "Loose", {{"Placed", Condition::Placement}});
  AddState(part, "Placed");
  part->changeState("Loose");
  // Set to a known value, so the last checks can tell that the filter used for the carry is gone
  // again.
  device.snapFilter = "";

  part->BeginInteract(&device);
  EXPECT_EQ(device.snapFilter, "Socket");
  ASSERT_EQ(device.trackedObjects.size(), 1u);
  EXPECT_EQ(device.trackedObjects[0], part);
  // The -1 reports that no transition was achieved: the carry is undone and the part stays Loose.
  part->EndInteract(&device, -1);
  EXPECT_EQ(device.snapFilter, "");
  EXPECT_TRUE(device.trackedObjects.empty());
  EXPECT_EQ(part->CurrentStateName, "Loose");
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
