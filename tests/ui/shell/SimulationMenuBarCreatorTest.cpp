/*
 * Checks how a list of slash-separated part paths becomes a menu of groups and parts. The
 * parameterized cases call the static Hierarchy function alone and compare its tree, flattened to
 * text by Written, with an expected string. The fixture tests go through the component instead:
 * the main scene is loaded, entries are set, frames are run, and the menu is then looked up by
 * name under the main canvas. The order matters there, because the canvas has to exist before the
 * creator's frames run; the last test leaves it out and expects a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/MainUIScene.h"
#include "ui/shell/SimulationMenuBarCreator.h"

namespace Quorvanta::Tests {
namespace {

using UI::SimulationMenuBarCreator;
using Node = GenericHierarchy<UI::HierarchyLevelInfo>;

// "A(B,C),D": a node's children in brackets.
std::string Written(const Node& node) {
  // Recursion writes a node's children only, so the root's own name never appears. The comma goes
  // in before every child but the first, and a childless node gets no brackets.
  std::string text;
  for (const auto& child : node.children) {
    if (!text.empty()) text += ",";
    text += child->info.name;
    if (!child->children.empty()) text += "(" + Written(*child) + ")";
  }
  return text;
}

struct PathsCase {
  std::string name;
  std::vector<std::string> paths;
  std::string tree;
};

class SimulationMenuBarPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(SimulationMenuBarPathsTest, PathsBecomeTheListsLevels) {
  EXPECT_EQ(Written(*SimulationMenuBarCreator::Hierarchy(GetParam().paths)), GetParam().tree);
}

// In the first case "Outdoor/Coil" joins the group that "Outdoor/Fan" opened, although "Line set"
// came between them, and the group keeps its first position. In the second, names lose their outer
// blanks and empty segments vanish, so "Outdoor//Coil/" means Outdoor, then Coil. In the third,
// "Outdoor/Board" names a level that already exists, so its child stays and nothing is added.
INSTANTIATE_TEST_SUITE_P(Cases, SimulationMenuBarPathsTest,
                         ::testing::Values(PathsCase{"SharedNamesMakeOneGroupInFirstSeenOrder",
                                                     {"Outdoor/Fan", "Line set", "Outdoor/Coil",
                                                      "Indoor/Blower"},
                                                     "Outdoor(Fan,Coil),Line set,Indoor(Blower)"},
                                           PathsCase{"BlanksAndEmptyNamesAreSkipped",
                                                     {" Outdoor / Fan ", "Outdoor//Coil/", "", "/"},
                                                     "Outdoor(Fan,Coil)"},
                                           PathsCase{"APathAlreadyWrittenAddsNothing",
                                                     {"Outdoor/Board/Thermostat", "Outdoor/Board"},
                                                     "Outdoor(Board(Thermostat))"},
                                           PathsCase{"NoPathsNoRows", {}, ""}),
                         qv::test::CaseName{});

class SimulationMenuBarCreatorTest : public engine::testing::EngineTest {
 protected:
  // Searches afresh on each call, so it can be used before and after the menu is destroyed. A
  // missing main canvas and a missing menu both give null.
  static engine::Transform* Menu() {
    MainUIManager* main = MainUIManager::Instance();
    return main ? main->transform()->Find(SimulationMenuBarCreator::kObjectName) : nullptr;
  }
};

TEST_F(SimulationMenuBarCreatorTest, PutsTheFilledMenuOnTheMainCanvasAndTakesItAwayAgain) {
  UI::MainUIScene::Register();
  ASSERT_TRUE(engine::SceneManager::LoadScene(Json::JsonLoaderObject::kMainUIScene,
                                              engine::LoadSceneMode::Additive));
  // One frame lets the additively loaded scene start before the creator looks for its canvas.
  engine::Player::Run(1);
  auto* holder = engine::SceneObject::Create("Parts menu");
  auto* creator = holder->AddComponent<SimulationMenuBarCreator>();
  // The entries are set after AddComponent and still show up in the rows, so they are read in a
  // later frame.
  creator->entries = {"Outdoor/Fan", "Outdoor/Coil", "Line set"};
  engine::Player::Run(4);
  ASSERT_NE(Menu(), nullptr);
  ASSERT_NE(creator->list.get(), nullptr);
  EXPECT_TRUE(creator->list->Inited());
  std::vector<std::string> rows;
  // The list is flat: a group's row is followed directly by its parts, so index 0 is the group
  // Outdoor and index 1 its part Fan.
  for (const auto& row : creator->list->items)
    rows.push_back(row->sceneObject()->name());
  EXPECT_EQ(rows, (std::vector<std::string>{"Outdoor", "Fan", "Coil", "Line set"}));
  EXPECT_EQ(creator->list->items[0]->toggleWidth.get(), creator->bar.get())
      << "labels follow the bar's width";
  EXPECT_EQ(creator->selected, "Fan") << "the expanded group selected its first part";
  const UI::ToggleRotation* groupChevron = creator->list->items[0]->expandIcon.get();
  const UI::ToggleRotation* partChevron = creator->list->items[1]->expandIcon.get();
  ASSERT_NE(groupChevron, nullptr);
  ASSERT_NE(partChevron, nullptr);
  EXPECT_TRUE(groupChevron->sceneObject()->activeInHierarchy()) << "a group shows its chevron";
  EXPECT_FALSE(partChevron->sceneObject()->activeSelf()) << "a part has none";
  ASSERT_NE(creator->blocker.get(), nullptr);
  EXPECT_FALSE(creator->blocker->canvasGroup->blocksRaycasts())
      << "the menu starts open without a veil, so the scene takes the first press";

  // Destroying the creator's object must also remove the menu, which hangs under the main canvas
  // and not under this object.
  engine::Object::Destroy(holder);
  engine::Player::Run(2);
  EXPECT_EQ(Menu(), nullptr) << "the menu leaves with its scene's object";
}

TEST_F(SimulationMenuBarCreatorTest, WithoutAMainCanvasMakesNothing) {
  auto* creator =
      engine::SceneObject::Create("Parts menu")->AddComponent<SimulationMenuBarCreator>();
  creator->entries = {"Outdoor/Fan"};
  engine::Player::Run(2);
  EXPECT_EQ(creator->bar.get(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no main canvas"));
}

}  // namespace
}  // namespace Quorvanta::Tests
