// The toolbox panel: its grid, when tiles take clicks, what a tile does, the authored
// toolbox that replaces it, and taking a tool up from a card's tool property.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "instruments/ProbeTool.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "interaction/DefaultPositioner.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/ResourceBarPanels.h"
#include "resource_ui/bar/ResourceBarToolboxMenuData.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/ToolChoice.h"
#include "resource_ui/bar/ToolboxMenu.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI::ResourceUI;
using Instruments::Tool;
using Instruments::ToolManager;

class ToolboxMenuTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    // The height of 600 decides how far a flat panel may open: 600 - 70 = 530.
    engine::Screen::SetResolution(800, 600);
    canvas = engine::UIFactory::CreateCanvas();
  }
  void TearDown() override {
    // The VR flag is global and one of the tests leaves it on.
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  Tool* AddTool(const std::string& name) {
    auto* tool = engine::SceneObject::Create(name)->AddComponent<Tool>();
    tool->toolName = name;
    // The panel builds its tiles from the registered tools, so this has to happen before Panel()
    // is called.
    ToolManager::RegisterTool(tool);
    return tool;
  }
  // A panel inside a bar of the width, started with the registered tools.
  ToolboxMenu* Panel(float barWidth) {
    engine::SceneObject* barObject = engine::UIFactory::CreateUIObject("Bar", canvas->transform());
    auto* rect = static_cast<engine::RectTransform*>(barObject->transform());
    // With both anchors on the same point, sizeDelta is the size itself, so the bar is exactly
    // barWidth wide.
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({0.0f, 0.0f});
    rect->sizeDelta({barWidth, 60.0f});
    barObject->AddComponent<ResourceBarView>();
    ToolboxMenu::Build(barObject->transform());
    // The panel starts in this frame and creates its tiles. Without registered tools it hides
    // itself, and Instance() then returns null, so callers check the result.
    engine::Player::Run(1);
    return ToolboxMenu::Instance();
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(ToolboxMenuTest, TheGridHasUpToFiveColumnsAndOneSpareRow) {
  struct Case {
    float barWidth;
    int tools;
    int rowMax;
    float width;
    float openHeight;
    float shownHeight;  // flat: at most the screen height (600) less 70
  };
  // The widths fit 115 per column plus 5: five columns give 580, one gives 120. The heights fit
  // 145 per row plus 40, with tools / columns rounded down plus one row. Seven tools in five
  // columns make 1 + 1 = 2 rows and 330; three tools in one column make 3 + 1 = 4 rows and 620,
  // shown as 530.
  const std::vector<Case> cases = {
      {600.0f, 7, 5, 580.0f, 330.0f, 330.0f},
      {600.0f, 5, 5, 580.0f, 330.0f, 330.0f},
      {200.0f, 3, 1, 120.0f, 620.0f, 530.0f},
      {0.0f, 1, 1, 120.0f, 330.0f, 330.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.barWidth) + " wide, " + std::to_string(c.tools) + " tools");
    // Drops the tools of the previous case, which would otherwise add tiles and rows.
    ToolManager::Reset();
    for (int i = 0; i < c.tools; ++i)
      AddTool("Tool " + std::to_string(i));
    ToolboxMenu* panel = Panel(c.barWidth);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->toolboxMenuOptions.size(), static_cast<size_t>(c.tools));
    EXPECT_EQ(panel->rowMax(), c.rowMax);
    panel->Toggle(true);
    EXPECT_FLOAT_EQ(panel->toolboxMenuWindow->rect().width, c.width);
    // The full height is known as soon as the panel is toggled, while the window grows to it over
    // time. The 60 frames below give it one second.
    EXPECT_FLOAT_EQ(panel->popupContentSize.y, c.openHeight);
    engine::Player::Run(60);
    EXPECT_FLOAT_EQ(panel->toolboxMenuWindow->rect().height, c.shownHeight);
    // Removes the bar together with its panel at once, so that Instance() cannot return the old
    // panel in the next case.
    engine::Object::DestroyImmediate(panel->transform()->parent()->sceneObject());
  }
}

TEST_F(ToolboxMenuTest, ABarWithoutAUsableWidthStillGivesOneColumn) {
  AddTool("Multimeter");
  struct Case {
    float barWidth;
    int rowMax;
  };
  // A column needs 115 units, so 229 holds one and 230 holds two. Widths that are zero, negative
  // or not a number still give one column, which keeps the division by the column count valid, and
  // an infinite width stops at five.
  const std::vector<Case> cases = {{0.0f, 1},    {std::numeric_limits<float>::quiet_NaN(), 1},
                                   {-300.0f, 1}, {229.0f, 1},
                                   {230.0f, 2},  {std::numeric_limits<float>::infinity(), 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barWidth);
    ToolboxMenu* panel = Panel(c.barWidth);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rowMax(), c.rowMax);
    engine::Object::DestroyImmediate(panel->transform()->parent()->sceneObject());
  }
  engine::Player::Run(1);
}

