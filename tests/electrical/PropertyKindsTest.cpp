/*
 * Checks each kind of property alone, outside a full circuit: what it reads, what it announces to
 * listeners, and when. A test links a property to its sources, records its announcements, changes
 * a source and compares the log with the expected values. Reading and announcing are checked
 * separately because they can differ, as with the latch. Kinds that move over time need frames to
 * run, or direct Tick calls, before their value changes. The last tests fill the controller's node
 * potentials by hand in place of a solve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DerivedProperties.h"
#include "electrical/model/ElectricalProperties.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class PropertyKindsTest : public ElectricalTest {
 protected:
  // Every value `property` announces.
  std::vector<float>& Record(const std::shared_ptr<PhysicalProperty>& property) {
    // The listener and the caller both keep a reference to this log, so it must stay at the same
    // address when later logs are added.
    auto& log = heard.emplace_back();
    connections.push_back(property->OnValueChanged.Connect([&log](float v) { log.push_back(v); }));
    return log;
  }
  // One second of frames is 50 fixed steps.
  static void RunSeconds(float seconds) {
    // Player::Run counts frames, at 60 a second here. Rounding keeps a product that lands just
    // below a whole number from losing a frame.
    engine::Player::Run(static_cast<int32_t>(std::lround(seconds * 60.0f)));
  }

  // A deque, because adding at its end leaves references to earlier logs valid; a growing vector
  // would move them and leave the listeners with dangling references.
  std::deque<std::vector<float>> heard;
  std::vector<engine::Connection> connections;
};

TEST_F(PropertyKindsTest, APlainValueAnnouncesOnlyChangesAboveTheThreshold) {
  auto plain = PhysicalProperty::New(nullptr, 5.0f);
  auto& log = Record(plain);
  // A change of 0.0005 is stored but not announced. The next one lies 0.0015 above the stored
  // value and passes the threshold.
  plain->SetValue(5.0005f);
  EXPECT_FLOAT_EQ(plain->value, 5.0005f);
  plain->SetValue(5.002f);
  EXPECT_EQ(log, std::vector<float>{5.002f});
  plain->InvokeOnValueChanged(1.0f);  // announced without being stored
  EXPECT_FLOAT_EQ(plain->GetValue(), 5.002f);
}

TEST_F(PropertyKindsTest, ADependentReadsAndPassesOnItsSourceScaled) {
  auto source = PhysicalProperty::New();
  auto dependent = PhysicalProperty::New<DependentPhysicalProperty>();
  dependent->SetConstants({2.0f});
  dependent->AddDependency(source);
  auto& log = Record(dependent);

  source->SetValue(3.0f);
  EXPECT_EQ(log, std::vector<float>{6.0f});
  EXPECT_FLOAT_EQ(dependent->GetValue(), 6.0f);
  EXPECT_FLOAT_EQ(dependent->value, 0.0f);  // the stored value is not what it reads

  source->SetValue(7.0f);
  // Changing the scale announces at once, with no change of the source: 7 times 0, then 7 times 1.
  // The 14 before them is 7 at the old scale of 2.
  dependent->scaleFactor(0.0f);
  dependent->scaleFactor(1.0f);
  EXPECT_EQ(log, (std::vector<float>{6.0f, 14.0f, 0.0f, 7.0f}));

  auto alone = PhysicalProperty::New<DependentPhysicalProperty>();
  auto& aloneLog = Record(alone);
  alone->SetValue(5.0f);
  alone->SetValue(5.0f);  // no threshold for a dependent
  EXPECT_EQ(aloneLog, (std::vector<float>{5.0f, 5.0f}));
  EXPECT_FLOAT_EQ(alone->GetValue(), 5.0f);
}

TEST_F(PropertyKindsTest, ATickableEasesOverTenSecondsThenFallsSilent) {
  auto source = PhysicalProperty::New();
  auto eased = PhysicalProperty::New<TickableDependentPhysicalProperty>();
  eased->AddDependency(source);
  auto& log = Record(eased);

  // At the default rate of 0.1 the value covers a tenth of the source's 10 each second, so it
  // reads 1 after one second and arrives after ten, in about 500 steps of 0.02. The extra 0.1
  // second leaves room for rounding in the last step.
  source->SetValue(10.0f);
  RunSeconds(1.0f);
  EXPECT_NEAR(eased->GetValue(), 1.0f, 1e-3f);
  RunSeconds(9.1f);
  EXPECT_FLOAT_EQ(eased->GetValue(), 10.0f);
  EXPECT_FALSE(eased->ticking);
  const size_t announced = log.size();
  EXPECT_GE(announced, 500u);  // one per fixed step
  RunSeconds(1.0f);
  EXPECT_EQ(log.size(), announced);
}

TEST_F(PropertyKindsTest, ATickablesConstantsSetScaleAndRate) {
  auto eased = PhysicalProperty::New<TickableDependentPhysicalProperty>();
  eased->SetConstants({2.0f, 0.5f});
  EXPECT_FLOAT_EQ(eased->scaleFactor(), 2.0f);
  EXPECT_FLOAT_EQ(eased->rateOfChange, 0.5f);
  // Leaving out the rate puts it back to 0.1; the earlier 0.5 is not kept.
  eased->SetConstants({2.0f});
  EXPECT_FLOAT_EQ(eased->rateOfChange, 0.1f);
  EXPECT_FALSE(eased->SetConstants({}));  // refused, nothing changes
  EXPECT_FLOAT_EQ(eased->scaleFactor(), 2.0f);
}

TEST_F(PropertyKindsTest, ClearedDependenciesStopListening) {
  auto source = PhysicalProperty::New();
  auto eased = PhysicalProperty::New<TickableDependentPhysicalProperty>();
  auto dependent = PhysicalProperty::New<DependentPhysicalProperty>();
  eased->AddDependency(source);
  dependent->AddDependency(source);
  eased->ClearDependencies();
  dependent->ClearDependencies();
  auto& easedLog = Record(eased);
  auto& dependentLog = Record(dependent);
  source->SetValue(4.0f);
  // Gives the eased property time to tick, since its silence right after the change would prove
  // nothing.
  RunSeconds(0.5f);
  EXPECT_TRUE(easedLog.empty());
  EXPECT_TRUE(dependentLog.empty());
  // Both properties must have removed their listeners from the source, not merely ignored its
  // calls.
  EXPECT_TRUE(source->OnValueChanged.empty());
}

TEST_F(PropertyKindsTest, ALatchPassesOnItsHighestValueUntilReset) {
  auto source = PhysicalProperty::New();
  auto latch = PhysicalProperty::New<LatchingDependentPhysicalProperty>();
  latch->AddDependency(source);
  auto& log = Record(latch);
  // At 4 the latch announces 5 again, the highest value so far, although its source has fallen.
  for (float v : {3.0f, 5.0f, 4.0f})
    source->SetValue(v);
  EXPECT_EQ(log, (std::vector<float>{3.0f, 5.0f, 5.0f}));
  EXPECT_FLOAT_EQ(latch->GetValue(), 4.0f);  // it reads its live source
  latch->SetValue(0.0f);
  EXPECT_EQ(log.size(), 3u);  // silently
  // The source already holds 4, so SetValue(4) would be no change and stay silent; invoking the
  // event directly makes the latch hear it. With its maximum reset to 0, it now passes on 4.
  source->InvokeOnValueChanged(4.0f);
  EXPECT_EQ(log, (std::vector<float>{3.0f, 5.0f, 5.0f, 4.0f}));
}

TEST_F(PropertyKindsTest, InverseKindsDivideTheirScaleByTheSource) {
  auto inverse = PhysicalProperty::New<InverseDependentPhysicalProperty>();
  auto light = PhysicalProperty::New<LightDependentResistance>();
  // Without a source the two kinds differ: the inverse reads 0, the light-dependent one a very
  // high resistance.
  EXPECT_FLOAT_EQ(inverse->GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(light->GetValue(), 1e8f);

  auto source = PhysicalProperty::New();
  light->SetConstants({1000.0f});
  light->AddDependency(source);
  inverse->AddDependency(source);
  auto& lightLog = Record(light);
  auto& inverseLog = Record(inverse);
  // 1000 / 0.5 is 2000 for the light-dependent resistance, which also stores its result in
  // `value`, unlike a plain dependent. The inverse keeps a scale of 1: 1 / 0.5 is 2.
  source->SetValue(0.5f);
  EXPECT_FLOAT_EQ(light->GetValue(), 2000.0f);
  EXPECT_EQ(lightLog, std::vector<float>{2000.0f});
  EXPECT_FLOAT_EQ(light->value, 2000.0f);
  EXPECT_EQ(inverseLog, std::vector<float>{2.0f});
  source->SetValue(0.0f);
  EXPECT_TRUE(std::isinf(inverse->GetValue()));  // passed on unchanged
}

TEST_F(PropertyKindsTest, AResistanceAlwaysAsksForASolve) {
  auto node = Locale::New();
  auto resistance = PhysicalProperty::New<Resistance>(node, 240.0f);
  auto& log = Record(resistance);
  // A step of 0.0005 is too small to announce but still queues a solve. The networks are not
  // queued, since a new resistance leaves the wiring as it was.
  resistance->SetValue(240.0005f);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(controller->queueUpdateElectricalValues);
  EXPECT_FALSE(controller->queueUpdateNetworks);
}

TEST_F(PropertyKindsTest, ACumulativeSumsItsWeightedSourcesButOnlyTheFirstWhenFaulted) {
  auto node = Locale::New();
  node->AddState(StateName::faulted);
  auto sum = PhysicalProperty::New<CumulativeDependentPhysicalProperty>(node);
  auto ten = PhysicalProperty::New(nullptr, 10.0f);
  auto four = PhysicalProperty::New(nullptr, 4.0f);
  sum->AddDependency(ten);
  // The second argument is the index of the source in the order of adding, so each weight follows
  // its AddDependency: 10 * 1 + 4 * -1 is 6, and 8 once the second source falls to 2.
  sum->SetConstants(1.0f, 0);
  sum->AddDependency(four);
  sum->SetConstants(-1.0f, 1);
  EXPECT_FLOAT_EQ(sum->GetValue(), 6.0f);
  auto& log = Record(sum);
  four->SetValue(2.0f);
  EXPECT_EQ(log, std::vector<float>{8.0f});
  node->TransitionToState(StateName::faulted);
  EXPECT_FLOAT_EQ(sum->GetValue(), 10.0f);
}

TEST_F(PropertyKindsTest, AnEquilibratedValueMovesAtItsRateAndAnnouncesEachStep) {
  auto source = PhysicalProperty::New();
  auto settled = PhysicalProperty::New<EquilibratedDependentPhysicalProperty>();
  settled->AddDependency(source);
  settled->SetConstants({1.0f, 0.1f}, 0);
  auto& log = Record(settled);
  source->SetValue(1.0f);
  EXPECT_TRUE(log.empty());  // nothing at once
  // At 0.1 per second the value needs ten seconds to reach 1, or 500 steps of 0.002. The bounds
  // below allow one step either way for rounding.
  RunSeconds(5.0f);
  EXPECT_NEAR(settled->GetValue(), 0.5f, 1e-4f);
  RunSeconds(5.1f);
  EXPECT_FLOAT_EQ(settled->GetValue(), 1.0f);
  EXPECT_GE(log.size(), 499u);
  EXPECT_LE(log.size(), 501u);
}

TEST_F(PropertyKindsTest, AnEquilibratedSourceWithoutCoefficientsTakesTheDefaults) {
  auto first = PhysicalProperty::New(nullptr, 2.0f);
  auto second = PhysicalProperty::New(nullptr, 2.0f);
  auto settled = PhysicalProperty::New<EquilibratedDependentPhysicalProperty>();
  settled->AddDependency(first);
  settled->AddDependency(second);
  EXPECT_FALSE(settled->SetConstants({}, 0));
  settled->SetConstants({1.0f, 1.0f}, 0);  // the second source has no pair: scale 1, rate 0.1
  // Ticks directly, without the player. Fifty steps make one second, and the total of 1.1 stays
  // below the target of 2, so arrival does not cut any step short.
  for (int step = 0; step < 50; ++step)
    settled->Tick();
  // Each step moves 0.02 towards 2 for the first, then 0.002 more for the second.
  EXPECT_NEAR(settled->GetValue(), 50 * 0.022f, 1e-3f);
}

TEST_F(PropertyKindsTest, PhaseDifferenceOverItsSources) {
  struct Case {
    std::vector<float> phases;
    float expected;
  };
  // With three phases the order counts: {0, 120, 120} gives 0 but {0, 0, 120} gives 120, so
  // neither the spread nor the last phase minus the first explains the result.
  const std::vector<Case> cases = {
      {{0.0f}, 0.0f},
      {{0.0f, 120.0f}, 120.0f},
      {{0.0f, 0.0f}, 0.0f},
      {{0.0f, 120.0f, 240.0f}, 240.0f},
      {{0.0f, 120.0f, 120.0f}, 0.0f},
      {{0.0f, 0.0f, 120.0f}, 120.0f},
  };
  for (const auto& c : cases) {
    auto difference = PhysicalProperty::New<PhaseDifference>();
    for (float p : c.phases)
      difference->AddDependency(PhysicalProperty::New(nullptr, p));
    EXPECT_FLOAT_EQ(difference->GetValue(), c.expected) << c.phases.size() << " phases";
  }
}

TEST_F(PropertyKindsTest, ADependencyThatWouldCloseACycleIsRefused) {
  auto a = PhysicalProperty::New<DependentPhysicalProperty>();
  auto b = PhysicalProperty::New<DependentPhysicalProperty>();
  auto c = PhysicalProperty::New<DependentPhysicalProperty>();
  EXPECT_TRUE(b->AddDependency(a));
  EXPECT_TRUE(c->AddDependency(b));
  // c already depends on a through b, so this link would close the loop. The next line tries the
  // shortest loop, a property on itself.
  EXPECT_FALSE(a->AddDependency(c));
  EXPECT_FALSE(a->AddDependency(a));
  EXPECT_TRUE(a->dependentOn.empty());
  // `log` is the fixture's message log here, not a recorded list of values as in other tests.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cycle"));
  a->SetValue(1.0f);  // and the chain still ends
  EXPECT_FLOAT_EQ(c->GetValue(), 1.0f);
}

TEST_F(PropertyKindsTest, TheSolvedPotentialIsReadAtEveryRead) {
  auto terminal = Locale::New<Terminal>();
  auto potential = terminal->GetProperty(Measurable::potential);
  EXPECT_FLOAT_EQ(potential->GetValue(), 0.0f);  // before the first solve
  controller->nodePotentials = std::vector<float>{0.0f, 12.0f};
  terminal->node = 1;
  EXPECT_FLOAT_EQ(potential->GetValue(), 12.0f);
  // The potentials hold two entries, so node 5 is out of range and must read 0 and not past the
  // end.
  terminal->node = 5;
  EXPECT_FLOAT_EQ(potential->GetValue(), 0.0f);
}

TEST_F(PropertyKindsTest, PdAndCurrentRefreshAfterEverySolveAndStaySilentForNoise) {
  auto device = MakeDevice("load");
  auto pd = PhysicalProperty::New<Pd>(device);
  auto current = PhysicalProperty::New<Current>(device);
  // The device gets its three properties by hand; the current is worked out from the voltage
  // across it and this resistance of 0.
  device->properties.insert_or_assign(Measurable::pd, pd);
  device->properties.insert_or_assign(Measurable::current, current);
  device->properties.insert_or_assign(Measurable::resistance,
                                      PhysicalProperty::New<Resistance>(device, 0.0f));
  auto& pdLog = Record(pd);
  // Puts one end on the 12 V node while the other still reads 0, so the pd is 12 V.
  device->t0->node = 1;
  controller->nodePotentials = std::vector<float>{0.0f, 12.0f};
  controller->UpdateElectricalPropertiesImmediately();
  EXPECT_EQ(pdLog, std::vector<float>{12.0f});
  // A zero resistance counts as the solver's minimum, so the current stays finite.
  EXPECT_FLOAT_EQ(current->GetValue(), 12.0f / 0.0001f);
  // The pd moves by only 0.0004 V, below the threshold, so the refresh adds nothing to the log.
  controller->nodePotentials = std::vector<float>{0.0f, 12.0004f};
  controller->UpdateElectricalPropertiesImmediately();
  EXPECT_EQ(pdLog.size(), 1u);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
