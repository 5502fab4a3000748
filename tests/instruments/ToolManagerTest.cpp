/*
 * Checks how the tool manager lets go of a tool: by closing it, by the tool disabling itself and
 * by a reset. ActiveTool with an argument sets the open tool, and without one it reads it. The
 * fixture counts "Measurement Change" events, which tell a real close from a call that had nothing
 * to close.
 */
#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

class ToolManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The listener goes in after the base set-up and before a test touches a tool, so changes
    // counts from zero for each test.
    EventManager::Instance()->StartListening("Measurement Change", [this] { ++changes; });
  }
  int changes = 0;
};

TEST_F(ToolManagerTest, ClosingTheOpenToolHidesItAndAnnouncesTheChange) {
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Tool>();
  // Sets the open tool directly, without a registry entry. This raises no event itself, so the
  // single change counted below comes from the close.
  ToolManager::ActiveTool(meter);
  ToolManager::CloseActiveTool();
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr);
  EXPECT_FALSE(meter->sceneObject()->activeSelf());
  EXPECT_EQ(changes, 1);

  ToolManager::CloseActiveTool();
  EXPECT_EQ(changes, 1) << "no open tool: nothing, and no event";
}

TEST_F(ToolManagerTest, DisablingAToolThatIsNotOpenDoesNothing) {
  auto* open = engine::SceneObject::Create("Open")->AddComponent<Tool>();
  auto* other = engine::SceneObject::Create("Other")->AddComponent<Tool>();
  ToolManager::ActiveTool(open);
  // Disabling acts only on the open tool, so the other one keeps its object active.
  other->ToolDisable();
  EXPECT_TRUE(other->sceneObject()->activeSelf());
}

// A tool that puts itself away (the multimeter dialled to Off, the tape after its line
// step) is closed: the manager holds no open tool, and opening it again shows it rather
// than closing the hidden tool.
TEST_F(ToolManagerTest, AToolPutAwayByItselfIsClosedAndOpensAgain) {
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Tool>();
  meter->toolName = "Multimeter";
  // OpenTool looks a tool up by name, so the name is set and the tool registered before it is
  // called.
  ToolManager::RegisterTool(meter);
  ToolManager::OpenTool("Multimeter");
  ASSERT_EQ(ToolManager::ActiveTool(), meter);
  meter->ToolDisable();
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr);
  EXPECT_FALSE(meter->sceneObject()->activeSelf());
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(ToolManager::ActiveTool(), meter);
  EXPECT_TRUE(meter->sceneObject()->activeSelf());
}

TEST_F(ToolManagerTest, ResetForgetsTheOpenToolAndTheRegistry) {
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Tool>();
  // Fills the registry directly, so the emptiness checked after the reset is not true from the
  // start.
  ToolManager::tools().emplace_back(meter);
  ToolManager::ActiveTool(meter);
  ToolManager::Reset();
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr);
  EXPECT_TRUE(ToolManager::tools().empty());
  EXPECT_TRUE(meter->sceneObject()->activeSelf()) << "Reset hides nothing";
  // Unlike CloseActiveTool, Reset drops the tool without a "Measurement Change" event.
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace Quorvanta::Tests
