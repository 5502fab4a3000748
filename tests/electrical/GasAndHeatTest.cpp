/*
 * Exercises the gas, heat and signal components in two ways. Some tests build a circuit from JSON
 * and run player frames, so that states follow from voltages and property connections. Others
 * create a single component with Locale::New and drive its properties, ticks or state changes
 * directly, without running frames. Either way a test sets the inputs, lets the component react
 * and then reads the outputs, with numbers small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "electrical/components/GasComponents.h"
#include "electrical/components/Modulators.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "engine/math/Random.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class GasAndHeatTest : public CircuitTest {};

// A 24 V-ish source across a gas valve fed by a supply line at 7.
std::string ValveCircuit(float volts, const std::string& constants = "[1]") {
  // Node 0 is the source, 1 the valve and 2 the supply line; the tests address them by these
  // indices, so the order matters. The constants scale the supply pressure on its way to the
  // valve: 7 with [0.5] gives 3.5.
  return R"({"locales":[{"type":"Source","name":"V","propertyValues":[{"name":"pd","value":)" +
         std::to_string(volts) + R"(,"type":0}]},{"type":"GasValve","name":"GV"},
    {"type":"GasSupplyLine","name":"Gas","propertyValues":[{"name":"pressure","value":7,"type":0}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}],
    "propertyConnections":[{"sourceLocale":[2],"sourceName":"pressure","sinkLocale":[1],
      "sinkName":"pressure","constants":)" +
         constants + "}]}";
}

TEST_F(GasAndHeatTest, AGasValveOpensFromOneVolt) {
  struct Case {
    float volts;
    StateName state;
    float outlet;
  };
  // The threshold is inclusive: 0.9 V leaves the valve closed with no outlet pressure, while
  // exactly 1 V passes the full 7.
  for (const Case c : {Case{0.9f, StateName::normal, 0.0f}, Case{1.0f, StateName::active, 7.0f},
                       Case{24.0f, StateName::active, 7.0f}}) {
    SCOPED_TRACE(c.volts);
    Build(ValveCircuit(c.volts));
    engine::Player::Run(1);
    EXPECT_EQ(At({1})->currentState, c.state);
    EXPECT_NEAR(Value({1}, Measurable::pressure), c.outlet, 1e-4f);
  }
  // Back under 1 V it closes again.
  Build(ValveCircuit(1.0f));
  engine::Player::Run(1);
  At({0})->GetProperty(Measurable::pd)->SetValue(0.99f);
  // The circuit values are brought up to date before the frames run, so the valve judges the new
  // 0.99 V and not the earlier 1 V.
  controller->UpdateElectricalPropertiesImmediately();
  engine::Player::Run(2);
  EXPECT_EQ(At({1})->currentState, StateName::normal);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::pressure), 0.0f);
}

TEST_F(GasAndHeatTest, AGasValveKeepsItsAuthoredScaleAcrossAClosedPhaseAndAFault) {
  Build(ValveCircuit(24.0f, "[0.5]"));
  engine::Player::Run(1);
  EXPECT_NEAR(Value({1}, Measurable::pressure), 3.5f, 1e-4f);
  auto valve = As<GasValve>({1});
  valve->TransitionToState(StateName::faulted);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::pressure), 0.0f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::resistance), GasValve::kFaultedResistance);
  valve->TransitionToState(StateName::faulted);  // a second fault keeps the first scale
  valve->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::resistance), 240.0f);
  // The 24 V is still across the valve, so the frames reopen it without a further command. An
  // outlet of 3.5 = 7 * 0.5 proves the authored scale survived both faults; a lost scale would
  // show as 0 or 7.
  engine::Player::Run(2);
  EXPECT_EQ(valve->currentState, StateName::active);
  EXPECT_NEAR(Value({1}, Measurable::pressure), 3.5f, 1e-4f);
}

TEST_F(GasAndHeatTest, ASupplyLineFaultDeliversTheLowPressure) {
  struct Case {
    float constant;
    float faulted;
  };
  // A constant of 0 counts as not set and the fault falls back to a pressure of 2; any authored
  // value such as 3.5 is delivered as it is. Returning to normal must bring back the 7 from before
  // the fault.
  for (const Case c : {Case{0.0f, 2.0f}, Case{3.5f, 3.5f}}) {
    auto line = Locale::New<GasSupplyLine>();
    line->GetProperty(Measurable::pressure)->SetValue(7.0f);
    line->GetProperty(Measurable::constant)->SetValue(c.constant);
    line->TransitionToState(StateName::faulted);
    EXPECT_FLOAT_EQ(line->GetProperty(Measurable::pressure)->GetValue(), c.faulted);
    line->TransitionToState(StateName::normal);
    EXPECT_FLOAT_EQ(line->GetProperty(Measurable::pressure)->GetValue(), 7.0f);
  }
}

TEST_F(GasAndHeatTest, ABurnerLightsWithGasAndIgnitionAndStaysLitOnGasAlone) {
  Build(R"({"locales":[{"type":"Burner","name":"B"}]})");
  auto burner = At({0});
  auto temperature = burner->GetProperty(Measurable::temperature);
  auto pressure = burner->GetProperty(Measurable::pressure);
  auto heat = burner->GetProperty(Measurable::constant);
  pressure->SetValue(7.0f);
  engine::Player::Run(2);
  EXPECT_EQ(burner->currentState, StateName::normal);
  // Gas alone did not light the burner; a temperature of 2 supplies the ignition. Removing it
  // afterwards must not put the flame out, since from then on only the gas pressure decides.
  temperature->SetValue(2.0f);
  engine::Player::Run(2);
  EXPECT_EQ(burner->currentState, StateName::active);
  EXPECT_FLOAT_EQ(heat->GetValue(), Burner::kHeatOutput);
  temperature->SetValue(0.0f);
  engine::Player::Run(2);
  EXPECT_EQ(burner->currentState, StateName::active);
  // A pressure of 1 is above zero yet too low to hold the flame, so the burner goes out and its
  // heat output returns to 0.
  pressure->SetValue(1.0f);
  engine::Player::Run(2);
  EXPECT_EQ(burner->currentState, StateName::normal);
  EXPECT_FLOAT_EQ(heat->GetValue(), 0.0f);
}

TEST_F(GasAndHeatTest, AHeatExchangerMovesEachOutletTowardsTheOtherInlet) {
  auto exchanger = Locale::New<HeatExchanger>();
  exchanger->input1Temp->SetValue(20.0f);
  exchanger->input2Temp->SetValue(80.0f);
  exchanger->speed->SetValue(5.0f);
  const struct {
    int ticks;
    float out1;
    // With a speed of 5 each outlet starts at its own inlet and moves 5 per tick: after 12 ticks
    // 20 + 60 = 80 and 80 - 60 = 20. The row for tick 13 shows that they stop at the opposite
    // inlet and do not overshoot.
    float out2;
  } expected[] = {{1, 25.0f, 75.0f}, {2, 30.0f, 70.0f}, {12, 80.0f, 20.0f}, {13, 80.0f, 20.0f}};
  int done = 0;
  for (const auto& e : expected) {
    // The tick counts are totals because done carries over between rows: the row for 12 runs only
    // ten more ticks.
    for (; done < e.ticks; ++done)
      exchanger->Tick();
    EXPECT_FLOAT_EQ(exchanger->output1Temp->GetValue(), e.out1) << e.ticks;
    EXPECT_FLOAT_EQ(exchanger->output2Temp->GetValue(), e.out2) << e.ticks;
  }
}

TEST_F(GasAndHeatTest, AVesselWithoutGasKeepsAFiniteTemperature) {
  auto vessel = Locale::New<PressureVessel>();
  vessel->temperature->value = 300.0f;
  // With no gas in the vessel a temperature cannot be derived from the pressure, since that would
  // divide by a zero amount; the old 300 has to stay.
  vessel->OnValueChangedPres(50.0f);
  EXPECT_FLOAT_EQ(vessel->temperature->value, 300.0f);
  vessel->OnValueChangedMol(0.0f);
  EXPECT_TRUE(std::isfinite(vessel->temperature->value));
  // Pressure is amount times temperature here: 2 * 300 = 600. The handler below solves the same
  // relation for temperature from its argument, 100 / 2 = 50.
  vessel->molNumber->SetValue(2.0f);
  EXPECT_FLOAT_EQ(vessel->pressure->value, 600.0f);
  vessel->OnValueChangedPres(100.0f);
  EXPECT_FLOAT_EQ(vessel->temperature->value, 50.0f);
}

TEST_F(GasAndHeatTest, AChangeoverValveFollowsItsInputByState) {
  auto valve = Locale::New<ChangeoverValve>();
  valve->input1->pressure->value = 3.0f;
  // The inputs differ so that the outlet tells which one is followed: input1 in normal, input2 in
  // active.
  valve->input2->pressure->value = 9.0f;
  valve->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(valve->GetProperty(Measurable::pressure)->GetValue(), 3.0f);
  valve->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(valve->GetProperty(Measurable::pressure)->GetValue(), 9.0f);
}

// --- Modulators, clock and randomizer

TEST_F(GasAndHeatTest, AScalingModulatorMultipliesByItsFactor) {
  auto modulator = Locale::New<ScalingModulator>();
  modulator->inProp->SetValue(12.0f);
  EXPECT_FLOAT_EQ(modulator->outProp->GetValue(), 0.0f);
  float announced = -1.0f;
  modulator->outProp->OnValueChanged.Add([&](float v) { announced = v; });
  modulator->constant->SetValue(0.5f);
  EXPECT_FLOAT_EQ(modulator->outProp->GetValue(), 6.0f);
  EXPECT_FLOAT_EQ(announced, 6.0f);
  // A factor handed over by the builder replaces the first one.
  auto factor = PhysicalProperty::New(nullptr, 0.0f);
  // The factor is handed over while still 0 and changed afterwards, so the modulator has to listen
  // to the new property and not just read it once: 12 * 2 = 24.
  modulator->SetConstant(factor);
  factor->SetValue(2.0f);
  EXPECT_FLOAT_EQ(modulator->outProp->GetValue(), 24.0f);
}

TEST_F(GasAndHeatTest, ARateModulatorFollowsAtItsRate) {
  Build(R"({"locales":[{"type":"RateModulator","name":"M"}]})");
  auto modulator = As<RateModulator>({0});
  modulator->constant->SetValue(2.0f);
  modulator->inProp->SetValue(10.0f);
  // Elapsed time is measured from here, since the fixed clock need not stand at zero. At 2 per
  // second the output is near 2 after one second and reaches the input of 10 after five.
  const float start = engine::Time::fixedTime();
  engine::Player::RunUntil([&] { return engine::Time::fixedTime() - start >= 1.0f - 1e-4f; }, 200);
  EXPECT_NEAR(modulator->outProp->GetValue(), 2.0f, 0.05f);
  engine::Player::RunUntil([&] { return engine::Time::fixedTime() - start >= 5.0f; }, 1000);
  EXPECT_NEAR(modulator->outProp->GetValue(), 10.0f, 1e-4f);
}

TEST_F(GasAndHeatTest, AClockCountsOnlyInNormal) {
  Build(R"({"locales":[{"type":"Clock","name":"C","states":[{"stateName":1}]}]})");
  auto clock = As<Clock>({0});
  engine::Player::Run(30);
  EXPECT_NEAR(clock->timeProperty->GetValue(), engine::Time::time(), 0.05f);
  clock->TransitionToState(StateName::active);
  // Read right after the state change, so the next 30 frames would show up as a difference if the
  // clock still counted.
  const float held = clock->timeProperty->GetValue();
  engine::Player::Run(30);
  EXPECT_FLOAT_EQ(clock->timeProperty->GetValue(), held);
}

TEST_F(GasAndHeatTest, ARandomizerDrawsOnceAndRepeatsWithTheSameSeed) {
  auto draw = [] {
    // Seeding inside the lambda puts both calls at the same point of the random sequence; without
    // it the second draw would continue from the first and the two could differ.
    engine::Random::Default().InitState(1234);
    auto randomizer = Locale::New<Randomizer>();
    // Setting the minimum alone triggers the draw, while the maximum is still untouched, which is
    // why the result is expected between 0 and 10 and not between 10 and 20.
    randomizer->minVal->SetValue(10.0f);
    const float first = randomizer->GetProperty(Measurable::constant)->GetValue();
    randomizer->maxVal->SetValue(20.0f);  // draws no more
    EXPECT_FLOAT_EQ(randomizer->GetProperty(Measurable::constant)->GetValue(), first);
    EXPECT_TRUE(randomizer->externalSet);
    return first;
  };
  const float a = draw();
  EXPECT_GE(a, 0.0f);
  EXPECT_LE(a, 10.0f);
  EXPECT_FLOAT_EQ(draw(), a);

  // A value set from outside first: never draws.
  auto preset = Locale::New<Randomizer>();
  preset->GetProperty(Measurable::constant)->SetValue(5.0f);
  preset->minVal->SetValue(10.0f);
  preset->maxVal->SetValue(20.0f);
  EXPECT_FLOAT_EQ(preset->GetProperty(Measurable::constant)->GetValue(), 5.0f);
}

TEST_F(GasAndHeatTest, APressureContributorAddsItsDrawOnlyWhileActive) {
  auto contributor = Locale::New<PressureContributor>();
  contributor->GetProperty(Measurable::constant)->SetValue(4.0f);
  contributor->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(contributor->GetProperty(Measurable::pressure)->GetValue(), 0.0f);
  // The constant was set before either state was entered, so the step from 0 to 4 comes from the
  // state change alone.
  contributor->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(contributor->GetProperty(Measurable::pressure)->GetValue(), 4.0f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
