/*
 * Builds small circuits around a transformer, an inverter, an optimizer and a diode, and checks
 * the voltages, currents and resistances they give in the normal and faulted states. The
 * transformer tests change a property and then run one frame, because its output appears only
 * after another solve. The inverter and optimizer tests read straight after a change, because
 * their values pass along linked properties without a solve. The diode test measures a path
 * between two terminals and needs no source at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "electrical/components/Loads.h"
#include "electrical/components/PowerConversion.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class PowerConversionTest : public CircuitTest {};

// 120 V across a transformer's primary; a 12-ohm load on its secondary.
std::string TransformerCircuit(const std::string& constant) {
  // `constant` is pasted right after the resistance entry, so it must be empty or begin with a
  // comma. The last wire ties the secondary's low end to the grounded source terminal, which lets
  // V(2, 0) stand for the voltage across the load.
  return R"({"locales":[{"type":"Source","name":"Line","propertyValues":[{"name":"pd","value":120}]},
      {"type":"Transformer","name":"T","propertyValues":[{"name":"resistance","value":100})" +
         constant + R"(]},
      {"type":"ElectricalComponent","name":"Load","propertyValues":[{"name":"resistance","value":12}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,0,0]},{"start":[1,0,1],"finish":[0,1]},
      {"start":[1,1,0],"finish":[2,0]},{"start":[2,1],"finish":[1,1,1]},{"start":[1,1,1],"finish":[0,1]}],
    "groundTerminal":[0,1]})";
}

TEST_F(PowerConversionTest, ATransformerStepsDownByItsRatio) {
  Build(TransformerCircuit(""));
  EXPECT_FLOAT_EQ(V(2, 0), 12.0f);  // 0.1 by default
  EXPECT_FLOAT_EQ(Value({1, 1}, Measurable::pd), 12.0f);
  // 12 V over 12 ohms gives 1 A. The primary's 100 ohms below come from the value given to the
  // transformer itself.
  EXPECT_FLOAT_EQ(Value({2}, Measurable::current), 1.0f);
  EXPECT_FLOAT_EQ(Value({1, 0}, Measurable::resistance), 100.0f);

  // 120 V times 0.5 is 60 V, seen only after the frame that solves again. The ratio outlives the
  // fault: the same 60 V returns with the normal state.
  At({1})->GetProperty(Measurable::constant)->SetValue(0.5f);
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(V(2, 0), 60.0f);
  At({1})->TransitionToState(StateName::faulted);
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(V(2, 0), 0.0f);
  At({1})->TransitionToState(StateName::normal);
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(V(2, 0), 60.0f);
  EXPECT_EQ(As<Transformer>({1})->allTerminals().size(), 4u);
}

TEST_F(PowerConversionTest, ARatioFromTheDefinitionKeepsTracking) {
  Build(TransformerCircuit(R"(,{"name":"constant","value":0.25,"type":0})"));
  EXPECT_FLOAT_EQ(V(2, 0), 30.0f);
  Build(TransformerCircuit(R"(,{"name":"constant","value":0,"type":1})"));  // a new property
  // Fetched after the second Build so that it belongs to the new circuit. The ratio starts at 0,
  // and a later SetValue must still reach the secondary's scaleFactor.
  auto ratio = At({1})->GetProperty(Measurable::constant);
  ratio->SetValue(0.5f);
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(As<Transformer>({1})->secondary->scaleFactor, 0.5f);
  EXPECT_FLOAT_EQ(V(2, 0), 60.0f);
}

// An inverter whose power comes from a plain property of another node.
class InverterTest : public PowerConversionTest {
 protected:
  void SetUp() override {
    PowerConversionTest::SetUp();
    Build(R"({"locales":[{"type":"Inverter","name":"Inv"},
        {"type":"FaultableLocale","name":"Array","propertyValues":[{"name":"power","value":3500}]}],
      "propertyConnections":[{"sourceLocale":[1],"sourceName":"power","sinkLocale":[0],"sinkName":"power"}]})");
    inverter = As<Inverter>({0});
  }
  // Sets the Array node's power, not the inverter's own, so each call also exercises the property
  // connection.
  void Power(float watts) { At({1})->GetProperty(Measurable::power)->SetValue(watts); }
  float Output() const { return inverter->L1pd->GetValue(); }
  std::shared_ptr<Inverter> inverter;
};

TEST_F(InverterTest, ThePowerSetsTheInputCurrentAndResistance) {
  ASSERT_NE(inverter, nullptr);
  // The input behaves as 350 V: 3500 W / 350 V is 10 A, and 350 V / 10 A is 35 ohms.
  EXPECT_FLOAT_EQ(inverter->requestedCurrent->GetValue(), 10.0f);
  EXPECT_FLOAT_EQ(inverter->resistanceDC->GetValue(), 35.0f);
  EXPECT_FLOAT_EQ(inverter->L1pd->GetValue(), 110.0f);
  EXPECT_FLOAT_EQ(inverter->L2pd->GetValue(), 110.0f);
  EXPECT_FLOAT_EQ(Value({0, 1}, Measurable::phase), 120.0f);
  EXPECT_FLOAT_EQ(Value({0, 2}, Measurable::phase), 240.0f);
  Power(0.0f);
  EXPECT_FLOAT_EQ(Output(), 0.0f);
  EXPECT_TRUE(std::isinf(inverter->resistanceDC->GetValue()));  // an open input

  Power(3500.0f);
  inverter->dcInput->TransitionToState(StateName::faulted);
  EXPECT_FLOAT_EQ(inverter->resistanceDC->GetValue(), 1e8f);
  // Changed while the input is faulted, so the return to normal must use the new power and not the
  // one from before the fault: 7000 W gives 20 A, and 350 / 20 is 17.5 ohms.
  Power(7000.0f);
  inverter->dcInput->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(inverter->resistanceDC->GetValue(), 17.5f);
  EXPECT_FLOAT_EQ(inverter->requestedCurrent->GetValue(), 20.0f);
}

TEST_F(InverterTest, TheOutputsStayCutWhileTheGroundFaultOrTheInverterFaultLasts) {
  struct Step {
    const char* what;
    float power;  // < 0: unchanged
    StateName gfci;
    StateName inverterState;
    float volts;
  };
  // The rows build on each other, since states and power carry over. Clearing the ground fault
  // still gives 0 V because the row before left the power at 0, and the last row gives 110 V on
  // 2000 W, as the output level does not scale with the watts.
  const Step steps[] = {
      {"ground fault", -1, StateName::active, StateName::normal, 0},
      {"power change during the ground fault", 4000, StateName::active, StateName::normal, 0},
      {"no power during the ground fault", 0, StateName::active, StateName::normal, 0},
      {"ground fault cleared without power", -1, StateName::normal, StateName::normal, 0},
      {"power back", 3500, StateName::normal, StateName::normal, 110},
      {"inverter faulted", -1, StateName::normal, StateName::faulted, 0},
      {"power change while faulted", 2000, StateName::normal, StateName::faulted, 0},
      {"fault cleared", -1, StateName::normal, StateName::normal, 110},
  };
  for (const Step& s : steps) {
    // Transitions only on a difference, so a row that repeats a state does not enter it again. The
    // states go first, so a row's power change meets the fault already in place.
    if (inverter->GFCI->currentState != s.gfci) inverter->GFCI->TransitionToState(s.gfci);
    if (inverter->currentState != s.inverterState) inverter->TransitionToState(s.inverterState);
    if (s.power >= 0) Power(s.power);
    EXPECT_FLOAT_EQ(Output(), s.volts) << s.what;
    EXPECT_FLOAT_EQ(inverter->L2pd->GetValue(), s.volts) << s.what;
  }
}

TEST_F(PowerConversionTest, AnOptimizersVoltageIsPowerOverCurrent) {
  auto optimizer = Locale::New<DCOptimizer>();
  auto watts = PhysicalProperty::New(nullptr, 400.0f);
  auto amps = PhysicalProperty::New(nullptr, 0.0f);
  std::static_pointer_cast<DependentPhysicalProperty>(optimizer->power)->AddDependency(watts);
  // The optimizer takes its current through the `constant` property: 400 W / 8 A is 50 V. At 0 A
  // it reads 1 V instead of dividing by zero.
  optimizer->GetProperty<DependentPhysicalProperty>(Measurable::constant)->AddDependency(amps);
  amps->SetValue(8.0f);
  EXPECT_FLOAT_EQ(optimizer->potentialDiff->GetValue(), 50.0f);
  amps->SetValue(0.0f);
  EXPECT_FLOAT_EQ(optimizer->potentialDiff->GetValue(), 1.0f);
  EXPECT_EQ(optimizer->terminal(0)->name, "+");
}

TEST_F(PowerConversionTest, ADiodePassesTracesFromItsAnodeOnly) {
  Definition d;
  d.Resistor("R1", 10).Node("Diode", "D").Resistor("R2", 20);
  d.Wire({0, 1}, {1, 0}).Wire({1, 1}, {2, 0});
  Build(d);
  EXPECT_EQ(Term(1, 0)->name, "anode");
  // Forward, the path adds up to 10 + 0.623 + 20 ohms. Traced from the cathode side, the same
  // parts give 1e9, which stands for no path.
  EXPECT_NEAR(SystemCalculator::GetResistance(Term(0, 0).get(), Term(2, 1).get()), 30.623f, 1e-3f);
  EXPECT_FLOAT_EQ(SystemCalculator::GetResistance(Term(2, 1).get(), Term(0, 0).get()), 1e9f);
  At({1})->TransitionToState(StateName::faulted);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::resistance), 1e7f);
  At({1})->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::resistance), 0.623f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
