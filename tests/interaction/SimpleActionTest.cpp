/*
 * Exercises clickable steps, toggles and groups of steps, along with the lookup of steps by id. A
 * panel goes from Closed to Open on a click, and a group watches its children and finishes once
 * all of them have. The groups are initialised by hand, since those tests run no frames. The
 * events heard show who reports completion: a step with an id raises that id followed by Complete,
 * while children of a group stay silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "interaction/SimpleAction.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// Records three completion events by name, so comparing heard with a single entry also proves that
// the other two were not raised.
class StepKindsTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    for (const std::string name : {"Complete", "panelComplete", "groupComplete"})
      events->StartListening(name, engine::Delegate<>([this, name] { heard.push_back(name); }));
  }
  // Builds a step with one way forward: a click leads from Closed to Open, and Open leads nowhere,
  // so reaching it completes the step.
  SimpleAction* Panel(const std::string& name = "Panel", engine::Transform* parent = nullptr) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    object->AddComponent<engine::BoxCollider>();
    auto* panel = object->AddComponent<SimpleAction>();
    AddState(panel, "Closed", {{"Open", Condition::PointerClick}});
    AddState(panel, "Open");
    panel->changeState("Closed");
    return panel;
  }
  EventManager* events = nullptr;
  std::vector<std::string> heard;
};

TEST_F(StepKindsTest, ASimpleStepIgnoresHoverAndPressAndFinishesOnAClick) {
  SimpleAction* panel = Panel();
  panel->id = "panel";
  engine::Player::Run(1);
  EXPECT_TRUE(Registered(panel));
  panel->Highlight(&device, true);
  panel->BeginInteract(&device);
  EXPECT_FALSE(panel->isFinished);
  EXPECT_EQ(panel->CurrentStateName, "Closed");
  // An index of -1 is a failed release; the same call with 0 below counts as the click.
  panel->EndInteract(&device, -1);
  EXPECT_FALSE(panel->isFinished) << "a failed release changes nothing";
  panel->EndInteract(&device, 0);
  EXPECT_EQ(panel->CurrentStateName, "Open");
  EXPECT_TRUE(panel->isFinished);
  EXPECT_TRUE(panel->isOn);
  EXPECT_EQ(heard, std::vector<std::string>{"panelComplete"});
}

TEST_F(StepKindsTest, AToggleRaisesTheBareCompleteOnlyWhileActive) {
  SimpleAction* breaker = Panel("Breaker");
  breaker->isToggle = true;
  // The switch flips although the step is not active; only the event depends on that.
  breaker->DoOnInteract();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(breaker->isOn);
  breaker->state(ActionState::Active);
  breaker->DoOnInteract();
  EXPECT_EQ(heard, std::vector<std::string>{"Complete"});
  EXPECT_FALSE(breaker->isOn);
  // A toggle has no final position, so it can be used again after raising its event.
  EXPECT_FALSE(breaker->isFinished);
}

TEST_F(StepKindsTest, AGroupAdoptsItsDescendantsAndFinishesWithThem) {
  engine::SceneObject* box = engine::SceneObject::Create("Box");
  auto* group = box->AddComponent<GroupAction>();
  group->id = "group";
  AddState(group, "Idle");
  AddState(group, "Open");
  // Both panels must hang under the box before Initialize runs, because that is when the group
  // collects its descendants.
  SimpleAction* a = Panel("A", box->transform());
  SimpleAction* b = Panel("B", box->transform());
  group->Initialize();
  ASSERT_EQ(group->ChildActions.size(), 2u);
  EXPECT_TRUE(a->isChildAction);
  a->Skip();
  EXPECT_FALSE(group->isFinished);
  b->Skip();
  EXPECT_TRUE(group->isFinished);
  // The panels have no id set, so an event of their own would be the bare Complete, which the
  // fixture also listens for.
  EXPECT_EQ(heard, std::vector<std::string>{"groupComplete"}) << "children raise nothing";
}

TEST_F(StepKindsTest, AGroupWhoseChildrenAllReachAStateEntersItAndFinishes) {
  auto* group = Make<GroupAction>("Group");
  AddState(group, "Idle");
  AddState(group, "Open");
  group->changeState("Idle");
  SimpleAction* a = Panel("A");
  SimpleAction* b = Panel("B");
  a->id = "first";
  b->id = "Second";
  // The ids differ in case from those of the panels, and the last one belongs to no step; it is
  // left out and does not keep the group from finishing.
  group->childActionIDs = {"FIRST", "second", "missing"};
  group->FindChildActions();
  ASSERT_EQ(group->ChildActions.size(), 2u) << "found after one rescan, case ignored";
  group->Initialize();
  EXPECT_EQ(a->governingParent.get(), group);
  a->changeState("Open");
  // Changing a child's state is followed by an explicit report, and the group acts when the last
  // child has reported the shared state name.
  a->ReportState(true);
  EXPECT_FALSE(group->isFinished);
  b->changeState("Open");
  b->ReportState(true);
  EXPECT_EQ(group->CurrentStateName, "Open");
  EXPECT_TRUE(group->isFinished);
}

TEST_F(StepKindsTest, LookupsByIdAreExactOrCaseFree) {
  SimpleAction* panel = Panel();
  panel->id = "Door-Panel";
  // The order of these calls matters. This lookup ignores case but does not search the scene, so
  // it finds the panel only after the exact lookup below has rescanned.
  EXPECT_EQ(ActionObjectController::FindActionByID("door-panel"), nullptr) << "no rescan";
  EXPECT_EQ(ActionObjectController::GetActionObjectById("Door-Panel"), panel) << "one rescan";
  EXPECT_EQ(ActionObjectController::FindActionByID("door-panel"), panel);
  // The exact lookup fails on case alone, as the panel is already known by now.
  EXPECT_EQ(ActionObjectController::GetActionObjectById("door-panel"), nullptr);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
