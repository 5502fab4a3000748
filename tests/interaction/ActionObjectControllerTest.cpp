/*
 * Checks the static lookups of ActionObjectController and the calls that make a chosen step ready
 * to run. Steps are found by id, by part of an id or by component index, and bounds by their
 * number. The set-up calls then enable one step, switch off others on the same object, and tie a
 * state change to a named event or a child to its group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/Transform.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using Controller = ActionObjectController;

class ActionObjectControllerTest : public InteractionTest {
 protected:
  // Starts in "Stuck" so that a later switch to "Replace" is a real change of state.
  ActionObject* Step(const std::string& name, const std::string& id) {
    auto* step = Make<ActionObject>(name);
    step->id = id;
    AddState(step, "Stuck");
    AddState(step, "Replace");
    step->changeState("Stuck");
    return step;
  }
};

// The match ignores case and takes any part of the id, so "SWITCH" finds two steps; the inactive
// third is left out. They are created in reverse, and a plain byte-order sort would put the
// capital P first, so the expected order comes from neither.
TEST_F(ActionObjectControllerTest, SearchFindsActiveInteractionsByPartOfTheirIdSorted) {
  Step("B", "Pressure-Switch-2");
  Step("A", "pressure-switch-1");
  Step("C", "igniter");
  Step("Hidden", "pressure-switch-3")->sceneObject()->SetActive(false);
  std::vector<std::string> ids;
  for (Interaction* found : Controller::FindActionBySearchID("SWITCH"))
    ids.push_back(found->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"pressure-switch-1", "Pressure-Switch-2"}));
}

TEST_F(ActionObjectControllerTest, ExternalBoundsOfAnIdLeaveOutTheCarriedObjectsOwn) {
  // With no match the result is null, not an empty list, so callers test the pointer first.
  EXPECT_EQ(Controller::FindActionBoundByID(7, nullptr), nullptr);
  engine::SceneObject* part = engine::SceneObject::Create("Part");
  auto* own = part->AddComponent<ActionBounds>();
  own->boundsId = 7;
  auto* slot = engine::SceneObject::Create("Slot")->AddComponent<ActionBounds>();
  slot->boundsId = 7;
  auto* internal = engine::SceneObject::Create("Inner")->AddComponent<ActionBounds>();
  internal->boundsId = 7;
  internal->isExternal = false;
  engine::SceneObject::Create("Other")->AddComponent<ActionBounds>()->boundsId = 8;
  // Of four bounds one remains: the part's own is skipped because it belongs to the carried
  // transform, one is internal, and one has id 8.
  const auto found = Controller::FindActionBoundByID(7, part->transform());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, std::vector<ActionBounds*>{slot});
}

TEST_F(ActionObjectControllerTest, SetupActionEnablesTheChosenStepAndItsObject) {
  ActionObject* first = Step("Switch", "first");
  auto* second = first->sceneObject()->AddComponent<ActionObject>();
  second->id = "second";
  first->sceneObject()->GetComponent<engine::Collider>()->enabled(false);
  first->sceneObject()->SetActive(false);
  first->isFinished = true;
  // The index counts the steps on the same object, so 1 picks the second. The call also wakes the
  // object and its collider, both switched off above.
  EXPECT_EQ(Controller::SetupAction(first, 1), second);
  EXPECT_FALSE(first->enabled());
  EXPECT_TRUE(second->enabled());
  EXPECT_EQ(second->state(), ActionState::Active);
  EXPECT_TRUE(second->activeAction());
  EXPECT_TRUE(first->sceneObject()->activeInHierarchy());
  EXPECT_TRUE(first->sceneObject()->GetComponent<engine::Collider>()->enabled());
  // -1 stands for the step that was passed in, which is enabled again.
  EXPECT_EQ(Controller::SetupAction(first, -1), first);
  EXPECT_TRUE(first->enabled());
}

TEST_F(ActionObjectControllerTest, InitializingByIdReportsTheNamedStateAndDisablesSiblings) {
  auto* events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
  std::vector<std::string> heard;
  // The event name is the id, the state and "Complete" joined together: "pressure-switch" +
  // "Replace" + "Complete". A change in any of the three breaks the listener.
  events->StartListening("pressure-switchReplaceComplete",
                         engine::Delegate<>([&heard] { heard.push_back("replaced"); }));
  ActionObject* step = Step("Switch", "pressure-switch");
  auto* sibling = step->sceneObject()->AddComponent<ActionObject>();
  Controller::InitializeActionObjectById("pressure-switch", "Replace");
  // Two enabled steps on one object would both answer the same press.
  EXPECT_FALSE(sibling->enabled());
  EXPECT_TRUE(step->activeAction());
  step->changeState("Replace");
  EXPECT_EQ(heard, std::vector<std::string>{"replaced"});
  // An unknown id is ignored.
  Controller::InitializeActionObjectById("no-such-step", "Replace");
}

TEST_F(ActionObjectControllerTest, InitialisingAGroupsChildrenMakesThemItsChildren) {
  auto* group = Make<GroupAction>("Group");
  ActionObject* child = Step("Child", "child");
  group->ChildActions = {child};
  Controller::InitializeChildActions(group, "Replace");
  // The flag and the link to the group are set together, so a child can find the group that
  // governs it.
  EXPECT_TRUE(child->isChildAction);
  EXPECT_EQ(child->governingParent.get(), group);
}

TEST_F(ActionObjectControllerTest, TheFirstOfTwoStepsWithOneIdWins) {
  ActionObject* first = Step("First", "twin");
  Step("Second", "twin");
  // Both lookups return the step created first, and the second one also ignores case.
  EXPECT_EQ(Controller::GetActionObjectById("twin"), first);
  EXPECT_EQ(Controller::FindActionByID("TWIN"), first);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
