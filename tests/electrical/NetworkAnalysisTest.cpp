#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/definition/SystemDefinition.h"
#include "engine/core/Log.h"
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

TEST_F(NetworkAnalysisTest, AChainCutLooseReadsZeroAndTheRestSolves) {
  // A chain of 1 ohm parts joined to the divider's ground by one wire; cut loose, it
  // carries no current and reads 0, and the divider keeps its own solution.
  Definition d = Divider();
  for (int i = 0; i < 7; ++i)
    d.Resistor("C" + std::to_string(i), 1);
  for (int i = 3; i < 9; ++i)
    d.Wire({i, 1}, {i + 1, 0});
  d.Wire({3, 0}, {0, 1});
  Build(d);
  ASSERT_EQ(controller->singularMatrix, 0);

  Term(3, 0)->Disconnect(Term(0, 1));  // a cut on the ground node: the network is rebuilt
  EXPECT_TRUE(controller->queueUpdateNetworks);
  engine::Player::Run(1);
  EXPECT_EQ(controller->singularMatrix, 0);
  EXPECT_EQ(controller->ignoreNodes.size(), 8u);  // the chain's nodes
  for (int i = 3; i < 10; ++i) {
    EXPECT_EQ(V(i, 0), 0.0f);
    EXPECT_EQ(V(i, 1), 0.0f);
  }
  EXPECT_FLOAT_EQ(V(0, 0), 12.0f);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.04f);
}

TEST_F(NetworkAnalysisTest, AShortedSourceLeavesOnlyItsOwnPartUnsolvedAndSaysSoOnce) {
  engine::LogCapture log;
  Definition d = Divider();
  d.Source("Shorted", 5).Resistor("Other", 50);
  // A loop of its own, grounded nowhere, with a wire across the source.
  d.Wire({3, 0}, {4, 0}).Wire({4, 1}, {3, 1}).Wire({3, 0}, {3, 1});
  Build(d);
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.04f);
  EXPECT_TRUE(std::isnan(V(3, 0)));  // not solved, not 0 V
  EXPECT_TRUE(std::isnan(Value({3}, Measurable::current)));
  EXPECT_TRUE(std::isnan(Value({4}, Measurable::pd)));
  EXPECT_EQ(controller->singularMatrix, controller->maxRuns + 1);
  controller->UpdateElectricalPropertiesImmediately();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "with source \"Shorted\""), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "shorted or closes a loop of sources"), 1u);

  // Mended, the part solves again and nothing of the failure remains.
  Term(3, 0)->Disconnect(Term(3, 1));
  engine::Player::Run(1);
  EXPECT_EQ(controller->singularMatrix, 0);
  EXPECT_FLOAT_EQ(V(3, 0) - V(3, 1), 5.0f);
  EXPECT_FLOAT_EQ(Value({3}, Measurable::current), 0.1f);
  EXPECT_FLOAT_EQ(Value({4}, Measurable::pd), 5.0f);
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

// The divider with a spur from its middle node: 50 ohm [3] to a node X, then 10 ohm [4]
// whose far end is left free. Frames in play change resistances only (no wire moves), so
// each solve reuses the numbering; cutting the spur's first resistor splits X off.
struct ValuesStep {
  std::string name;
  int32_t part;  // the resistor changed
  float ohms;
  float middle;   // V(1, 1)
  float spur;     // V(3, 1): node X
  float current;  // through the source
};

TEST_F(NetworkAnalysisTest, ValuesOnlyFramesFollowEveryResistanceAndEveryCut) {
  Definition d = Divider();
  d.Resistor("Spur", 50).Resistor("Tail", 10);
  d.Wire({3, 0}, {1, 1}).Wire({3, 1}, {4, 0});
  Build(d);
  ASSERT_TRUE(controller->systemReady);
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<ValuesStep> steps = {
      {"the lower arm halved", 2, 100.0f, 6.0f, 6.0f, 0.06f},
      {"the spur cut off: X is dead", 3, inf, 6.0f, 0.0f, 0.06f},
      {"the lower arm back while the spur is cut", 2, 200.0f, 8.0f, 0.0f, 0.04f},
      {"the spur joined again", 3, 50.0f, 8.0f, 8.0f, 0.04f},
      {"the upper arm cut: the middle falls to ground", 1, inf, 0.0f, 0.0f, 0.0f},
      {"the upper arm back", 1, 100.0f, 8.0f, 8.0f, 0.04f},
  };
  engine::Player::Run(1);
  for (const ValuesStep& step : steps) {
    SCOPED_TRACE(step.name);
    // A resistance read from a definition is a plain property: the change asks for the
    // values solve itself, as a component's state actions do.
    At({step.part})->GetProperty(Measurable::resistance)->SetValue(step.ohms);
    controller->UpdateElectricalProperties();
    engine::Player::Run(1);
    EXPECT_EQ(controller->singularMatrix, 0);
    EXPECT_NEAR(V(1, 1), step.middle, 1e-4f);
    EXPECT_NEAR(V(3, 1), step.spur, 1e-4f);
    EXPECT_NEAR(Value({0}, Measurable::current), step.current, 1e-6f);
    // The readings come from the same solve: the lower arm's pd and current.
    EXPECT_NEAR(Value({2}, Measurable::pd), step.middle, 1e-4f);
    const float lower = At({2})->GetProperty(Measurable::resistance)->GetValue();
    EXPECT_NEAR(Value({2}, Measurable::current), step.middle / lower, 1e-6f);
  }
}