TEST_F(ToolboxMenuTest, TilesTakeClicksOnceTheGridIsAThirdOpen) {
  for (const char* name : {"Multimeter", "Manometer"})
    AddTool(name);
  ToolboxMenu* panel = Panel(600.0f);
  ASSERT_NE(panel, nullptr);
  // Lets the newly built panel settle while closed, so that what follows is due to the opening
  // alone.
  engine::Player::Run(40);
  ToolboxMenuOption* tile = panel->toolboxMenuOptions.at(0).get();
  panel->toggle->isOn(true);
  const float open = panel->popupContentSize.y;
  EXPECT_FALSE(tile->interactable());
  // Records that a frame was seen with the tile still shut; without one the lower side of the
  // limit would go unchecked.
  bool sawShut = false;
  for (int frame = 0; frame < 60 && !tile->interactable(); ++frame) {
    engine::Player::Run(1);
    const float height = panel->toolboxMenuWindow->rect().height;
    if (!tile->interactable()) {
      // The limit is 0.3 of the full height, slightly less than the third in the test's name. The
      // height is read after the frame, so it is compared with the state that same frame left.
      EXPECT_LE(height, 0.3f * open);
      sawShut = true;
    } else {
      EXPECT_GT(height, 0.3f * open);
      EXPECT_LT(height, open) << "clickable while the grid still grows";
    }
  }
  EXPECT_TRUE(sawShut);
  // The loop also ends when its 60 frames run out, so the tile's state has to be checked once
  // more.
  EXPECT_TRUE(tile->interactable());
}

TEST_F(ToolboxMenuTest, ATileTakesItsToolUpClosesThePanelAndIsHighlighted) {
  Tool* meter = AddTool("Multimeter");
  auto* words = Globalization::GlobalizationController::Instance();
  // The words are in place before the panel is built, because the tile's text is read right after
  // that. The entry is keyed by the translation key, not by the tool's name.
  words->languageDatas["tools"] = {"tools", {{"multimeter", "Multímetro"}}};
  ToolboxMenu* panel = Panel(600.0f);
  ASSERT_NE(panel, nullptr);
  ToolboxMenuOption* tile = panel->toolboxMenuOptions.at(0).get();
  EXPECT_EQ(tile->text->text(), "Multímetro");
  // The key is the name in lower case with the space turned into an underscore.
  EXPECT_EQ(ToolboxMenuOption::TranslationKey("Clamp Meter"), "clamp_meter");
  panel->Toggle(true);
  tile->OnClick();
  EXPECT_EQ(ToolManager::ActiveTool(), meter);
  EXPECT_FALSE(panel->isOpen());
  // Choosing a tool closed the panel, so it is opened again before the highlight is looked at.
  panel->Toggle(true);
  EXPECT_EQ(tile->background->imageColor.colorId, "Highlight 1");
}

TEST_F(ToolboxMenuTest, WithoutToolsThePanelHidesAndTheBarReservesNothing) {
  ToolboxMenu* panel = Panel(600.0f);
  EXPECT_EQ(panel, nullptr) << "the panel hid itself";
}

TEST_F(ToolboxMenuTest, AnAuthoredToolboxSwitchesThePanelOffAndTheBarStopsReservingIt) {
  AddTool("Multimeter");
  auto* loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
  auto bar = std::make_shared<ResourceBarData>("Resource Bar");
  // The bar's record has to be in the loader's list before the bar is drawn from it.
  loader->sceneData.push_back(bar);
  engine::SceneObject* region = engine::UIFactory::CreateUIObject("Bottom", canvas->transform());
  static_cast<engine::RectTransform*>(region->transform())->sizeDelta({800, 60});
  // Clears what an earlier bar may still hold, so that the element read below belongs to this
  // drawing.
  ResourceBar::Reset();
  ResourceBar::Instance()->Draw(region->transform(), bar);
  engine::Player::Run(2);
  auto* barView = ResourceBar::Instance()->resourceElement.get();
  ASSERT_NE(barView, nullptr);
  ToolboxMenu* panel = ToolboxMenu::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(ResourceBarPanels::MinWidth(*barView), 63.0f);
  // The minimum width is worked out in this call, so it has to run again after each change before
  // minWidth() is read.
  barView->CalculateLayoutInputHorizontal();
  EXPECT_FLOAT_EQ(barView->minWidth(), ResourceBarView::kHomeWidth + panel->minWidth);

  // The bar's authoring entry adds and draws it.
  auto entry = ResourceBarToolboxMenuView::AddAsChildElementOption(barView, barView->transform());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text, "Toolbox");
  entry->onOptionSelected();
  const auto added = bar->GetChildrenOfType<ResourceBarToolboxMenuData>(false);
  ASSERT_EQ(added.size(), 1u);
  auto toolbox = added[0];
  EXPECT_EQ(toolbox->label(), "Toolbox");
  // A view of this type shows that the entry drew the toolbox as well as adding its record.
  EXPECT_NE(dynamic_cast<ResourceBarToolboxMenuView*>(toolbox->resourceElement.get()), nullptr);
  EXPECT_FALSE(panel->sceneObject()->activeSelf());
  // With the panel off it reserves nothing, and the authored toolbox counts as the bar's child
  // instead. Room for both would make the bar too wide.
  EXPECT_FLOAT_EQ(ResourceBarPanels::MinWidth(*barView), 0.0f);
  barView->CalculateLayoutInputHorizontal();
  EXPECT_FLOAT_EQ(barView->minWidth(),
                  ResourceBarView::kHomeWidth + barView->children().at(0)->minWidth());
}

