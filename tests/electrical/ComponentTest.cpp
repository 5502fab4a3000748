/*
 * Exercises circuit parts both alone and inside a solved circuit: their default children,
 * properties and states, cutting and restoring wires, faulting, and state changes that follow a
 * property's value. Some tests build a small circuit from definition text through the fixture and
 * read solved values back; others create a part directly and drive its properties by hand. Values
 * written by a property or a state change can be read at once, while solved potentials and state
 * changes caused by a value are read after engine::Player::Run has advanced the world.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "electrical/components/ConstantCurrentSource.h"
#include "electrical/components/SolarModule.h"
#include "electrical/components/Source.h"
#include "electrical/model/ElectricalProperties.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class ComponentTest : public CircuitTest {};

TEST_F(ComponentTest, ANewComponentHasTwoTerminalsAndItsDefaults) {
  auto part = Locale::New<ElectricalComponent>();
  ASSERT_EQ(part->children.size(), 2u);
  EXPECT_EQ(part->children[0]->name, "T0");
  EXPECT_EQ(part->children[1]->name, "T1");
  EXPECT_EQ(part->terminals.size(), 2u);
  EXPECT_NE(part->GetProperty<Resistance>(Measurable::resistance), nullptr);
  EXPECT_FLOAT_EQ(part->GetProperty(Measurable::resistance)->GetValue(), 240.0f);
  EXPECT_NE(part->GetProperty<Pd>(Measurable::pd), nullptr);
  EXPECT_NE(part->GetProperty<Current>(Measurable::current), nullptr);
  for (StateName s : {StateName::normal, StateName::active, StateName::faulted})
    EXPECT_NE(part->GetState(s), nullptr);
  // Each of the three states was found above, so a count of 3 also shows that there are no others.
  EXPECT_EQ(part->states.size(), 3u);
  const auto anchors = part->terminalPos();
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ(anchors[0], (std::array<float, 2>{0.1f, 0.5f}));
  EXPECT_EQ(anchors[1], (std::array<float, 2>{0.9f, 0.5f}));
}

TEST_F(ComponentTest, IsolateAndReconnectRestoreEveryOutsideWire) {
  Definition d;
  d.Resistor("A", 1).Resistor("B", 1).Resistor("C", 1);
  // T1 of A is wired to two neighbours, so Isolate has to remember more than one outside wire per
  // terminal for Reconnect to bring both back.
  d.Wire({0, 0}, {1, 0}).Wire({0, 1}, {2, 1}).Wire({0, 1}, {1, 1});
  Build(d);
  auto a = As<ElectricalComponent>({0});
  a->Isolate();
  EXPECT_FALSE(Term(0, 0)->IsConnectedTo(Term(1, 0).get()));
  EXPECT_FALSE(Term(0, 1)->IsConnectedTo(Term(2, 1).get()));
  EXPECT_TRUE(Term(0, 0)->IsConnectedTo(a.get()));  // the link to its own component stays
  a->Reconnect();
  EXPECT_TRUE(Term(0, 0)->IsConnectedTo(Term(1, 0).get()));
  EXPECT_TRUE(Term(0, 1)->IsConnectedTo(Term(2, 1).get()));
  EXPECT_TRUE(Term(0, 1)->IsConnectedTo(Term(1, 1).get()));
}

TEST_F(ComponentTest, AFaultedSourceIsAHundredthOfAVolt) {
  Definition d;
  d.Source("V", 12).Resistor("R", 100);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  engine::Player::Run(1);
  auto source = As<Source>({0});
  EXPECT_EQ(source->currentState, StateName::active);  // pd > 0
  source->TransitionToState(StateName::faulted);
  // The property changes with the state itself, before any Run. The circuit is solved again only
  // in the Run below, where 0.01 V over the 100 ohm resistor gives 0.0001 A.
  EXPECT_FLOAT_EQ(Value({0}, Measurable::pd), 0.01f);
  engine::Player::Run(1);  // the fault's values solve
  EXPECT_FLOAT_EQ(V(0, 0), 0.01f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.0001f);
  source->TransitionToState(StateName::normal);
  // Leaving the fault brings back the 12 V the source had before it, again without a Run.
  EXPECT_FLOAT_EQ(Value({0}, Measurable::pd), 12.0f);

  auto dead = Source::WithVoltage("Dead", 0);  // faulted at 0 V, it stays at 0.01 V
  dead->TransitionToState(StateName::faulted);
  dead->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(dead->GetProperty(Measurable::pd)->GetValue(), 0.01f);
}

TEST_F(ComponentTest, SourcesRegisterAndFollowTheirPd) {
  auto source = Source::WithVoltage("V", 0);
  source->TransitionToState(StateName::normal);
  // No definition is built in this test, so it marks the system ready itself before it expects
  // state changes.
  controller->systemReady = true;
  ASSERT_EQ(controller->sources.size(), 1u);
  EXPECT_EQ(controller->sources[0].lock(), std::shared_ptr<Locale>(source));
  EXPECT_TRUE(source->isSource());
  EXPECT_FLOAT_EQ(source->GetProperty(Measurable::resistance)->GetValue(), 0.0f);
  source->GetProperty(Measurable::pd)->SetValue(5);
  engine::Player::Run(1);
  EXPECT_EQ(source->currentState, StateName::active);
  source->GetProperty(Measurable::pd)->SetValue(0);
  engine::Player::Run(1);
  EXPECT_EQ(source->currentState, StateName::normal);
}

TEST_F(ComponentTest, AConstantCurrentSourceWithPdStaysActive) {
  auto source = Locale::New<ConstantCurrentSource>();
  controller->systemReady = true;
  source->GetProperty(Measurable::pd)->SetValue(5);
  source->TransitionToState(StateName::normal);
  engine::Player::Run(3);
  EXPECT_EQ(source->currentState, StateName::active);
  // typeid on the dereferenced pointer gives the dynamic type, so this holds only for a plain
  // PhysicalProperty; an object of a subclass would fail.
  EXPECT_EQ(typeid(*source->GetProperty(Measurable::current)), typeid(PhysicalProperty));
  // Two ways back to normal on pd <= 0: the source's own and the one added again.
  EXPECT_EQ(source->GetState(StateName::active)->transitions.size(), 2u);
  EXPECT_EQ(source->GetState(StateName::normal)->transitions.size(), 2u);
}

TEST_F(ComponentTest, ASolarModuleRatesItsPowerByTheLight) {
  auto module = Locale::New<SolarModule>();
  module->intensity->SetValue(1000);
  // Both readings follow SetValue directly, with no Run between. Going by the two checks, an
  // intensity of 1000 lifts the temperature from 30 to 61.25, a rise of 31.25.
  EXPECT_FLOAT_EQ(module->temperature->GetValue(), 61.25f);
  EXPECT_FLOAT_EQ(module->maxPower->GetValue(), 256.5f);
  module->intensity->SetValue(0);
  EXPECT_FLOAT_EQ(module->temperature->GetValue(), 30.0f);
  EXPECT_FLOAT_EQ(module->maxPower->GetValue(), 0.0f);
  // This compares pointers: the power property has to be the very object held in maxPower, not a
  // second one with an equal value.
  EXPECT_EQ(module->GetProperty(Measurable::power), module->maxPower);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