// --- Switched sources: the parts a switch cuts off

// Two-pole disconnect [1] between a 240 V line [0] (T0 the hot line, T1 the grounded
// neutral) and a transformer [2] (100 ohm primary, ratio 0.1) whose secondary, grounded
// on one side, feeds 12 ohm [3].
std::string DisconnectedTransformer() {
  return R"({"locales":[{"type":"Source","name":"Line","propertyValues":[{"name":"pd","value":240}]},
      {"type":"TwoPoleNormallyClosedSwitch","name":"Disconnect"},
      {"type":"Transformer","name":"T","propertyValues":[{"name":"resistance","value":100}]},
      {"type":"ElectricalComponent","name":"Load","propertyValues":[{"name":"resistance","value":12}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,0,0]},{"start":[0,1],"finish":[1,1,0]},
      {"start":[1,0,1],"finish":[2,0,0]},{"start":[1,1,1],"finish":[2,0,1]},
      {"start":[2,1,0],"finish":[3,0]},{"start":[3,1],"finish":[2,1,1]},{"start":[2,1,1],"finish":[0,1]}],
    "groundTerminal":[0,1]})";
}

// The same line and disconnect before a transformer [2] (100 ohm, ratio 0.5) whose
// secondary, grounded nowhere, feeds the 60 ohm primary of a second one [3] (ratio 0.1);
// that one's secondary, grounded, feeds 12 ohm [4].
std::string TransformerChain() {
  return R"({"locales":[{"type":"Source","name":"Line","propertyValues":[{"name":"pd","value":240}]},
      {"type":"TwoPoleNormallyClosedSwitch","name":"Disconnect"},
      {"type":"Transformer","name":"T1","propertyValues":[{"name":"resistance","value":100},
                                                        {"name":"constant","value":0.5}]},
      {"type":"Transformer","name":"T2","propertyValues":[{"name":"resistance","value":60}]},
      {"type":"ElectricalComponent","name":"Load","propertyValues":[{"name":"resistance","value":12}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,0,0]},{"start":[0,1],"finish":[1,1,0]},
      {"start":[1,0,1],"finish":[2,0,0]},{"start":[1,1,1],"finish":[2,0,1]},
      {"start":[2,1,0],"finish":[3,0,0]},{"start":[3,0,1],"finish":[2,1,1]},
      {"start":[3,1,0],"finish":[4,0]},{"start":[4,1],"finish":[3,1,1]},{"start":[3,1,1],"finish":[0,1]}],
    "groundTerminal":[0,1]})";
}

// A 24 V control source [0] through a stop switch [1] across a relay's 240 ohm coil [2];
// its contacts switch a 120 V line [3] to a 60 ohm lamp [4].
std::string RelayControl() {
  return R"({"locales":[{"type":"Source","name":"Control","propertyValues":[{"name":"pd","value":24}]},
      {"type":"NormallyClosedSwitch","name":"Stop"},
      {"type":"Relay","name":"K","propertyValues":[{"name":"resistance","value":240}]},
      {"type":"Source","name":"Line","propertyValues":[{"name":"pd","value":120}]},
      {"type":"ElectricalComponent","name":"Lamp","propertyValues":[{"name":"resistance","value":60}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[2,0,0]},
      {"start":[2,0,1],"finish":[0,1]},{"start":[3,0],"finish":[2,1,0]},{"start":[2,1,1],"finish":[4,0]},
      {"start":[4,1],"finish":[3,1]},{"start":[3,1],"finish":[0,1]}],
    "propertyConnections":[{"sourceLocale":[2],"sourceName":"resistance",
                            "sinkLocale":[2,0],"sinkName":"resistance"}],
    "groundTerminal":[0,1]})";
}

struct Reading {
  std::vector<int32_t> path;
  Measurable kind;  // potential of a terminal, current of a component
  float expected;
};

struct SwitchedCase {
  std::string name;
  std::string (*circuit)();
  // State changes made in order, each followed by the frames that solve and settle it.
  std::vector<std::pair<std::vector<int32_t>, StateName>> moves;
  std::vector<Reading> readings;
};

class SwitchedSourceTest : public CircuitTest,
                           public ::testing::WithParamInterface<SwitchedCase> {};

// The expected values are the node potentials and currents of a double-precision nodal
// solve of each circuit by hand.
TEST_P(SwitchedSourceTest, EveryPartReadsItsOwnSolution) {
  const SwitchedCase& c = GetParam();
  Build(c.circuit());
  ASSERT_TRUE(controller->systemReady);
  engine::Player::Run(3);
  for (const auto& [path, state] : c.moves) {
    ASSERT_TRUE(At(path)->TransitionToState(state));
    engine::Player::Run(4);
  }
  for (const Reading& r : c.readings) {
    SCOPED_TRACE(Definition::Path(r.path));
    EXPECT_NEAR(Value(r.path, r.kind), r.expected, 1e-4f);
  }
  EXPECT_EQ(controller->singularMatrix, 0);
}

