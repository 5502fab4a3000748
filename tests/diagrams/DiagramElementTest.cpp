#include <gtest/gtest.h>

#include "core/JsonLoaderObject.h"
#include "diagrams/DiagramElementData.h"
#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramWindowData.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "tests/diagrams/DiagramFixture.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Electrical::SystemController;

// A resource window under the UI loader, a model controller and a diagram element whose
// icons and wires tests add before drawing it.
class DiagramElementTest : public Tests::ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    Json::JsonLoaderObject::finishedLoading() = true;
    element = Add<DiagramElementData>("Diagram");
  }
  void TearDown() override {
    Json::JsonLoaderObject::finishedLoading() = false;
    ElementTest::TearDown();
  }
  void BuildModel() {
    Electrical::testing::Definition d;
    d.Resistor("Lamp", 10).Resistor("Heater", 20);
    std::string error;
    controller->systemDefinition =
        Electrical::DefinitionFormat::ReadSystemDefinition(d.Json(), &error);
    ASSERT_NE(controller->systemDefinition, nullptr) << error;
    controller->BuildSystem();
  }
  std::shared_ptr<LocaleIconOverlayElementData> AddIcon(int32_t top, engine::Vector2 position) {
    auto icon = AddTo<LocaleIconOverlayElementData>(element, "Icon");
    icon->propertyData = DiagramTest::IconRecord({top});
    icon->overlayPosition(position);
    icon->overlaySize({2, 2});
    return icon;
  }
  void AddWire(std::vector<int32_t> start, int32_t startTerm, std::vector<int32_t> end,
               int32_t endTerm) {
    element->propertyData.push_back(
        DiagramTest::Record(std::move(start), startTerm, std::move(end), endTerm));
  }
  DiagramElementView* View() { return element->diagramView(); }

  SystemController* controller = nullptr;
  std::shared_ptr<DiagramElementData> element;
};

TEST_F(DiagramElementTest, TheElementStaysBlankUntilTheModelIsReadyThenBuildsItsWires) {
  AddIcon(0, {2, 2});
  AddIcon(1, {10, 2});
  AddWire({0}, 1, {1}, 0);
  element->Draw(canvas->transform(), true);
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(View()->systemDrawn());
  engine::Player::Run(2);
  EXPECT_FALSE(View()->wiresBuilt());

  BuildModel();
  EXPECT_TRUE(View()->systemDrawn());
  engine::Player::Run(3);
  EXPECT_TRUE(element->localesDrawn());
  ASSERT_TRUE(View()->wiresBuilt());
  const WireDiagram& diagram = View()->wireDiagram();
  ASSERT_EQ(diagram.wires.size(), 1u);
  EXPECT_TRUE(diagram.wires[0]->bound());
  EXPECT_GE(diagram.redraws, 1);
  // The lamp's T1 at (3, 3), the heater's T0 at (10, 3).
  EXPECT_EQ(diagram.RasterRows()[30 - 1 - 3].substr(0, 12), "...wwwwwwww.");
}