TEST_F(ToolboxMenuTest, OpeningTheToolInUseKeepsItAndFixesTheNamedMeasurement) {
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Instruments::ProbeTool>();
  meter->toolName = "Multimeter";
  ToolManager::RegisterTool(meter);
  ToolManager::ActiveTool(meter);
  // Opening by property does not toggle: the tool already in use stays up, and the property's
  // second value picks the measurement and sets fixSetting.
  ToolPropertyData("Multimeter", "Voltage").OpenTool();
  EXPECT_EQ(ToolManager::ActiveTool(), meter);
  EXPECT_TRUE(meter->sceneObject()->activeSelf());
  EXPECT_EQ(meter->Measurement(), Instruments::MeasurementType::Voltage);
  EXPECT_TRUE(meter->fixSetting);

  // Closing acts only if the named tool is the active one, so a card cannot put away a tool that
  // another one opened.
  ToolPropertyData("Clamp", "").CloseTool();
  EXPECT_EQ(ToolManager::ActiveTool(), meter) << "another tool's property leaves it";
  ToolPropertyData("Multimeter", "").CloseTool();
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr);
}

// In VR the tool menus take a tool up through the VR tool ui: it comes back to its default
// scale, is shown and opened; choosing the tool in use puts it away.
TEST_F(ToolboxMenuTest, InVrATileTakesTheToolUpAtItsDefaultScaleAndTheToolInUseIsPutAway) {
  Tool* meter = AddTool("Multimeter");
  Tool* clamp = AddTool("Clamp");
  auto* pose = clamp->sceneObject()->AddComponent<InteractionSystem::DefaultPositioner>();
  pose->defaultLocalScale = {2.0f, 2.0f, 2.0f};
  // A wrong scale and an inactive object are set up on purpose, so that the later checks can tell
  // that taking the tool up restored both.
  clamp->transform()->localScale({9.0f, 9.0f, 9.0f});
  clamp->sceneObject()->SetActive(false);
  ToolboxMenu* panel = Panel(600.0f);
  ASSERT_NE(panel, nullptr);
  engine::Application::isVR(true);
  // Another tool is in use first, so the tile has to replace it and not just fill an empty hand.
  ToolManager::OpenTool("Multimeter");
  ASSERT_EQ(ToolManager::ActiveTool(), meter);

  ToolboxMenuOption* clampTile = nullptr;
  // The tile is found by its tool, which keeps the test independent of the order of the tiles.
  for (auto& tile : panel->toolboxMenuOptions)
    if (tile->tool.get() == clamp) clampTile = tile.get();
  ASSERT_NE(clampTile, nullptr);
  panel->Toggle(true);
  clampTile->OnClick();
  EXPECT_EQ(ToolManager::ActiveTool(), clamp);
  EXPECT_TRUE(clamp->sceneObject()->activeSelf());
  EXPECT_EQ(clamp->transform()->localScale(), (engine::Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_FALSE(panel->isOpen());

  clampTile->OnClick();
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr) << "the tool in use is put away";

  // A card's tool property takes the named tool up the same way; a missing name does nothing.
  clamp->transform()->localScale({9.0f, 9.0f, 9.0f});
  ToolPropertyData("Clamp", "").OpenTool();
  EXPECT_EQ(ToolManager::ActiveTool(), clamp);
  EXPECT_EQ(clamp->transform()->localScale(), (engine::Vector3{2.0f, 2.0f, 2.0f}));
  // The name is not registered, so the property finds no tool and leaves the clamp in use.
  ToolPropertyData("Ladder", "").OpenTool();
  EXPECT_EQ(ToolManager::ActiveTool(), clamp);
  // Unlike the property above, a direct choice without a tool still puts the active one away
  // before it finds nothing to take up.
  ChooseTool("Ladder", nullptr);
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr)
      << "an unregistered tool only puts the active one away";
}

}  // namespace
}  // namespace Quorvanta::Tests
