#include <gtest/gtest.h>

#include <sstream>

#include "electrical/links/LinkToState.h"
#include "interaction/InteractionReport.h"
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

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
