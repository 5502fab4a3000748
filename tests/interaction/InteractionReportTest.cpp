/*
 * Checks the report that describes a running scene as JSON values: interactables, electrical
 * links, steps and the assessment. Each test builds a small scene by hand, brings it to a known
 * state through changeState and then compares single fields of the report. The first test also
 * feeds the same values to WriteText, which takes the JSON lists and not the scene.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/scenario/ActivityController.h"
#include "electrical/links/LinkToState.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionReport.h"
#include "interaction/SimpleAction.h"
#include "platform/LearningResource.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class InteractionReportTest : public Electrical::testing::CircuitTest {};

TEST_F(InteractionReportTest, ListsInteractablesAndLinksWithTheirNodes) {
  engine::SceneObject* furnace = engine::SceneObject::Create("Furnace");
  engine::SceneObject* door = engine::SceneObject::Create("Door", furnace->transform());
  auto* interaction = door->AddComponent<Interaction>();
  interaction->id = "DoorPanel";
  interaction->states.push_back(std::make_shared<InteractionState>("Closed"));
  interaction->changeState("Closed");
  auto* linked = door->AddComponent<Electrical::LinkToState>();
  linked->localeIndex.indices = {0};
  auto* lost = furnace->AddComponent<Electrical::LinkToLocale>();
  // The circuit below holds a single component, so index 0 resolves to Lamp while 5 is past the
  // end and must be reported as a null node that is not linked.
  lost->localeIndex.indices = {5};
  Electrical::testing::Definition d;
  d.Resistor("Lamp", 2);
  Build(d);

  const auto interactables = InteractionReport::Interactables();
  ASSERT_EQ(interactables.size(), 1u);
  EXPECT_EQ(interactables[0]["path"], "/Furnace/Door");
  EXPECT_EQ(interactables[0]["id"], "DoorPanel");
  EXPECT_EQ(interactables[0]["state"], "Closed");

  const auto links = InteractionReport::Links();
  ASSERT_EQ(links.size(), 2u);
  // The door's link was added first, yet the furnace is listed first: the list does not follow the
  // order of creation.
  EXPECT_EQ(links[0]["path"], "/Furnace");
  EXPECT_EQ(links[0]["kind"], "LinkToLocale");
  EXPECT_TRUE(links[0]["node"].is_null());
  EXPECT_EQ(links[0]["linked"], false);
  EXPECT_EQ(links[1]["kind"], "LinkToState");
  EXPECT_EQ(links[1]["node"], "Lamp");
  EXPECT_EQ(links[1]["linked"], true);

  std::ostringstream text;
  InteractionReport::WriteText(interactables, links, text);
  EXPECT_NE(text.str().find("/Furnace/Door (DoorPanel) [Closed]"), std::string::npos);
  EXPECT_NE(text.str().find("/Furnace LinkToLocale -> (none) (not linked)"), std::string::npos);
}

TEST_F(InteractionReportTest, ListsStepsAndTheLastAttempt) {
  auto resource = std::make_shared<WebPlatform::LearningResource>();
  resource->level_mode = "assessment";
  ActivityController::currentLearningResource() = resource;
  // Before there is a controller with an attempt, the result is a null value and not an empty
  // object.
  EXPECT_TRUE(InteractionReport::Assessment().is_null());
  engine::SceneObject* sw = engine::SceneObject::Create("Switch");
  auto* step = sw->AddComponent<SimpleAction>();
  step->id = "pressure-switch";
  step->states.push_back(std::make_shared<InteractionState>("Stuck"));
  step->states.push_back(std::make_shared<InteractionState>("Replace"));
  step->changeState("Stuck");
  auto* controller = engine::SceneObject::Create("Steps")->AddComponent<ActionObjectController>();
  controller->SetAssessmentParameter(nullptr, "pressure-switch,Replace");
  // The change comes after the parameter is set, so it is recorded as an attempt at the wanted
  // state Replace.
  step->changeState("Replace");

  const auto steps = InteractionReport::Steps();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]["path"], "/Switch");
  EXPECT_EQ(steps[0]["kind"], "SimpleAction");
  EXPECT_EQ(steps[0]["state"], "Replace");
  EXPECT_EQ(steps[0]["finished"], false);
  const auto assessment = InteractionReport::Assessment();
  EXPECT_FLOAT_EQ(assessment["score"].get<float>(), 0.99f);
  // The answers are one JSON string, not a nested array, and their id is the scene object's name
  // Switch, not the step id pressure-switch.
  EXPECT_EQ(assessment["answers"], R"([{"id":"Switch","answer":"Replace","answerStatus":true}])");
  ActivityController::currentLearningResource() = nullptr;
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
