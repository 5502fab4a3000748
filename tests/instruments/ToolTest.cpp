/*
 * Covers the life of a tool from registration through opening, switching and closing, along with
 * what the interaction device carries meanwhile. Tools are registered under a name and opened by
 * that name, and an opened tool can be attached to the device or merely given placement arguments.
 * Further tests cover the merged collider surface, centring on touch and the actions a tool
 * completes. Several settings used here are static, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "instruments/Tool.h"
#include "instruments/ToolAction.h"
#include "instruments/ToolManager.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

// Adds nothing to the base device; the tests need one only to read its snap filter and tracked
// objects.
class Device : public InteractionSystem::InteractionDevice {};

class ToolTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    events->StartListening("ToolActive", engine::Delegate<>([this] { ++activations; }));
    // The local shared pointer ends with SetUp, so the raw pointer kept in device is usable only
    // while the InteractionManager holds the object.
    auto made = std::make_shared<Device>();
    device = made.get();
    InteractionSystem::InteractionManager::AddInput(made, true);
  }
  void TearDown() override {
    // The camera check is static and would otherwise carry a test's lambda into the next test.
    Tool::cameraStillFlying() = {};
    EngineTest::TearDown();
  }
  Tool* Make(const std::string& name) {
    auto* tool = engine::SceneObject::Create(name)->AddComponent<Tool>();
    // The name must be set before registering, as lookups go by toolName and not by the name of
    // the scene object.
    tool->toolName = name;
    tool->RegisterWithToolManager();
    return tool;
  }
  EventManager* events = nullptr;
  Device* device = nullptr;
  int activations = 0;
};

TEST_F(ToolTest, OpeningSwitchesToolsAndOpeningTheOpenToolClosesIt) {
  Tool* meter = Make("Multimeter");
  Tool* saw = Make("Saw");
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(ToolManager::ActiveTool(), meter);
  EXPECT_EQ(device->snapFilter, "Multimeter") << "the tool device carries it under its name";
  EXPECT_EQ(activations, 1);

  ToolManager::OpenTool("Saw");
  EXPECT_EQ(ToolManager::ActiveTool(), saw);
  EXPECT_FALSE(meter->sceneObject()->activeSelf()) << "the old tool was disabled first";
  EXPECT_EQ(activations, 2);

  // Opening the tool that is already open works as a toggle and closes it.
  ToolManager::OpenTool("Saw");
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr);
  EXPECT_FALSE(saw->sceneObject()->activeSelf());
  EXPECT_EQ(device->snapFilter, "");
  EXPECT_EQ(activations, 2) << "closing by opening again raises no ToolActive";
}

TEST_F(ToolTest, TheFirstOfTwoToolsOfOneNameWins) {
  Tool* first = Make("Meter");
  Make("Meter");
  EXPECT_EQ(ToolManager::GetToolByName("Meter"), first);
  EXPECT_EQ(ToolManager::GetToolByName("meter"), nullptr) << "names match exactly";
  first->RegisterWithToolManager();
  // The two entries are the two tools called Meter. A duplicate name is kept in the list, but a
  // second registration of the same tool adds nothing.
  EXPECT_EQ(ToolManager::tools().size(), 2u) << "registering twice keeps one entry";
}

// An unknown name puts the open tool away, and the tool is closed with it: opening it
// again shows it (it once stayed the "open" tool while hidden, and the next open closed it).
TEST_F(ToolTest, AnUnknownNamePutsTheOpenToolAwayAndItOpensAgain) {
  Tool* meter = Make("Multimeter");
  ToolManager::OpenTool("Multimeter");
  // The failed lookup still closes the current tool, so no tool is open afterwards.
  ToolManager::OpenTool("Nothing");
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr);
  EXPECT_FALSE(meter->sceneObject()->activeSelf());
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(ToolManager::ActiveTool(), meter);
  EXPECT_TRUE(meter->sceneObject()->activeSelf());
}

TEST_F(ToolTest, AThrowingToolActiveListenerDoesNotStopTheOpen) {
  Tool* meter = Make("Multimeter");
  // Joins the counting listener from SetUp on the same event. The exception must not escape
  // OpenTool or leave the tool hidden or unset.
  events->StartListening("ToolActive",
                         engine::Delegate<>([] { throw std::runtime_error("boom"); }));
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(ToolManager::ActiveTool(), meter);
  EXPECT_TRUE(meter->sceneObject()->activeSelf());
}

TEST_F(ToolTest, WithoutAttachOnStartupAToolOnlyGetsItsPlacementArguments) {
  Tool* meter = Make("Multimeter");
  // Must be set before opening, since it decides whether the tool goes onto the device.
  meter->attachToMouseOnStartup = false;
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(device->snapFilter, "");
  EXPECT_TRUE(device->trackedObjects.empty());
  // The size is asserted first because the next check reads element 0.
  ASSERT_EQ(meter->interactionArgs.size(), 1u);
  EXPECT_EQ(meter->interactionArgs[0]->type,
            InteractionSystem::StateTransitionCondition::Placement);
}

TEST_F(ToolTest, BoxesMergeIntoOneSurface) {
  std::vector<engine::Ref<engine::BoxCollider>> boxes;
  for (int i = 0; i < 3; ++i) {
    auto* box = engine::SceneObject::Create("Box")->AddComponent<engine::BoxCollider>();
    box->transform()->position({static_cast<float>(i), 0.0f, 0.0f});
    boxes.emplace_back(box);
  }
  // A null entry is skipped: it adds no corners or triangles to the totals below.
  boxes.emplace_back(nullptr);
  engine::Mesh* mesh = Tool::BuildCompositeSurface(boxes);
  EXPECT_EQ(mesh->name(), "composite");
  // Three boxes of 8 corners give 24 vertices. Each box has 12 triangles, or 36 indices, which
  // makes 108 indices in all.
  EXPECT_EQ(mesh->vertices().size(), 24u);
  EXPECT_EQ(mesh->triangles().size(), 36u * 3u) << "36 triangles";
  EXPECT_EQ(mesh->tangents().size(), 24u);
  // Corner 6 of the second box is its (+,+,+) corner in world space.
  EXPECT_EQ(mesh->vertices()[8 + 6], (engine::Vector3{1.5f, 0.5f, 0.5f}));
  // Indices are shifted by the corners already written, so the second box, whose indices begin at
  // position 36, starts from vertex 8 and not 0.
  EXPECT_EQ(mesh->triangles()[36], 8) << "the second box's triangles start at its corners";
}

TEST_F(ToolTest, OnTouchALegacyToolIsCentredAfterTheCameraSettles) {
  struct Case {
    bool cameraFlying;
    int framesBefore;  // still not centred after these
    int framesAfter;   // centred after these
  };
  // With the camera at rest, centring comes between frames 5 and 8. In the second case the camera
  // reports flying for the whole run, yet the tool is centred between frames 30 and 40, so the
  // wait has an upper limit.
  for (const Case c : {Case{false, 5, 8}, Case{true, 30, 40}}) {
    // Gives each case a fresh engine, which is why the tool is created and registered again inside
    // the loop.
    engine::Engine::Reset();
    InteractionSystem::InteractionManager::isTouch() = true;
    Tool::cameraStillFlying() = [c] { return c.cameraFlying; };
    auto* tool = engine::SceneObject::Create("Chalk line")->AddComponent<Tool>();
    tool->toolName = "Chalk line";
    tool->interactionConfiguration =
        std::make_shared<InteractionSystem::InteractionConfiguration>();
    tool->RegisterWithToolManager();
    engine::Player::Run(2);  // the load closes every tool once
    ToolManager::OpenTool("Chalk line");
    ASSERT_TRUE(tool->sceneObject()->activeSelf());
    engine::Player::Run(c.framesBefore);
    EXPECT_FALSE(tool->centred) << "camera flying " << c.cameraFlying;
    // Runs only the remaining frames, so framesAfter counts from the opening and not from the
    // first check.
    engine::Player::Run(c.framesAfter - c.framesBefore);
    EXPECT_TRUE(tool->centred) << "camera flying " << c.cameraFlying;
    // The touch flag is static, so it is cleared before another case or test can see it.
    InteractionSystem::InteractionManager::isTouch() = false;
  }
}

TEST_F(ToolTest, AToolActionFinishesOnAnythingButACancel) {
  auto* step = engine::SceneObject::Create("Nail")->AddComponent<ToolAction>();
  step->toolName = "Hammer";
  step->id = "nail";
  EXPECT_EQ(step->DeviceSnapFilter(), "Hammer");
  EXPECT_FALSE(step->Highlight(nullptr, true));
  // An end code of -1 is the cancel and leaves the step open; 2 stands here for the other codes.
  step->EndInteract(nullptr, -1);
  EXPECT_FALSE(step->isFinished);
  step->EndInteract(nullptr, 2);
  EXPECT_TRUE(step->isFinished);
}

TEST_F(ToolTest, AToolCarriedOntoAnActionCompletesItOnContact) {
  Tool* hammer = Make("Hammer");
  auto* step = engine::SceneObject::Create("Nail")->AddComponent<ToolAction>();
  step->toolName = "Hammer";
  // The names already match at this point, so InteractOnCollide alone separates this call from the
  // second one.
  hammer->SnapTo(step);
  EXPECT_FALSE(step->isFinished) << "only a tool that interacts on collision";
  hammer->InteractOnCollide = true;
  hammer->SnapTo(step);
  EXPECT_TRUE(step->isFinished);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
