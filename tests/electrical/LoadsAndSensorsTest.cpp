/*
 * Checks how single components change their properties and connections as they move between
 * states. Some tests create one node and drive it directly through TransitionToState; others build
 * a small source-and-load loop from a definition and let the controller and the frame loop work
 * out values and states. A recurring rule is that a value overridden on entering a state comes
 * back on leaving it, so the tests read the same property before, during and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/components/Loads.h"
#include "electrical/components/OtherComponents.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class LoadsAndSensorsTest : public CircuitTest {};

TEST_F(LoadsAndSensorsTest, AFaultedLoadTakesAHundredThousandOhm) {
  auto plain = Locale::New<ResistiveLoad>();
  plain->GetProperty(Measurable::resistance)->SetValue(50.0f);
  plain->TransitionToState(StateName::faulted);
  // The fault overrides the 50 set above, and going back to normal must bring exactly that 50
  // back.
  EXPECT_FLOAT_EQ(plain->GetProperty(Measurable::resistance)->GetValue(), 1e5f);
  plain->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(plain->GetProperty(Measurable::resistance)->GetValue(), 50.0f);

  // A load whose resistance follows another node is cut loose from it by a fault.
  auto fed = Locale::New<ResistiveLoad>();
  auto feed = PhysicalProperty::New(nullptr, 30.0f);
  auto dependent = PhysicalProperty::New<DependentPhysicalProperty>(fed);
  dependent->AddDependency(feed);
  // Replaces the load's own resistance with one that follows the feed, so it reads 30 when the
  // fault comes.
  fed->properties.insert_or_assign(Measurable::resistance, dependent);
  fed->TransitionToState(StateName::faulted);
  // Changing the feed during the fault shows that the link is cut: 40 must neither replace 1e5 now
  // nor turn up after the repair.
  feed->SetValue(40.0f);
  EXPECT_FLOAT_EQ(fed->GetProperty(Measurable::resistance)->GetValue(), 1e5f);
  fed->TransitionToState(StateName::normal);
  // What comes back is the 30 held when the fault began, not the feed's current 40. The link
  // itself is not restored, so the later 50 is ignored too.
  EXPECT_FLOAT_EQ(fed->GetProperty(Measurable::resistance)->GetValue(), 30.0f);
  feed->SetValue(50.0f);
  EXPECT_FLOAT_EQ(fed->GetProperty(Measurable::resistance)->GetValue(), 30.0f);
}

TEST_F(LoadsAndSensorsTest, AHeatersTemperatureFollowsItsCurrent) {
  Definition d;
  d.Source("V", 12).Node("ResistiveHeater", "H", Definition::Property("resistance", 6));
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  // 12 V across 6 ohm drives 2 A, and the temperature takes the same number. It is right straight
  // after the build, whereas the active state is checked after a frame has run.
  EXPECT_FLOAT_EQ(Value({1}, Measurable::temperature), 2.0f);
  engine::Player::Run(1);
  EXPECT_EQ(At({1})->currentState, StateName::active);
  At({1})->TransitionToState(StateName::faulted);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::resistance), 1e5f);
  At({1})->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::resistance), 6.0f);
}

TEST_F(LoadsAndSensorsTest, AThermistorFollowsTheSteinhartHartCurve) {
  auto thermistor = Locale::New<Thermistor>();
  auto r = thermistor->GetProperty(Measurable::resistance);
  thermistor->TransitionToState(StateName::normal);
  // In normal the terminals are apart, yet setting the temperature still moves the resistance. At
  // 77 the curve gives about 10000, within the 1 percent allowed here.
  thermistor->temperature->SetValue(77.0f);  // still recomputed while open
  EXPECT_NEAR(r->GetValue(), 10000.0f, 100.0f);
  EXPECT_FALSE(thermistor->terminal(0)->IsConnectedTo(thermistor->terminal(1).get()));
  thermistor->temperature->SetValue(100.0f);
  EXPECT_LT(r->GetValue(), 10000.0f);  // falls as the temperature rises

  thermistor->TransitionToState(StateName::active);
  EXPECT_TRUE(thermistor->terminal(0)->IsConnectedTo(thermistor->terminal(1).get()));
  thermistor->TransitionToState(StateName::intermediate);
  // The thermistor's temperature member and its temperature property are separate values. In
  // intermediate the property reads 80 whatever the member holds, while the curve goes on using
  // the member: 77 still gives about 10000. Back in active the property shows the member's 77
  // again.
  EXPECT_FLOAT_EQ(thermistor->GetProperty(Measurable::temperature)->GetValue(), 80.0f);
  thermistor->temperature->SetValue(77.0f);
  EXPECT_NEAR(r->GetValue(), 10000.0f, 100.0f);  // the curve still follows the real one
  thermistor->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(thermistor->GetProperty(Measurable::temperature)->GetValue(), 77.0f);

  thermistor->TransitionToState(StateName::faulted);
  thermistor->temperature->SetValue(120.0f);
  // Without the fault, 120 would have pulled the resistance below 10000, so 1e8 shows that the
  // curve is no longer applied.
  EXPECT_FLOAT_EQ(r->GetValue(), 1e8f);  // a faulted one keeps its resistance

  // A 50-kilohm part switches coefficients for good.
  thermistor->TransitionToState(StateName::normal);
  thermistor->GetProperty(Measurable::constant)->SetValue(50000.0f);
  thermistor->temperature->SetValue(77.0f);
  EXPECT_NEAR(r->GetValue(), 50000.0f, 1000.0f);
  // Setting the constant back to 10000 does not undo the switch: at 77 the resistance stays near
  // 50000.
  thermistor->GetProperty(Measurable::constant)->SetValue(10000.0f);
  thermistor->temperature->SetValue(77.0f);
  EXPECT_NEAR(r->GetValue(), 50000.0f, 1000.0f);
}

TEST_F(LoadsAndSensorsTest, ACapacitorReadsZeroWhileFaulted) {
  auto capacitor = Locale::New<Capacitor>();
  auto c = capacitor->GetProperty(Measurable::capacitance);
  c->SetValue(5.0f);
  capacitor->TransitionToState(StateName::faulted);
  EXPECT_FLOAT_EQ(c->GetValue(), 0.0f);
  capacitor->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(c->GetValue(), 5.0f);
  // The typed lookup gives null unless the phase property exists with this very type, so the check
  // covers its kind as well as its presence.
  EXPECT_NE(
      capacitor->terminal(1)->GetProperty<CumulativeDependentPhysicalProperty>(Measurable::phase),
      nullptr);
}

TEST_F(LoadsAndSensorsTest, ALightIsLitAboveATenthOfAVolt) {
  Definition d;
  // The source sits exactly on the threshold, which must not light the lamp; 0.11 further down is
  // just above it. With 1 ohm the current has the same number as the voltage.
  d.Source("V", 0.1f).Node("ElectricLight", "L", Definition::Property("resistance", 1));
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  engine::Player::Run(2);
  EXPECT_EQ(At({1})->currentState, StateName::normal);
  At({0})->GetProperty(Measurable::pd)->SetValue(0.11f);
  // The new source voltage has to go through the controller first, so that the light's state is
  // judged on fresh values in the frames that follow.
  controller->UpdateElectricalProperties();
  engine::Player::Run(2);
  EXPECT_EQ(At({1})->currentState, StateName::active);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::intensity), Value({1}, Measurable::current));
}

TEST_F(LoadsAndSensorsTest, ADoorPassesItsSidesOnlyWhileOpen) {
  auto door = Locale::New<Door>();
  auto pressure = PhysicalProperty::New(nullptr, 5.0f);
  // The outside pressure of 5 feeds the door's inner side, and the gated constant passes it on in
  // active and reads 0 in normal.
  door->in->GetProperty<DependentPhysicalProperty>(Measurable::pressure)->AddDependency(pressure);
  auto gated = door->in->GetProperty(Measurable::constant);
  std::vector<float> heard;
  gated->OnValueChanged.Add([&](float v) { heard.push_back(v); });
  door->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(gated->GetValue(), 0.0f);
  door->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(gated->GetValue(), 5.0f);
  // Drops what was heard while opening, so that the list below holds the closing alone.
  heard.clear();
  door->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(gated->GetValue(), 0.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.0f}));  // one notification
  EXPECT_EQ(door->DiagramIconForState(StateName::active), WiringDiagramIconEnum::DOOR_OPEN);
}

TEST_F(LoadsAndSensorsTest, AMemoryCopiesItsInputWhileActive) {
  auto memory = Locale::New<Memory>();
  memory->AddState(StateName::active);  // a definition gives it its further states
  memory->input->SetValue(7.0f);
  // The output's own 3 must survive being covered by the input's 7 and return when the memory
  // leaves active.
  memory->output->SetValue(3.0f);
  memory->TransitionToState(StateName::active);
  EXPECT_FLOAT_EQ(memory->output->GetValue(), 7.0f);
  memory->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(memory->output->GetValue(), 3.0f);
  EXPECT_EQ(memory->GetChildFromName({"Output"})->GetProperty(Measurable::constant),
            memory->output);
}

TEST_F(LoadsAndSensorsTest, NodesWithoutActionsHaveExactlyTheirStates) {
  auto node = Locale::New<ActiveFaultableLocale>();
  // The three are normal, which a node starts with, plus the faulted and active states looked up
  // below. The plain faultable node has one fewer.
  ASSERT_EQ(node->states.size(), 3u);
  EXPECT_NE(node->GetState(StateName::faulted), nullptr);
  EXPECT_NE(node->GetState(StateName::active), nullptr);
  EXPECT_EQ(Locale::New<FaultableLocale>()->states.size(), 2u);
  EXPECT_NE(
      Locale::New<Room>()->GetProperty<CumulativeDependentPhysicalProperty>(Measurable::pressure),
      nullptr);
}

TEST_F(LoadsAndSensorsTest, ATraceEndsAtAGroundingBar) {
  auto part = Locale::New<ElectricalComponent>();
  auto other = Locale::New<ElectricalComponent>();
  auto bar = Locale::New<GroundingBar>();
  part->terminal(1)->ConnectTo(bar);
  bar->ConnectTo(other->terminal(0));
  // The two counters tell a trace that reaches the bar from one that passes through it to the
  // terminal wired behind.
  int atBar = 0;
  int beyond = 0;
  bar->SetSenseOut(engine::Delegate<const Locale::Path&>([&](const Locale::Path&) { ++atBar; }));
  other->terminal(0)->SetSenseOut(
      engine::Delegate<const Locale::Path&>([&](const Locale::Path&) { ++beyond; }));
  part->terminal(0)->SenseIn(false);
  EXPECT_EQ(atBar, 1);
  EXPECT_EQ(beyond, 0);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
