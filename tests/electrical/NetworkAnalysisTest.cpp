#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/definition/SystemDefinition.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Electrical::testing {
namespace {

// 12 V between A ("T0" of the source) and B ("T1"); 100 ohm from A to the middle node,
// 200 ohm from there back to B.
Definition Divider(bool groundSet = true) {
  Definition d;
  d.Source("V", 12).Resistor("R1", 100).Resistor("R2", 200);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {2, 0}).Wire({2, 1}, {0, 1});
  if (groundSet) d.extra = "\"groundTerminal\":[0,1]";
  return d;
}

class NetworkAnalysisTest : public CircuitTest {};

TEST_F(NetworkAnalysisTest, ADividerSolvesToItsPotentialsAndSourceCurrent) {
  Build(Divider());
  ASSERT_TRUE(controller->systemReady);
  EXPECT_FLOAT_EQ(V(0, 0), 12.0f);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(V(0, 1), 0.0f);
  EXPECT_EQ(Term(0, 1)->node, 0);  // the ground terminal's node is node 0
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.04f);
  // The components' own readings follow from the potentials.
  EXPECT_FLOAT_EQ(Value({1}, Measurable::pd), 4.0f);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::pd), 8.0f);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::current), 0.04f);
  EXPECT_EQ(controller->singularMatrix, 0);
}

TEST_F(NetworkAnalysisTest, WithoutAGroundTheSecondTerminalOfTheFirstSourceIsWrittenIn) {
  Build(Divider(false));
  EXPECT_EQ(controller->systemDefinition->groundTerminal, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(controller->systemDefinition->GroundTerminalGuid(), Term(0, 1)->guid);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(V(0, 1), 0.0f);
}

// Extra parts hung on the divider, and what the divider reads with them.
struct Attachment {
  std::string name;
  std::string type;
  std::vector<std::vector<int32_t>> wires;  // pairs, from the new node (3) to the divider
  float expectedAtT0, expectedAtT1;         // the new node's terminals
  bool floats;                              // one of its nodes is left out of the solve
};

class AttachmentTest : public CircuitTest, public ::testing::WithParamInterface<Attachment> {};

TEST_P(AttachmentTest, TheDividerSolvesAsBefore) {
  const Attachment& a = GetParam();
  Definition d = Divider();
  d.Node(a.type, "X");
  for (size_t i = 0; i + 1 < a.wires.size(); i += 2)
    d.Wire(a.wires[i], a.wires[i + 1]);
  Build(d);
  EXPECT_FLOAT_EQ(V(0, 0), 12.0f);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.04f);
  EXPECT_FLOAT_EQ(V(3, 0), a.expectedAtT0);
  EXPECT_FLOAT_EQ(V(3, 1), a.expectedAtT1);
  EXPECT_EQ(controller->ignoreNodes.size(), a.floats ? 1u : 0u);
  EXPECT_EQ(controller->singularMatrix, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttachmentTest,
    ::testing::Values(
        // Both terminals on the middle node: its entries cancel on one diagonal.
        Attachment{
            "OnOneNode", "ElectricalComponent", {{3, 0}, {1, 1}, {3, 1}, {1, 1}}, 8, 8, false},
        // One terminal loose: no current, the loose side takes the other side's potential.
        Attachment{"LooseTerminal", "ElectricalComponent", {{3, 0}, {1, 1}}, 8, 8, false},
        // A switch is no conductance: its loose terminal floats, is left out and reads 0.
        Attachment{"FloatingSwitchTerminal", "Switch", {{3, 0}, {1, 1}}, 8, 0, true}),
    qv::test::CaseName{});

TEST_F(NetworkAnalysisTest, FloatingNodesAreLeftOutForAtMostSixRuns) {
  // A chain of 1 ohm parts joined to the divider's ground by one wire; cut loose, the
  // chain floats, and each run finds only its last node floating.
  Definition d = Divider();
  for (int i = 0; i < 7; ++i)
    d.Resistor("C" + std::to_string(i), 1);
  for (int i = 3; i < 9; ++i)
    d.Wire({i, 1}, {i + 1, 0});
  d.Wire({3, 0}, {0, 1});
  Build(d);
  ASSERT_EQ(controller->singularMatrix, 0);
  const std::vector<float> lastGood = *controller->nodePotentials;

  Term(3, 0)->Disconnect(Term(0, 1));  // a cut on the ground node: the network is rebuilt
  EXPECT_TRUE(controller->queueUpdateNetworks);
  engine::Player::Run(1);
  EXPECT_EQ(controller->singularMatrix, controller->maxRuns + 1);
  EXPECT_EQ(controller->ignoreNodes.size(), 6u);  // six runs, each left one node out
  EXPECT_EQ(*controller->nodePotentials, lastGood);
}

TEST_F(NetworkAnalysisTest, AShortedSourceFailsForGoodAndReadsZeroEverywhere) {
  Definition d = Divider();
  d.Wire({0, 0}, {0, 1});  // a wire across the source
  Build(d);
  EXPECT_EQ(controller->singularMatrix, controller->maxRuns + 1);
  ASSERT_TRUE(controller->nodePotentials.has_value());
  for (const float v : *controller->nodePotentials)
    EXPECT_EQ(v, 0.0f);
}

TEST_F(NetworkAnalysisTest, CuttingTheGroundWireRenumbersEverything) {
  Build(Divider());
  ASSERT_EQ(controller->nodes.size(), 3u);
  Term(2, 1)->Disconnect(Term(0, 1));
  EXPECT_TRUE(controller->queueUpdateNetworks);  // a rebuild, not a split
  engine::Player::Run(1);
  EXPECT_FALSE(controller->queueUpdateNetworks);
  ASSERT_EQ(controller->nodes.size(), 4u);
  EXPECT_EQ(Term(0, 1)->node, 0);
  EXPECT_FLOAT_EQ(V(2, 1), 12.0f);  // no current: the open end sits at the source's potential
  EXPECT_NEAR(Value({0}, Measurable::current), 0.0f, 1e-6f);
}

TEST_F(NetworkAnalysisTest, WiresMadeAndCutBetweenSolvesPatchTheNumbering) {
  Definition d = Divider();
  d.Resistor("R3", 200);
  d.Wire({3, 1}, {0, 1});
  Build(d);
  ASSERT_FLOAT_EQ(V(3, 0), 0.0f);     // R3 hangs from ground only
  Term(3, 0)->ConnectTo(Term(1, 1));  // R3 parallel to R2: the middle node drops to 6
  EXPECT_TRUE(controller->queueUpdateElectricalValues);
  EXPECT_FALSE(controller->queueUpdateNetworks);
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(V(1, 1), 6.0f);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.06f);
  Term(3, 0)->Disconnect(Term(1, 1));
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
}