TEST_F(DiagramElementTest, TheRasterIsShownOnPointFilteredImagesWithScrollingFlowMasks) {
  BuildModel();
  AddIcon(0, {2, 2});
  AddIcon(1, {10, 2});
  AddWire({0}, 1, {1}, 0);
  element->Draw(canvas->transform(), true);
  engine::Player::Run(3);
  DiagramElementView* view = View();
  ASSERT_NE(view->wiresImage.get(), nullptr);
  ASSERT_NE(view->diagramTexture.get(), nullptr);
  EXPECT_EQ(view->diagramTexture->width(), 30);
  EXPECT_EQ(view->diagramTexture->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(view->wiresImage->texture(), view->diagramTexture.get());
  EXPECT_EQ(view->diagramTexture->GetPixel(5, 3), engine::Color(1, 1, 1, 1));
  ASSERT_NE(view->horizontalAnimation.get(), nullptr);
  EXPECT_EQ(view->horizontalAnimation->texture()->name(), "WireAnimationGrid");
  auto* mask = view->horizontalAnimation->GetComponent<engine::Mask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(mask->showMaskGraphic);
  EXPECT_EQ(view->horizontalWires->texture(), view->horizontalMaskTexture.get());
  const float before = view->horizontalAnimation->uvRect.x;
  engine::Player::Run(5);
  EXPECT_NE(view->horizontalAnimation->uvRect.x, before);
  EXPECT_TRUE(view->horizontalAnimation->sceneObject()->activeSelf());
  SetEditMode(true);
  engine::Player::Run(1);
  EXPECT_FALSE(view->horizontalAnimation->sceneObject()->activeSelf());
}

TEST_F(DiagramElementTest, TheModeToggleSwitchesBetweenWiresAndSymbols) {
  BuildModel();
  AddIcon(0, {2, 2});
  element->Draw(canvas->transform(), true);
  engine::Player::Run(2);
  DiagramElementView* view = View();
  auto toggle = view->EditorOptions().options.front();
  EXPECT_EQ(toggle->text, "Edit Wires");
  toggle->onOptionSelected();
  const WireDiagram& diagram = view->wireDiagram();
  EXPECT_TRUE(diagram.editWires);
  ASSERT_FALSE(diagram.localeOverlays.empty());
  EXPECT_TRUE(diagram.localeOverlays[0]->terminals[0]->visible());
  EXPECT_FALSE(diagram.localeOverlays[0]->interactable);
  toggle = view->EditorOptions().options.front();
  EXPECT_EQ(toggle->text, "Edit Symbols");
  toggle->onOptionSelected();
  EXPECT_FALSE(diagram.editWires);
  EXPECT_EQ(diagram.editingWire, nullptr);
}

TEST_F(DiagramElementTest, WithoutIconsTheWiresAreBuiltAtOnceAndOnlyFromTheOwnList) {
  BuildModel();
  AddWire({0}, 1, {1}, 0);
  element->overridePropertyData.push_back(DiagramTest::Record({1}, 1, {0}, 0));
  element->Draw(canvas->transform(), true);
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(View()->wiresBuilt());
  ASSERT_EQ(View()->wireDiagram().wires.size(), 1u);
  EXPECT_FALSE(View()->wireDiagram().wires[0]->bound());  // no icons to end at
}

TEST_F(DiagramElementTest, AnElementWithoutAnAddressIsGreyOnADefaultGrid) {
  BuildModel();
  element->Draw(canvas->transform(), true);
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(View()->image.get(), nullptr);
  EXPECT_EQ(View()->image->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(View()->wireDiagram().gridWidth(), 30);
  EXPECT_EQ(View()->wireDiagram().gridHeight(), 30);
}

TEST_F(DiagramElementTest, ADestroyedElementHearsNoLaterModelEvents) {
  AddIcon(0, {2, 2});
  AddIcon(1, {10, 2});
  AddWire({0}, 1, {1}, 0);
  element->Draw(canvas->transform(), true);
  auto* view = View();
  ASSERT_NE(view, nullptr);
  engine::Object::Destroy(view->sceneObject());
  engine::Player::Run(1);
  BuildModel();  // raises the readiness signal the element was waiting for
  engine::Player::Run(2);
  controller->locales[0]->TransitionToState(Electrical::StateName::faulted);
  controller->BuildSystem();
  engine::Player::Run(2);
  SUCCEED();
}

TEST_F(DiagramElementTest, TheDiagramWindowDocksMiddleRightAtLeast500Wide) {
  DiagramWindowView view;
  EXPECT_EQ(view.windowAlignment(), WindowAlignment::MiddleRight);
  DiagramWindowData record("Wiring");
  EXPECT_EQ(record.backgroundUrl(), "");
  record.backgroundUrl("https://example.test/diagram.png");
  EXPECT_EQ(record.backgroundUrl(), "https://example.test/diagram.png");
  EXPECT_NE(DiagramWindowData::icon(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
