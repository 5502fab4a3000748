/*
 * Checks that wiring steps finish as a group. The fixture makes two steps with hidden wires and
 * runs one frame. The tests then interact with the first step alone and read the outcome on both,
 * so any change in the second must have come from the first.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "engine/runtime/Player.h"
#include "interaction/MouseFollow.h"
#include "interaction/WiringAction.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// Two wiring steps, each with the finished wire it shows.
class WiringActionTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    // Created ahead of the steps and the first frame, so the manager exists when they start.
    engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    first = Wire("Lead 1");
    second = Wire("Lead 2");
    engine::Player::Run(1);
  }
  WiringAction* Wire(const std::string& name) {
    auto* step = Make<WiringAction>(name);
    engine::SceneObject* wire = engine::SceneObject::Create(name + " wire");
    // Hidden from the outset, so an active wire later shows that finishing the step turned it on.
    wire->SetActive(false);
    step->WireObject = wire;
    return step;
  }
  WiringAction* first = nullptr;
  WiringAction* second = nullptr;
};

TEST_F(WiringActionTest, TheSecondInteractionOnOneFinishesEveryEnabledWiringStep) {
  ASSERT_NE(first->follow, nullptr);
  EXPECT_FALSE(first->follow->enabled());
  EXPECT_EQ(first->follow->Rotation, MouseFollowRotation::RotationType::Pivot);
  first->Interact();
  EXPECT_TRUE(first->follow->enabled());
  // One interaction only switches the follower on; it takes another to finish.
  EXPECT_FALSE(first->isFinished);
  first->Interact();
  for (WiringAction* step : {first, second}) {
    EXPECT_TRUE(step->isFinished);
    EXPECT_TRUE(step->WireObject->activeSelf());
    EXPECT_FALSE(step->sceneObject()->activeSelf());
  }
}

TEST_F(WiringActionTest, ADisabledStepDoesNotListen) {
  // Switched off after the fixture's frame, so a step that has already been through start-up also
  // stays unfinished.
  second->enabled(false);
  first->Interact();
  first->Interact();
  EXPECT_TRUE(first->isFinished);
  EXPECT_FALSE(second->isFinished);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