constexpr Measurable kV = Measurable::potential;
constexpr Measurable kA = Measurable::current;
const std::vector<Reading> kTransformerOn = {
    {{0, 0}, kV, 240}, {{1, 0, 1}, kV, 240}, {{2, 0, 1}, kV, 0}, {{2, 1, 0}, kV, 24},
    {{0}, kA, 2.4f},   {{2, 0}, kA, 2.4f},   {{2, 1}, kA, 2},    {{3}, kA, 2}};
const std::vector<Reading> kTransformerOff = {
    {{0, 0}, kV, 240},  {{1, 1, 0}, kV, 0}, {{1, 0, 1}, kV, 0},
    {{2, 0, 1}, kV, 0}, {{2, 1, 0}, kV, 0}, {{0}, kA, 0},
    {{2, 0}, kA, 0},    {{2, 1}, kA, 0},    {{3}, kA, 0}};
const std::vector<Reading> kChainOn = {
    {{0, 0}, kV, 240},   {{2, 1, 0}, kV, 120}, {{2, 1, 1}, kV, 0},
    {{3, 1, 0}, kV, 12}, {{0}, kA, 2.4f},      {{2, 1}, kA, 2},
    {{3, 0}, kA, 2},     {{3, 1}, kA, 1},      {{4}, kA, 1}};
const std::vector<Reading> kChainOff = {{{0, 0}, kV, 240},  {{2, 0, 0}, kV, 0}, {{2, 1, 0}, kV, 0},
                                        {{3, 1, 0}, kV, 0}, {{0}, kA, 0},       {{2, 1}, kA, 0},
                                        {{3, 1}, kA, 0},    {{4}, kA, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchedSourceTest,
    ::testing::Values(
        SwitchedCase{"DisconnectClosed", &DisconnectedTransformer, {}, kTransformerOn},
        SwitchedCase{"DisconnectOpen",
                     &DisconnectedTransformer,
                     {{{1}, StateName::active}},
                     kTransformerOff},
        SwitchedCase{"DisconnectOpenedAndClosed",
                     &DisconnectedTransformer,
                     {{{1}, StateName::active}, {{1}, StateName::normal}},
                     kTransformerOn},
        // One pole open: the primary hangs from the neutral, dead.
        SwitchedCase{"OnePoleOpen",
                     &DisconnectedTransformer,
                     {{{1, 0}, StateName::active}},
                     {{{0, 0}, kV, 240},
                      {{1, 0, 1}, kV, 0},
                      {{2, 0, 0}, kV, 0},
                      {{2, 1, 0}, kV, 0},
                      {{0}, kA, 0},
                      {{3}, kA, 0}}},
        SwitchedCase{"ChainClosed", &TransformerChain, {}, kChainOn},
        SwitchedCase{"ChainOpen", &TransformerChain, {{{1}, StateName::active}}, kChainOff},
        SwitchedCase{"ChainOpenedAndClosed",
                     &TransformerChain,
                     {{{1}, StateName::active}, {{1}, StateName::normal}},
                     kChainOn},
        SwitchedCase{"RelayPulledIn",
                     &RelayControl,
                     {},
                     {{{1, 1}, kV, 24},
                      {{2, 0}, kA, 0.1f},
                      {{0}, kA, 0.1f},
                      {{4, 0}, kV, 120},
                      {{4}, kA, 2},
                      {{3}, kA, 2}}},
        // The stop switch opens the coil's circuit: the relay drops out and the lamp dies;
        // the live sides of both open contacts read their sources.
        SwitchedCase{"RelayCoilOpened",
                     &RelayControl,
                     {{{1}, StateName::active}},
                     {{{1, 0}, kV, 24},
                      {{1, 1}, kV, 0},
                      {{2, 0}, kA, 0},
                      {{0}, kA, 0},
                      {{2, 1, 0}, kV, 120},
                      {{4, 0}, kV, 0},
                      {{4}, kA, 0},
                      {{3}, kA, 0}}}),
    qv::test::CaseName{});

TEST_F(NetworkAnalysisTest, AMeterAcrossTheDisconnectsLineTerminalsReadsTheLineOpenAndClosed) {
  Build(DisconnectedTransformer());
  const std::shared_ptr<Terminal> hot = As<Terminal>({1, 0, 0});
  const std::shared_ptr<Terminal> neutral = As<Terminal>({1, 1, 0});
  for (const StateName state : {StateName::normal, StateName::active, StateName::normal}) {
    ASSERT_TRUE(At({1})->TransitionToState(state));
    engine::Player::Run(2);
    EXPECT_FLOAT_EQ(std::fabs(SystemCalculator::GetPdAcrossTerminals(hot.get(), neutral.get())),
                    240.0f);
  }
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
