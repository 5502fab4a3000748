/*
 * Checks that a relay's coil moves its contacts, and that switches with several poles move them
 * together. In the circuit tests the solved coil current decides the coil's state, and that state
 * opens or closes the contacts. This takes frames: a voltage change is solved in one frame and the
 * coil reacts in the next, so the tests count frames before reading. The tests on parts alone have
 * no circuit and set the states directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/components/Loads.h"
#include "electrical/components/Relays.h"
#include "electrical/components/Switches.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A source across a relay's 100-ohm coil (the relay's resistance linked to the coil).
class RelayTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    Build(R"({"locales":[{"type":"Source","name":"V","propertyValues":[{"name":"pd","value":2}]},
               {"type":"Relay","name":"K","propertyValues":[{"name":"resistance","value":100}]}],
              "localeConnections":[{"start":[0,0],"finish":[1,0,0]},{"start":[1,0,1],"finish":[0,1]}],
              "propertyConnections":[{"sourceLocale":[1],"sourceName":"resistance",
                                      "sinkLocale":[1,0],"sinkName":"resistance"}]})");
    relay = As<Relay>({1});
  }
  // Only asks for a solve: during play it runs in the next frame, so a caller must run frames
  // before reading the result.
  void Volts(float v) {
    At({0})->GetProperty(Measurable::pd)->SetValue(v);
    controller->UpdateElectricalProperties();
  }
  // Judges the contacts by whether their two terminals are joined, not by their state, so it shows
  // what the circuit sees.
  bool Closed() const {
    return relay->contacts[0]->terminal(0)->IsConnectedTo(relay->contacts[0]->terminal(1).get());
  }
  std::shared_ptr<Relay> relay;
};

TEST_F(RelayTest, TheCoilClosesTheContactsInTheFrameItsTransitionFires) {
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->coil->name, "Coil");
  EXPECT_EQ(relay->contacts[0]->name, "Contacts");
  // 2 V over 100 ohms is 0.02 A, above the 0.01 A the coil needs.
  EXPECT_FLOAT_EQ(Value({1, 0}, Measurable::current), 0.02f);
  EXPECT_EQ(relay->coil->currentState, StateName::normal);  // the watchers test next frame
  EXPECT_FALSE(Closed());
  engine::Player::Run(1);
  EXPECT_EQ(relay->coil->currentState, StateName::active);
  EXPECT_TRUE(Closed());
  EXPECT_FLOAT_EQ(Value({1, 1}, Measurable::resistance), 0.01f);

  Volts(0.5f);             // 0.005 A
  engine::Player::Run(1);  // the solve
  EXPECT_TRUE(Closed());
  engine::Player::Run(1);  // the coil's transition
  EXPECT_EQ(relay->coil->currentState, StateName::normal);
  EXPECT_FALSE(Closed());
  EXPECT_FLOAT_EQ(Value({1, 1}, Measurable::resistance), 1e8f);

  Volts(1.0f);  // exactly 0.01 A does not pull in
  // Three frames cover both the solve and the coil's test, so contacts still open mean that the
  // coil refused and not that it had no time to react.
  engine::Player::Run(3);
  EXPECT_FALSE(Closed());
}

TEST_F(RelayTest, AFaultDropsTheCoilAndNormalClearsIt) {
  engine::Player::Run(1);
  ASSERT_TRUE(Closed());
  relay->TransitionToState(StateName::active);  // no action of its own
  EXPECT_TRUE(Closed());
  relay->TransitionToState(StateName::faulted);
  EXPECT_EQ(relay->coil->currentState, StateName::faulted);
  // The faulted coil's resistance rises from 100 to 100000 ohms. At 2 V that leaves 0.00002 A, far
  // too little to pull in, and the frames below confirm that it stays out.
  EXPECT_FLOAT_EQ(Value({1, 0}, Measurable::resistance), 1e5f);
  EXPECT_FALSE(Closed());
  engine::Player::Run(3);
  EXPECT_FALSE(Closed());

  // Normal on the relay also clears the coil's fault and restores its 100 ohms. The contacts close
  // only later, once a solve has brought the current back to 0.02 A.
  relay->TransitionToState(StateName::normal);
  EXPECT_EQ(relay->coil->currentState, StateName::normal);
  EXPECT_FLOAT_EQ(Value({1, 0}, Measurable::resistance), 100.0f);
  engine::Player::Run(3);  // solve, then the coil's next test
  EXPECT_TRUE(Closed());
}

// Devices outside a model: their own transitions wait until a model is ready.
class RelayPartsTest : public ElectricalTest {};

TEST_F(RelayPartsTest, AThreePoleRelayClosesItsPolesInOrder) {
  auto relay3 = Locale::New<ThreePoleRelay>();
  ASSERT_EQ(relay3->contacts.size(), 3u);
  std::vector<std::string> order;
  for (const auto& pole : relay3->contacts) {
    // Added before the coil moves, so that no entry is missed. The raw pointer stays valid because
    // relay3 holds its contacts for the whole test.
    pole->GetState(StateName::active)->OnEnterState.Add([&order, p = pole.get()] {
      order.push_back(p->name);
    });
  }
  relay3->coil->TransitionToState(StateName::active);
  EXPECT_EQ(order, (std::vector<std::string>{"Pole 1", "Pole 2", "Pole 3"}));
  for (const auto& pole : relay3->contacts)
    EXPECT_TRUE(pole->terminal(0)->IsConnectedTo(pole->terminal(1).get()));
  relay3->coil->TransitionToState(StateName::normal);
  for (const auto& pole : relay3->contacts)
    EXPECT_FALSE(pole->terminal(0)->IsConnectedTo(pole->terminal(1).get()));
  EXPECT_EQ(Locale::New<TwoPoleRelay>()->contacts.size(), 2u);
}

TEST_F(RelayPartsTest, MultiPoleNormallyClosedSwitchesMoveTheirPolesTogether) {
  auto two = Locale::New<TwoPoleNormallyClosedSwitch>();
  auto three = Locale::New<ThreePoleNormallyClosedSwitch>();
  EXPECT_EQ(two->poles.size(), 2u);
  ASSERT_EQ(three->poles.size(), 3u);
  EXPECT_EQ(three->states.size(), 3u);
  auto joined = [](const std::shared_ptr<NormallyClosedSwitch>& pole) {
    return pole->terminal(0)->IsConnectedTo(pole->terminal(1).get());
  };
  // The three-pole switch is held here as a two-pole one, so both run through the same steps and
  // differ only in the number of poles.
  for (const auto& device : std::vector<std::shared_ptr<TwoPoleNormallyClosedSwitch>>{two, three}) {
    // Normally closed means the reverse of a relay's contacts: active opens the poles and normal
    // joins them.
    device->TransitionToState(StateName::active);
    for (const auto& pole : device->poles)
      EXPECT_FALSE(joined(pole));
    // The poles are already open from the active state, so only the check of their own state shows
    // that the fault reached them.
    device->TransitionToState(StateName::faulted);
    for (const auto& pole : device->poles) {
      EXPECT_FALSE(joined(pole));
      EXPECT_EQ(pole->currentState, StateName::faulted);
    }
    device->TransitionToState(StateName::normal);  // also the faulted poles
    for (const auto& pole : device->poles) {
      EXPECT_TRUE(joined(pole));
      EXPECT_EQ(pole->currentState, StateName::normal);
    }
  }
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
