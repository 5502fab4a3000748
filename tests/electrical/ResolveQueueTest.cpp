#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A built divider whose controller events are written into `events` in order.
class ResolveQueueTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    // The parts keep their own resistance kind, which asks for a solve on every change.
    Definition d;
    d.Source("V", 12).Node("ElectricalComponent", "R1").Node("ElectricalComponent", "R2");
    d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {2, 0}).Wire({2, 1}, {0, 1});
    Build(d);
    Resistance(1)->SetValue(100);
    Resistance(2)->SetValue(200);
    engine::Player::Run(1);  // serves what the build and the changes queued
    Listen();
  }
  void Listen() {
    controller->updateElectricalValues.Add([this] { events.push_back("updateElectricalValues"); });
    controller->onUpdateElectrical.Add([this] { events.push_back("onUpdateElectrical"); });
    controller->updateNetworks.Add([this] { events.push_back("updateNetworks"); });
    controller->onUpdateNetworks.Add([this] { events.push_back("onUpdateNetworks"); });
  }
  std::shared_ptr<PhysicalProperty> Resistance(int32_t top) {
    return At({top})->GetProperty(Measurable::resistance);
  }
  std::vector<std::string> events;
};

TEST_F(ResolveQueueTest, AFrameWithAWiringChangeRebuildsOnceForEverything) {
  Term(2, 1)->Disconnect(Term(0, 1));  // a network request
  Resistance(1)->SetValue(50);         // and a values request
  Resistance(2)->SetValue(60);
  EXPECT_TRUE(events.empty());  // nothing is solved before the late step
  engine::Player::Run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"updateElectricalValues", "onUpdateElectrical",
                                              "updateNetworks", "onUpdateNetworks"}));
  EXPECT_FALSE(controller->queueUpdateNetworks);
  EXPECT_FALSE(controller->queueUpdateElectricalValues);
  events.clear();
  engine::Player::Run(2);
  EXPECT_TRUE(events.empty());
}

TEST_F(ResolveQueueTest, AFrameWithValueChangesOnlySolvesValuesOnce) {
  Resistance(1)->SetValue(200);
  Resistance(2)->SetValue(400);
  At({1})->TransitionToState(StateName::active);
  engine::Player::Run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"updateElectricalValues", "onUpdateElectrical"}));
  EXPECT_FLOAT_EQ(V(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.02f);
}

TEST_F(ResolveQueueTest, RequestsMadeDuringASolveFollowTheirKind) {
  // A values listener asking again is dropped with the values request it came from; a
  // network request made then waits for the next frame.
  bool asked = false;
  controller->onUpdateElectrical.Add([&] {
    if (asked) return;
    asked = true;
    controller->UpdateElectricalProperties();
    controller->UpdateNetworks();
  });
  Resistance(1)->SetValue(200);
  engine::Player::Run(1);
  EXPECT_FALSE(controller->queueUpdateElectricalValues);
  EXPECT_TRUE(controller->queueUpdateNetworks);
  events.clear();
  engine::Player::Run(1);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(ResolveQueueTest, BeforeTheModelIsReadyValuesAreServedAndRebuildsDropped) {
  controller->systemReady = false;
  Resistance(2)->SetValue(100);
  engine::Player::Run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"updateElectricalValues", "onUpdateElectrical"}));
  EXPECT_FLOAT_EQ(V(1, 1), 6.0f);  // solved with the nodes that exist

  events.clear();
  const size_t nodes = controller->nodes.size();
  controller->UpdateNetworks();
  engine::Player::Run(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(controller->nodes.size(), nodes);
  EXPECT_FALSE(controller->queueUpdateNetworks);
}

TEST_F(ResolveQueueTest, OutsidePlayEveryRequestIsServedAtOnce) {
  engine::Application::isPlaying(false);
  controller->UpdateElectricalProperties();
  EXPECT_EQ(events, (std::vector<std::string>{"updateElectricalValues", "onUpdateElectrical"}));
  events.clear();
  controller->UpdateNetworks();
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(controller->queueUpdateNetworks);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
