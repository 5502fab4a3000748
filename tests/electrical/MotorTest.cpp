/*
 * Checks how motors change state, speed, resistance and pressure, both inside a solved circuit and
 * on their own. The circuit tests build a system, change a source and run frames so that the solve
 * and the state changes can follow before anything is read. The others create a bare component and
 * call its transitions directly, with no source or wires. The order of transitions matters
 * throughout, because entering a state can store a value that a later state restores.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "electrical/components/Loads.h"
#include "electrical/components/Motors.h"
#include "electrical/components/OtherComponents.h"
#include "electrical/model/DerivedProperties.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Locale 0 is the source and locale 1 the motor in the circuit built here, so the tests address
// them as {0} and {1}.
class MotorTest : public CircuitTest {
 protected:
  // A source across a 100-ohm motor.
  void BuildMotor(float volts) {
    Definition d;
    d.Source("V", volts).Node("Motor", "M", Definition::Property("resistance", 100));
    d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
    Build(d);
  }
  void Volts(float v) {
    // Setting pd does not by itself ask for a solve, so the controller is told. The motor's state
    // follows only once the caller has run frames.
    At({0})->GetProperty(Measurable::pd)->SetValue(v);
    controller->UpdateElectricalProperties();
  }
};

TEST_F(MotorTest, StartsAboveAHundredthOfAnAmpAndItsSpeedEasesTenPercentASecond) {
  BuildMotor(2.0f);  // 0.02 A
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.02f);
  engine::Player::Run(1);
  EXPECT_EQ(At({1})->currentState, StateName::active);
  auto speed = At({1})->GetProperty<TickableDependentPhysicalProperty>(Measurable::speed);
  ASSERT_NE(speed, nullptr);
  // The speed heads for the current's own value, 0.02, and t is the fraction of the way covered.
  EXPECT_FLOAT_EQ(speed->finishValue, 0.02f);
  engine::Player::RunUntil([] { return engine::Time::fixedTime() >= 1.0f; }, 200);
  EXPECT_NEAR(speed->t, 0.1f, 0.003f);  // one second: a tenth of the way
  // After one second this is about 0.02 * 0.1 = 0.002.
  EXPECT_FLOAT_EQ(speed->GetValue(), 0.02f * speed->t);

  // 1 V over 100 ohms sits on the threshold, which does not count as above it, so the motor stops.
  Volts(1.0f);  // exactly 0.01 A
  engine::Player::Run(2);
  EXPECT_EQ(At({1})->currentState, StateName::normal);
}

TEST_F(MotorTest, AFaultRaisesTheResistanceUnlessItIsZero) {
  struct Case {
    float atFirstNormal;
    float beforeFault;
    float faulted;
    float repaired;
  };
  // The first entry to normal fixes the value that a repair restores. In the second case 50 is
  // stored, 70 is set later, the fault gives 1e6 and the repair returns 50, not 70. A resistance
  // of zero stays zero even when faulted.
  for (const Case& c : {Case{50, 50, 1e6f, 50}, Case{50, 70, 1e6f, 50}, Case{0, 0, 0, 0}}) {
    auto motor = Locale::New<Motor>();
    auto r = motor->GetProperty(Measurable::resistance);
    r->SetValue(c.atFirstNormal);
    motor->TransitionToState(StateName::normal);
    r->SetValue(c.beforeFault);
    motor->TransitionToState(StateName::faulted);
    EXPECT_FLOAT_EQ(r->GetValue(), c.faulted);
    motor->TransitionToState(StateName::normal);
    EXPECT_FLOAT_EQ(r->GetValue(), c.repaired);
  }
}

// Two 120 V sources with their own phases, each across one winding of a two-phase motor
// whose 10-ohm resistance feeds both windings.
TEST_F(MotorTest, ATwoPhaseMotorStartsAboveFortyFiveDegreesAndRunsDownToTwenty) {
  Build(R"({"locales":[
      {"type":"Source","name":"A","propertyValues":[{"name":"pd","value":120},{"name":"phase","value":90}]},
      {"type":"Source","name":"B","propertyValues":[{"name":"pd","value":120},{"name":"phase","value":50}]},
      {"type":"TwoPhaseMotor","name":"M","propertyValues":[{"name":"resistance","value":10}]}],
    "localeConnections":[{"start":[0,0],"finish":[2,0,0]},{"start":[2,0,1],"finish":[0,1]},
      {"start":[1,0],"finish":[2,1,0]},{"start":[2,1,1],"finish":[1,1]},{"start":[0,1],"finish":[1,1]}],
    "propertyConnections":[
      {"sourceLocale":[2],"sourceName":"resistance","sinkLocale":[2,0],"sinkName":"resistance"},
      {"sourceLocale":[2],"sourceName":"resistance","sinkLocale":[2,1],"sinkName":"resistance"}],
    "groundTerminal":[0,1]})");
  ASSERT_TRUE(controller->systemReady);
  // 120 V over 10 ohms gives 12 A, which shows that the motor's resistance reached both windings.
  EXPECT_FLOAT_EQ(Value({2, 0}, Measurable::current), 12.0f);
  EXPECT_FLOAT_EQ(Value({2, 1}, Measurable::current), 12.0f);
  struct Step {
    float phaseB;
    float shift;
    StateName state;
  };
  // The steps depend on their order. The shift is 90 minus B's phase: 40 is too small to start the
  // motor, 50 starts it, 30 keeps it running only because it was already active, and 20 stops it.
  for (const Step& s : {Step{50, 40, StateName::normal}, Step{40, 50, StateName::active},
                        Step{60, 30, StateName::active}, Step{70, 20, StateName::normal}}) {
    At({1})->GetProperty(Measurable::phase)->SetValue(s.phaseB);
    engine::Player::Run(1);
    EXPECT_FLOAT_EQ(Value({2}, Measurable::phase), s.shift);
    EXPECT_EQ(At({2})->currentState, s.state) << "shift " << s.shift;
  }
}

TEST_F(MotorTest, ATwoPhaseMotorsFaultAndSpeedScale) {
  auto motor = Locale::New<TwoPhaseMotor>();
  auto r = motor->GetProperty(Measurable::resistance);
  r->SetValue(3.0f);
  motor->TransitionToState(StateName::faulted);
  // This motor's fault multiplies the resistance, 3 * 10000, where the plain motor's goes to 1e6.
  EXPECT_FLOAT_EQ(r->GetValue(), 30000.0f);
  auto speed = motor->GetProperty<TickableDependentPhysicalProperty>(Measurable::speed);
  speed->scaleFactor(2.0f);
  // Normal undoes the multiplication, hence the small tolerance, and parks the speed's scale
  // factor: 2 moves to cachedScalingFactor and the live factor becomes 0. Entering active puts the
  // 2 back.
  motor->TransitionToState(StateName::normal);
  EXPECT_NEAR(r->GetValue(), 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(speed->scaleFactor(), 0.0f);
  EXPECT_FLOAT_EQ(motor->cachedScalingFactor, 2.0f);
  motor->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(speed->scaleFactor(), 2.0f);
  EXPECT_EQ(motor->allTerminals().size(), 4u);
}

TEST_F(MotorTest, AWyeMotorsLineTerminalsShareOneStarPoint) {
  auto motor = Locale::New<ThreePhaseWyeMotor>();
  const auto lines = motor->allTerminals();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->name, "L1");
  EXPECT_EQ(lines[2]->name, "L3");
  EXPECT_EQ(motor->phase2->terminal(0)->name, "NC");
  // Set on the motor, this must reach each winding; the 20 ohms below are 10 from Phase 1 plus 10
  // from Phase 2.
  motor->GetProperty(Measurable::resistance)->SetValue(10.0f);
  EXPECT_FLOAT_EQ(motor->phase3->GetProperty(Measurable::resistance)->GetValue(), 10.0f);
  // L1 to L2 through Phase 1, the star point and Phase 2.
  EXPECT_FLOAT_EQ(SystemCalculator::GetResistance(lines[0].get(), lines[1].get()), 20.0f);
}

TEST_F(MotorTest, ACompressorsPressuresFollowItsSpeedAndTheUnloadingValve) {
  auto compressor = Locale::New<DigitalCompressor>();
  std::vector<float> high;
  std::vector<float> low;
  // The listeners write to the local vectors by reference, so clearing a vector later starts a
  // fresh record without subscribing again.
  compressor->highSide->GetProperty(Measurable::pressure)->OnValueChanged.Add([&](float v) {
    high.push_back(v);
  });
  compressor->lowSide->GetProperty(Measurable::pressure)->OnValueChanged.Add([&](float v) {
    low.push_back(v);
  });
  auto speed = compressor->GetProperty<TickableDependentPhysicalProperty>(Measurable::speed);
  auto latch = compressor->GetProperty(Measurable::pressure);
  // Drives the speed directly, so no circuit or current is needed to raise the pressures.
  speed->StartTicking(10.0f);
  engine::Player::Run(30);
  // Guards the loop below, which would pass without checking anything if few or no changes had
  // been recorded.
  ASSERT_GT(high.size(), 5u);
  ASSERT_EQ(high.size(), low.size());
  for (size_t i = 1; i < high.size(); ++i) {
    EXPECT_GT(high[i], high[i - 1]);
    EXPECT_FLOAT_EQ(low[i], -high[i]);
  }
  const float latched = latch->value;
  EXPECT_GT(latched, 0.0f);

  // With the speed halted, any pressure change after this point comes from the valve or the state
  // changes, not from ticking.
  speed->ticking = false;
  high.clear();
  compressor->pev->TransitionToState(StateName::active);  // energised: the latch drops
  EXPECT_FLOAT_EQ(latch->value, 0.0f);
  EXPECT_TRUE(high.empty());  // silently
  // The valve is released before the compressor goes active, and that entry refills the latch from
  // cachedPressure.
  compressor->pev->TransitionToState(StateName::normal);
  compressor->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(latch->value, compressor->cachedPressure);
  // Without this, the comparison above would also hold if both were zero.
  EXPECT_GT(compressor->cachedPressure, 0.0f);
}

TEST_F(MotorTest, ACompressorsOwnTransitionRunsItsActionsButKeepsItsState) {
  Definition d;
  d.Source("V", 10).Node("DigitalCompressor", "C");
  // Puts the compressor's three inner parts in series across the source, so one current runs
  // through them all.
  d.Wire({0, 0}, {1, 0, 0}).Wire({1, 0, 1}, {1, 1, 0}).Wire({1, 1, 1}, {1, 2, 0});
  d.Wire({1, 2, 1}, {0, 1});
  Build(d);
  int entries = 0;
  At({1})->GetState(StateName::active)->OnEnterState.Add([&] { ++entries; });
  engine::Player::Run(2);
  EXPECT_GT(Value({1, 0}, Measurable::current), 0.0f);
  // Two frames have run, so a count of one shows that the entry actions are not repeated every
  // frame, while the state read afterwards is still normal.
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(At({1})->currentState, StateName::normal);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