TEST_F(NetworkAnalysisTest, AControlledSourceFollowsItsMaster) {
  // 120 V over a 240 ohm primary; the secondary gives 0.1 of the primary's pd to 24 ohm.
  Definition d;
  d.Source("Mains", 120).Resistor("Primary", 240).Node("VoltageControlledSource", "Secondary");
  d.Resistor("Load", 24);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  d.Wire({2, 0}, {3, 0}).Wire({3, 1}, {2, 1}).Wire({2, 1}, {0, 1});
  d.extra = "\"groundTerminal\":[0,1]";
  Build(d);
  auto secondary = As<VoltageControlledSource>({2});
  ASSERT_NE(secondary, nullptr);
  secondary->master = As<ElectricalComponent>({1});
  secondary->scaleFactor = 0.1f;
  controller->UpdateElectricalPropertiesImmediately();
  EXPECT_FLOAT_EQ(V(2, 0), 12.0f);
  EXPECT_FLOAT_EQ(Value({3}, Measurable::current), 0.5f);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::current), 0.5f);
}

TEST_F(NetworkAnalysisTest, AuthoringGroundsASourceThatReachesNoGround) {
  engine::Application::isPlaying(false);
  Definition d = Divider();
  d.Source("Other", 5).Resistor("Load", 50);
  d.Wire({3, 0}, {4, 0}).Wire({4, 1}, {3, 1});  // a loop of its own, grounded nowhere
  Build(d);
  const auto& connections = controller->systemDefinition->localeConnections;
  ASSERT_EQ(connections.size(), 6u);
  EXPECT_TRUE(connections.back().isAutoGround);
  EXPECT_EQ(connections.back().start, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(connections.back().finish, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(Term(3, 1)->node, 0);  // built again with the ground wire
  EXPECT_FLOAT_EQ(V(3, 0), 5.0f);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_EQ(controller->singularMatrix, 0);
  // Grounded now, the next build adds nothing.
  controller->BuildSystem();
  EXPECT_EQ(connections.size(), 6u);
}

TEST_F(NetworkAnalysisTest, ZeroResistanceIsSolvedAsTheMinimum) {
  Definition d = Divider();
  Build(d);
  At({2})->GetProperty(Measurable::resistance)->SetValue(0.0f);
  controller->UpdateElectricalProperties();
  engine::Player::Run(1);
  EXPECT_NEAR(V(1, 1), 12.0f * 0.0001f / 100.0001f, 1e-6f);
  EXPECT_NEAR(Value({0}, Measurable::current), 12.0f / 100.0001f, 1e-5f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
