/*
 * Drives the node-and-wire editor that EMSWebEditor builds over a controller's system definition.
 * The fixture parses one small JSON model, hands it to a SystemController and initialises an
 * editor on it, so the tests start from three top nodes and one drawable wire. They call the
 * views' pointer handlers directly in place of real input, then read back geometry, selection, log
 * lines and the definition itself. The last two tests work through the controller's own editor
 * slot instead, opening and closing it by call or by a bar button; the button test also changes
 * the process-wide user and has to replace it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/Locale.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/QuorvantaButton.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A leaf node with one property, a transformer (two levels below it), a node with three
// properties, one of them dependent, and a wire to a node that does not exist.
constexpr const char* kModel = R"({"locales":[
  {"type":"Locale","name":"Leaf","cachedEditorPosition":[100,50],
   "propertyValues":[{"name":"temperature","value":1,"type":0}]},
  {"type":"Transformer","name":"T","cachedEditorPosition":[300,50]},
  {"type":"Locale","name":"Three","propertyValues":[{"name":"temperature","value":1,"type":0},
    {"name":"pressure","value":1,"type":1},{"name":"speed","value":1,"type":0}]}],
  "localeConnections":[{"start":[1,0,0],"finish":[1,1,0]},{"start":[9,0],"finish":[1,0]}],
  "propertyConnections":[{"sourceLocale":[0],"sourceName":"temperature","sinkLocale":[2],"sinkName":"nothing"}]})";

class EMSWebEditorTest : public engine::testing::EngineTest {
 protected:
  // The definition has to be in place before the editor is made and initialised on the controller.
  // A failed ASSERT here makes gtest skip the test body, so the tests use `editor` and its
  // definition without a null check.
  void SetUp() override {
    EngineTest::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(kModel);
    ASSERT_NE(controller->systemDefinition, nullptr);
    editor = std::make_unique<EMSWebEditor>(*controller);
    editor->Init();
  }
  // Not owned: the component belongs to its scene object, and the pointer dangles once that object
  // is destroyed.
  SystemController* controller = nullptr;
  // Built on a reference to the controller, so it must go before the controller does.
  std::unique_ptr<EMSWebEditor> editor;
};

// Sizes grow with the depth below a node: the childless leaf gets radius 20 and the transformer,
// with two levels under it, gets 40. The view's size is the diameter, hence 40 for the leaf.
TEST_F(EMSWebEditorTest, NodesLayOutByDepthAndDotsSitOnTheLeftRim) {
  ASSERT_EQ(editor->locales.size(), 3u);
  EMSLocaleNodeView& leaf = *editor->locales[0];
  EXPECT_EQ(leaf.radius, 20.0f);
  EXPECT_EQ(leaf.size.x, 40.0f);
  EXPECT_EQ(leaf.position.x, 100.0f);
  EMSLocaleNodeView& transformer = *editor->locales[1];
  EXPECT_EQ(transformer.radius, 40.0f);
  ASSERT_EQ(transformer.children.size(), 2u);
  // Two top-level children split 360 degrees in halves, giving -180 and 0. Two nested children
  // split it in thirds, because the parent's side counts as a slot: -240 and -120 are taken and 0
  // stays free.
  struct Angle {
    std::vector<int32_t> path;
    float degrees;
  };
  // Top-level children share the circle; nested ones leave the slot towards the parent.
  const Angle angles[] = {{{1, 0}, -180}, {{1, 1}, 0}, {{1, 0, 0}, -240}, {{1, 0, 1}, -120}};
  for (const Angle& a : angles) {
    EMSLocaleNodeView* node = editor->GetLocaleNode(a.path);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->angleOffset, a.degrees);
  }
  ASSERT_EQ(leaf.properties.size(), 1u);
  EXPECT_FLOAT_EQ(leaf.properties[0]->angleOffset, 270.0f);
  // The dot's position is relative to its node, so the left rim is minus the radius, -20. The
  // tolerance absorbs the rounding of the trigonometry.
  EXPECT_NEAR(leaf.properties[0]->position.x, -20.0f, 1e-4);
  const EMSLocaleNodeView& three = *editor->locales[2];
  ASSERT_EQ(three.properties.size(), 3u);
  // With three dots the middle one keeps the 270 degrees that a single dot gets, and the others
  // spread around it.
  EXPECT_FLOAT_EQ(three.properties[1]->angleOffset, 270.0f);
  EXPECT_LT(three.properties[0]->angleOffset, 270.0f);
  EXPECT_EQ(editor->GetPropertyNode({0}, "temperature"), leaf.properties[0].get());
  EXPECT_EQ(editor->GetPropertyNode({0}, "pd"), nullptr);
  EXPECT_NE(leaf.properties[0]->datum, nullptr);
}

TEST_F(EMSWebEditorTest, AConnectorIsA21PointCurveBetweenTheRims) {
  // The model lists two wires, but the second starts at [9,0], which does not exist, so one view
  // is made.
  ASSERT_EQ(editor->connectors.size(), 1u);
  editor->RedrawConnectors(1);
  const auto& wire = dynamic_cast<EMSLocaleConnectorView&>(*editor->connectors[0]);
  // Recomputes the expected end of the wire on its own: the node's centre on the canvas plus its
  // direction scaled by the radius.
  const auto anchor = [](const EMSLocaleNodeView& n) {
    const engine::Vector2 d = EditorDirection(n.angleOffset);
    const engine::Vector2 p = n.CanvasPosition();
    return engine::Vector2(p.x + d.x * n.radius, p.y + d.y * n.radius);
  };
  // 21 points make 20 segments, so index 10, used below, is the middle of the curve.
  ASSERT_EQ(wire.line.points.size(), 21u);
  EXPECT_NEAR(wire.line.points.front().x, anchor(*wire.startLocale).x, 1e-3);
  EXPECT_NEAR(wire.line.points.back().y, anchor(*wire.endLocale).y, 1e-3);
  EXPECT_EQ(wire.line.width, 2.0f);
  EXPECT_EQ(wire.line.draws, 1);
  // Panning moves the curve with the nodes.
  const float before = wire.line.points[10].x;
  editor->DragCanvas({15, 0});
  editor->RedrawConnectors(2);
  EXPECT_NEAR(wire.line.points[10].x, before + 15, 1e-3);
}

// The capture starts after SetUp, so it misses what the fixture's editor logged in Init; a count
// of 0 shows that redrawing does not repeat it. A fresh editor is needed to see the warnings, and
// its count stays 1 across Init and a redraw. The property link fails because node [2] has no
// property called "nothing".
TEST_F(EMSWebEditorTest, ConnectionsNamingNoNodeAreNotDrawnAndLoggedOnce) {
  engine::LogCapture log;
  editor->RedrawAll();
  editor->RedrawAll();
  EXPECT_EQ(editor->connectors.size(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "names no node"), 0u);  // told at Init already
  EMSWebEditor fresh(*controller);
  fresh.Init();
  fresh.RedrawAll();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the wire [9,0] to [1,0] names no node"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the property link"), 1u);
}

// The drag goes to a node two levels down, yet the top node takes the offset: 300 + 10 = 310 and
// 50 - 5 = 45. Both the view and the stored editor position must change, or the layout would be
// lost with the view. The click that follows the drag is swallowed, so moving a node does not
// select it.
TEST_F(EMSWebEditorTest, DraggingASubNodeMovesItsTopNodeWithoutSelecting) {
  EMSLocaleNodeView* sub = editor->GetLocaleNode({1, 0, 1});
  ASSERT_NE(sub, nullptr);
  sub->OnDrag({10, -5});
  sub->OnEndDrag();
  sub->OnPointerClick(true);
  EXPECT_EQ(editor->currentSelection, nullptr);
  EXPECT_EQ(editor->locales[1]->position.x, 310.0f);
  EXPECT_EQ(controller->systemDefinition->locales[1]->cachedEditorPosition,
            (std::vector<float>{310, 45}));
  // A later click selects; selecting another node deselects it.
  sub->OnPointerClick(true);
  EXPECT_EQ(editor->currentSelection, sub);
  EXPECT_TRUE(editor->optionsPanelShown);
  EMSPropertyNodeView& dependent = *editor->locales[2]->properties[1];
  ASSERT_TRUE(dependent.isDependent);
  EXPECT_FALSE(dependent.connected);
  dependent.OnPointerClick(true);
  EXPECT_FALSE(sub->selected);
  EXPECT_EQ(dependent.color.r, EMSWebEditor::propertySelected.r);
  // Selecting null clears the selection: the dot gets back the normal colour for dependent
  // properties and the options panel closes.
  editor->Selected(nullptr);
  EXPECT_EQ(dependent.color.g, EMSWebEditor::depPropertyNormal.g);
  EXPECT_FALSE(editor->optionsPanelShown);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

namespace Quorvanta::Electrical::testing {
namespace {

// `opened` shares ownership of the first editor, so it outlives its closing. That lets the test
// see that closing emptied its nodes, and it keeps the address from being reused, which makes the
// comparison with the second editor meaningful.
TEST_F(EMSWebEditorTest, TheControllerTogglesOneEditorRedrawsItEachFrameAndClosesIt) {
  controller->SpawnEditor();
  const std::shared_ptr<EMSWebEditor> opened = controller->editor;
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->connectors.size(), 1u);
  const int64_t before = opened->connectors[0]->line.draws;
  controller->RedrawEditor();
  EXPECT_EQ(opened->connectors[0]->line.draws, before + 1);
  controller->SpawnEditor();
  EXPECT_EQ(controller->editor, nullptr) << "the second press closes the open editor";
  EXPECT_TRUE(opened->locales.empty());
  controller->SpawnEditor();
  ASSERT_NE(controller->editor, nullptr);
  EXPECT_NE(controller->editor, opened);
  controller->CloseEditor();
  EXPECT_EQ(controller->editor, nullptr);
  // With no editor open this must simply return; the test passes if it does not crash.
  controller->RedrawEditor();
}

TEST_F(EMSWebEditorTest, EditModeGivesTheBarOneEMSEditorButtonThatTogglesTheEditor) {
  auto user = std::make_shared<WebPlatform::User>("Author", "token");
  user->member = std::make_shared<WebPlatform::Member>();
  user->member->role = std::make_shared<WebPlatform::Role>();
  user->member->role->permissions = {"SceneCreate"};
  WebPlatform::UserBridge::user() = user;
  engine::SceneObject::Create("Canvas")->AddComponent<UI::ResourceUI::UIRootLoader>();
  // Edit mode is entered twice, with a frame after each, to show that repeating it does not add a
  // second button.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(UI::ResourceUI::UIRootLoader::SetEditMode(true));
    engine::Player::Frame();
  }
  UI::SimulationUIEditorBarView* bar = UI::SimulationUIEditorBar::view();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->buttonTexts, (std::vector<std::string>{"EMS Editor"}));
  bar->buttons[0]->onClick.Invoke();
  EXPECT_NE(controller->editor, nullptr);
  bar->buttons[0]->onClick.Invoke();
  EXPECT_EQ(controller->editor, nullptr);
  // The fixture's editor refers to the controller, so it is released before the controller's
  // object is destroyed.
  editor.reset();
  engine::Object::DestroyImmediate(controller->sceneObject());
  EXPECT_TRUE(bar->buttonTexts.empty()) << "the model takes its button with it";
  // The user slot outlives the test; a blank user keeps the author's permission from reaching
  // later tests.
  WebPlatform::UserBridge::user() = std::make_shared<WebPlatform::User>();
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
