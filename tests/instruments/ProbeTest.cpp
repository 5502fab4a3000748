/*
 * Follows a probe through its states (on the tool, probing, snapped, attached) and checks what
 * each change does to nodes, layers, messages and visibility. The fixture builds a meter with two
 * probes, loads it and opens it. A test then moves a probe step by step with BeginInteract,
 * UpdateInteract and EndInteract, where hand->snaps holds the points within reach, or in one go
 * with Drag. Frames pass when a test calls Player::Run, so a state that changes at once can be
 * told from a movement that takes time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

class ProbeTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    tool = engine::SceneObject::Create("Meter")->AddComponent<ProbeTool>();
    tool->toolName = "Meter";
    black = AddProbe(tool, "Black");
    red = AddProbe(tool, "Red");
    // The order fixes the indices: black is 0 and red is 1, which the attach events and the search
    // for a free probe below depend on.
    tool->probes = {black, red};
    black->transform()->localPosition({0.1f, 0.0f, 0.0f});
    engine::Player::Run(2);  // the probes start, then their home positioners
    Load(tool);
    ToolManager::OpenTool("Meter");
  }
  ProbeTool* tool = nullptr;
  Probe* black = nullptr;
  Probe* red = nullptr;
};

TEST_F(ProbeTest, MovingToANewPointDetachesTheOldNodeBeforeAttachingTheNew) {
  auto first = Node("L1");
  auto second = Node("L2");
  MeasurementAction* a = Point("A", first);
  MeasurementAction* b = Point("B", second);
  std::vector<std::string> order;
  for (const auto& node : {first, second}) {
    // Copied, because the listeners outlive this pass of the loop; `order` lives as long as the
    // test and can be captured by reference.
    const std::string name = node->name;
    node->onProbeAttach.Add(
        [&order, name](int32_t i) { order.push_back("+" + name + std::to_string(i)); });
    node->onProbeDetach.Add(
        [&order, name](int32_t i) { order.push_back("-" + name + std::to_string(i)); });
  }
  red->BeginInteract(hand);
  hand->snaps = {a};
  red->UpdateInteract(hand, -1, 1.0f);
  EXPECT_EQ(red->state, Probe::State::Snapped);
  EXPECT_EQ(red->CurrentLocale(), first);
  hand->snaps = {b};
  red->UpdateInteract(hand, -1, 1.0f);
  // Each entry is sign, node name, probe index: "+L11" is red (index 1) landing on L1. Moving
  // straight from A to B must give "-L11" before "+L21", so that red is not counted on two nodes
  // at once.
  EXPECT_EQ(order, (std::vector<std::string>{"+L11", "-L11", "+L21"}));
  // The second argument picks the snap to land on: 0 is B here, while -1 in other tests means
  // released on nothing.
  red->EndInteract(hand, 0);
  EXPECT_EQ(red->state, Probe::State::Attached);
  EXPECT_EQ(red->currentAttachment(), "B");
  EXPECT_EQ(b->probeAttached.get(), red);
}

TEST_F(ProbeTest, ASnappedProbeSitsOnItsOwnLayerAndLeavesItForAnother) {
  MeasurementAction* a = Point("A", Node("L1"));
  black->BeginInteract(hand);
  hand->snaps = {a};
  black->UpdateInteract(hand, -1, 1.0f);
  EXPECT_EQ(black->sceneObject()->layer(), 24);
  // An empty snap list at the next update is what takes the probe off the point; EndInteract is
  // not needed for it.
  hand->snaps.clear();
  black->UpdateInteract(hand, -1, 1.0f);
  EXPECT_EQ(black->state, Probe::State::Probing);
  EXPECT_EQ(black->sceneObject()->layer(), 8);
  EXPECT_EQ(black->CurrentLocale(), nullptr) << "leaving the point clears the node";
}

TEST_F(ProbeTest, ReleasedOnNothingAProbeGoesHomeAndStopsMeasuring) {
  Hear({"Stop Measuring"});
  // Read before the probe is moved, as the place it must return to.
  const engine::Vector3 home = black->transform()->position();
  black->BeginInteract(hand);
  black->transform()->position({3.0f, 1.0f, 0.0f});
  black->EndInteract(hand, -1);
  EXPECT_EQ(heard, std::vector<std::string>{"Stop Measuring"});
  EXPECT_EQ(black->state, Probe::State::OnTool);
  EXPECT_EQ(black->currentAttachment(), "tool");
  // State and attachment change at once, but the movement takes frames: after 3 the probe is still
  // away, after 9 in total it is within 1e-4 of home.
  engine::Player::Run(3);
  EXPECT_NE(black->transform()->position(), home) << "still on its way";
  engine::Player::Run(6);
  EXPECT_LT(engine::Vector3::Distance(black->transform()->position(), home), 1e-4f);
}

TEST_F(ProbeTest, AnAttachmentIsAnnouncedOnce) {
  Hear({"MeterProbeAttached", "MeterProbesAttached"});
  tool->SetMeasurementType(MT::Voltage);
  Drag(black, Point("A", Node("L1")));
  EXPECT_EQ(heard, std::vector<std::string>{"MeterProbeAttached"});
  // Cleared so that the second list shows red's messages alone: its own, then the plural one that
  // had to wait until both probes were on points.
  heard.clear();
  Drag(red, Point("B", Node("L2")));
  EXPECT_EQ(heard, (std::vector<std::string>{"MeterProbeAttached", "MeterProbesAttached"}));
}

TEST_F(ProbeTest, AnAlwaysProbingProbeRaisesEnterTwiceThenOnce) {
  black->alwaysProbing = true;
  int entered = 0;
  int exited = 0;
  black->onEnterBounds.AddListener(engine::Delegate<>([&entered] { ++entered; }));
  black->onExitBounds.AddListener(engine::Delegate<>([&exited] { ++exited; }));
  MeasurementAction* a = Point("A", Node("L1"));
  auto* collider = a->GetComponent<engine::Collider>();
  black->OnTriggerEnter(*collider);
  EXPECT_EQ(entered, 2) << "out of bounds: once from the flag, once directly";
  black->OnTriggerEnter(*collider);
  EXPECT_EQ(entered, 3);
  black->OnTriggerExit(*collider);
  // A single exit raises the event twice, as the first entry did: once from the flag and once
  // directly.
  EXPECT_EQ(exited, 2);
  MeasurementAction* other = Point("Other", Node("L2"), MT::Resistance);
  black->OnTriggerEnter(*other->GetComponent<engine::Collider>());
  EXPECT_EQ(entered, 3) << "a point of another type is ignored";
}

TEST_F(ProbeTest, ANewRescaleReplacesTheRunningOne) {
  black->dontResizeProbe = false;
  black->Rescale({2.0f, 2.0f, 2.0f});
  engine::Player::Run(2);
  const float midway = black->transform()->localScale().x;
  EXPECT_GT(midway, 1.0f);
  EXPECT_LT(midway, 2.0f);
  // Starts while the first rescale is between 1 and 2. If both kept running they would write the
  // same scale in turn, and the exact comparison with 0.5 could fail.
  black->Rescale({0.5f, 0.5f, 0.5f});
  engine::Player::Run(10);
  EXPECT_EQ(black->transform()->localScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(ProbeTest, AProbeOutsideTheNewModeIsSentHomeAndHidden) {
  tool->SetMeasurementType(MT::Voltage);
  Drag(black, Point("A", Node("L1")));
  red->dontDisableWhenNotNeeded = true;
  Drag(red, Point("B", Node("L2")));
  tool->Measurement(MT::Resistance);
  EXPECT_EQ(black->state, Probe::State::OnTool);
  EXPECT_FALSE(black->sceneObject()->activeSelf());
  EXPECT_EQ(red->state, Probe::State::OnTool);
  EXPECT_TRUE(red->sceneObject()->activeSelf()) << "marked to stay";
  // The mode is already Resistance, so it is the longer list of allowed types, read again at the
  // second call, that brings black back.
  black->allowedMeasurementTypes.push_back(MT::Resistance);
  tool->Measurement(MT::Resistance);
  EXPECT_TRUE(black->sceneObject()->activeSelf());
  EXPECT_EQ(black->measurementType, MT::Resistance);
}

TEST_F(ProbeTest, AProbeHoldsItsNodeWeakly) {
  std::shared_ptr<Locale> node = Locale::New();
  MeasurementAction* a = Point("A", node);
  Drag(black, a);
  ASSERT_EQ(black->CurrentLocale(), node);
  // The link's reference goes first and the test's own next. If the probe held a strong one, the
  // node would survive both and CurrentLocale would still return it.
  a->GetComponent<Electrical::LinkToLocale>()->SetLocale(nullptr);
  node.reset();
  EXPECT_EQ(black->CurrentLocale(), nullptr) << "the dropped node is not kept alive";
  const std::shared_ptr<Locale> rebuilt = Locale::New();
  a->GetComponent<Electrical::LinkToLocale>()->SetLocale(rebuilt);
  EXPECT_EQ(black->CurrentLocale(), rebuilt) << "the point's link knows the new node";
}

TEST_F(ProbeTest, AProbeAwayFromTheToolLeavesItsGhostAtHome) {
  Probe* clamp = AddProbe(tool, "Clamp");
  clamp->sceneObject()->AddComponent<engine::MeshFilter>()->sharedMesh(engine::Mesh::Create("jaw"));
  clamp->sceneObject()->AddComponent<engine::MeshRenderer>()->sharedMaterial(
      engine::Material::Create("Standard"));
  // The probe's own object is copied, so its mesh and material have to be in place before Init.
  clamp->objectToCopy = clamp->sceneObject();
  clamp->Init();
  ASSERT_TRUE(clamp->copiedObject);
  EXPECT_EQ(clamp->copiedObject->name(), "Probe body");
  EXPECT_EQ(clamp->snapPoints.size(), 2u) << "the ghost is a handle too";
  EXPECT_FALSE(clamp->cloneMesh->enabled());
  const engine::Material* ghost = clamp->cloneMesh->sharedMaterial();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->renderQueue(), 3000);
  clamp->BeginInteract(hand);
  EXPECT_TRUE(clamp->cloneMesh->enabled());
  EXPECT_TRUE(clamp->staticCollider->enabled());
  clamp->EndInteract(hand, -1);
  EXPECT_FALSE(clamp->cloneMesh->enabled()) << "home again: no ghost";
}

TEST_F(ProbeTest, AProbeWithoutAToolStaysInert) {
  auto* stray = engine::SceneObject::Create("Stray")->AddComponent<Probe>();
  // One frame lets the probe start, which is when the missing tool is logged. The calls after it
  // must work with a null tool.
  engine::Player::Run(1);
  EXPECT_FALSE(stray->tool);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no tool"), 1u);
  stray->Init();
  stray->BeginInteract(hand);
  hand->snaps = {Point("A", Node("L1"))};
  stray->UpdateInteract(hand, -1, 1.0f);
  stray->EndInteract(hand, 0);
  EXPECT_EQ(stray->state, Probe::State::Attached) << "it still rests where it is put";
  EXPECT_EQ(stray->probeIndex(), -1);
}

TEST_F(ProbeTest, SkippingAPointPutsTheOpenToolsProbeOnIt) {
  tool->SetMeasurementType(MT::Voltage);
  MeasurementAction* a = Point("A", Node("L1"));
  a->Skip();
  EXPECT_EQ(black->GetProbeTarget(), a->sceneObject()) << "the first free probe of its type";
  EXPECT_EQ(red->state, Probe::State::OnTool);
  // Closing also takes black off A; otherwise the last check would still find A's object as its
  // target.
  ToolManager::CloseActiveTool();
  MeasurementAction* b = Point("B", Node("L2"));
  b->Skip();
  EXPECT_EQ(black->GetProbeTarget(), nullptr) << "without an open probe tool nothing happens";
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
