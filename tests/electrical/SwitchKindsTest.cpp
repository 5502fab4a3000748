/*
 * Checks that switch kinds join or part their terminals and take the right resistance as their
 * state changes. Most tests make a lone component and drive it by hand with TransitionToState,
 * reading the wiring back through IsConnectedTo and the ohms through its resistance property. One
 * photocell test instead builds a small model and runs frames, because there the state has to
 * follow a resistance that itself follows another node's intensity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/components/Switches.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class SwitchKindsTest : public CircuitTest {};

// A switch kind made by its definition name, sent to normal (as a build does) and then to
// `state`.
struct SwitchCase {
  // Definition name without the "Quorvanta.Electrical." prefix, which the test puts in front.
  std::string type;
  StateName state;
  // Whether terminals 0 and 1 are linked once `state` has been entered.
  bool joined;
  float ohms;
};

class SwitchStateTest : public SwitchKindsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchStateTest, JoinsOrPartsItsTerminalsAndSetsItsResistance) {
  const SwitchCase& c = GetParam();
  // The cast gives null both for a name that makes nothing and for a node that is not a Switch, so
  // the assertion below has to come before the first use.
  auto node = std::dynamic_pointer_cast<Switch>(Locale::Create("Quorvanta.Electrical." + c.type));
  ASSERT_NE(node, nullptr) << c.type;
  node->TransitionToState(StateName::normal);
  // In the rows for normal this enters the same state a second time, and the wiring and ohms must
  // still match.
  node->TransitionToState(c.state);
  EXPECT_EQ(node->currentState, c.state);
  // Asked from both ends, since a link left on one side would otherwise go unnoticed.
  EXPECT_EQ(node->terminal(0)->IsConnectedTo(node->terminal(1).get()), c.joined);
  EXPECT_EQ(node->terminal(1)->IsConnectedTo(node->terminal(0).get()), c.joined);
  EXPECT_FLOAT_EQ(node->GetProperty(Measurable::resistance)->GetValue(), c.ohms);
}

// Joined contacts read 0.01 ohm; parted ones read 1e8, or 1e7 for PressureSwitch and Thermostat. A
// fault reverses the resting position of the normally open and normally closed kinds, while
// PressureSwitch and Thermostat stay open.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SwitchStateTest,
    ::testing::Values(SwitchCase{"NormallyOpenSwitch", StateName::normal, false, 1e8f},
                      SwitchCase{"NormallyOpenSwitch", StateName::active, true, 0.01f},
                      SwitchCase{"NormallyOpenSwitch", StateName::faulted, true, 0.01f},
                      SwitchCase{"NormallyClosedSwitch", StateName::normal, true, 0.01f},
                      SwitchCase{"NormallyClosedSwitch", StateName::active, false, 1e8f},
                      SwitchCase{"NormallyClosedSwitch", StateName::faulted, false, 1e8f},
                      SwitchCase{"PressureSwitch", StateName::normal, false, 1e7f},
                      SwitchCase{"PressureSwitch", StateName::active, true, 0.01f},
                      SwitchCase{"PressureSwitch", StateName::faulted, false, 1e7f},
                      SwitchCase{"PCO", StateName::faulted, false, 1e8f},
                      SwitchCase{"Thermostat", StateName::normal, false, 1e7f},
                      SwitchCase{"Thermostat", StateName::active, true, 0.01f},
                      SwitchCase{"Thermostat", StateName::faulted, false, 1e7f},
                      SwitchCase{"TCO", StateName::normal, true, 0.01f},
                      SwitchCase{"TCO", StateName::faulted, false, 1e8f}),
    [](const auto& info) {
      // Gives names such as type, underscore, state name; they stay unique as long as no type and
      // state pair is listed twice.
      return info.param.type + "_" + std::string(StateNameName(info.param.state));
    });

TEST_F(SwitchKindsTest, ConstructionWiringBeforeAnyState) {
  EXPECT_FALSE(Locale::New<NormallyOpenSwitch>()->terminal(0)->IsConnectedTo(
      Locale::New<NormallyOpenSwitch>()->terminal(1).get()));
  // The closed kinds are joined by construction, with no transition made yet.
  auto closed = Locale::New<NormallyClosedSwitch>();
  EXPECT_TRUE(closed->terminal(0)->IsConnectedTo(closed->terminal(1).get()));
  auto pco = Locale::New<PCO>();
  EXPECT_TRUE(pco->terminal(0)->IsConnectedTo(pco->terminal(1).get()));
  EXPECT_NE(pco->GetProperty<DependentPhysicalProperty>(Measurable::pressure), nullptr);
  // The icon is looked up for the state passed in; this switch was never moved to active.
  EXPECT_EQ(Locale::New<PressureSwitch>()->DiagramIconForState(StateName::active),
            WiringDiagramIconEnum::LPCO_ACTIVE);
}

TEST_F(SwitchKindsTest, AChangeoverSharesCommonWithTheOutInUse) {
  auto changeover = Locale::New<ChangeoverSwitch>();
  ASSERT_EQ(changeover->terminals.size(), 3u);
  auto common = changeover->terminal(0);
  auto out1 = changeover->terminal(1);
  auto out2 = changeover->terminal(2);
  EXPECT_EQ(common->name, "Common");
  EXPECT_EQ(out1->name, "Out 1");
  EXPECT_EQ(out2->name, "Out 2");
  // From construction on it is in normal: Common with Out 1.
  EXPECT_TRUE(common->IsConnectedTo(out1.get()));
  EXPECT_FALSE(common->IsConnectedTo(out2.get()));
  // The out not in use also loses the link to its own switch, not just the one to Common.
  EXPECT_FALSE(out2->IsConnectedTo(changeover.get()));

  changeover->TransitionToState(StateName::active);
  EXPECT_TRUE(common->IsConnectedTo(out2.get()));
  EXPECT_FALSE(common->IsConnectedTo(out1.get()));
  EXPECT_FALSE(out1->IsConnectedTo(changeover.get()));  // Out 1 is cut off from both
  EXPECT_TRUE(out2->IsConnectedTo(changeover.get()));
  EXPECT_FLOAT_EQ(changeover->GetProperty(Measurable::resistance)->GetValue(), 0.001f);
  // The out in use reads the switch's current, so 0.5 set on the switch shows up at Out 2.
  changeover->current->SetValue(0.5f);
  EXPECT_FLOAT_EQ(out2->GetProperty(Measurable::current)->GetValue(), 0.5f);
  // 0.2 differs from the switch's 0.5, so an Out 1 that still followed the switch would be
  // noticed.
  out1->GetProperty(Measurable::current)->SetValue(0.2f);
  EXPECT_FLOAT_EQ(out1->GetProperty(Measurable::current)->GetValue(), 0.2f);  // its own value

  changeover->TransitionToState(StateName::faulted);
  EXPECT_FALSE(common->IsConnectedTo(out1.get()));
  EXPECT_FALSE(common->IsConnectedTo(out2.get()));
  EXPECT_FLOAT_EQ(changeover->GetProperty(Measurable::resistance)->GetValue(), 1e8f);

  // Index paths below the switch address its terminals by position only.
  EXPECT_EQ(changeover->GetChild({0, 2}, 1), out2);
  // With three terminals the last valid index is 2, so 3 gives null, as does a path that goes on
  // below a terminal.
  EXPECT_EQ(changeover->GetChild({0, 3}, 1), nullptr);
  EXPECT_EQ(changeover->GetChild({0, 1, 0}, 1), nullptr);
}

TEST_F(SwitchKindsTest, APhotocellIsActiveUpToAHundredThousandOhm) {
  Build(R"({"locales":[{"type":"Photocell","name":"P"},
             {"type":"FaultableLocale","name":"Sky",
              "propertyValues":[{"name":"intensity","value":1,"type":0}]}],
            "propertyConnections":[{"sourceLocale":[1],"sourceName":"intensity",
              "sinkLocale":[0],"sinkName":"resistance","constants":[100000]}]})");
  ASSERT_TRUE(controller->systemReady);
  int rebuilds = 0;
  // Added after Build, so the count covers the state changes made by the frames below.
  controller->onUpdateNetworks.Add([&] { ++rebuilds; });
  EXPECT_FLOAT_EQ(Value({0}, Measurable::resistance), 100000.0f);
  engine::Player::Run(2);
  EXPECT_EQ(At({0})->currentState, StateName::active);  // exactly 100000 is lit
  EXPECT_EQ(rebuilds, 1);

  // 100000 / 0.99 is about 101010 ohm, enough to pass the limit and leave active.
  At({1})->GetProperty(Measurable::intensity)->SetValue(0.99f);  // just above 100000
  engine::Player::Run(2);
  EXPECT_EQ(At({0})->currentState, StateName::normal);
  // The count runs on from the first change, so 2 means one more rebuild.
  EXPECT_EQ(rebuilds, 2);
}

TEST_F(SwitchKindsTest, APhotocellWithoutLightStaysDark) {
  // With no intensity connected, the resistance stays at 1e8, far above the 100000 limit.
  auto cell = Locale::New<Photocell>();
  EXPECT_FLOAT_EQ(cell->GetProperty(Measurable::resistance)->GetValue(), 1e8f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
