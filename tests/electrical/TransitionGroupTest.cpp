#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/StateTransition.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A ready model with one node in normal whose two watched transitions lead to active
// (on x) and to faulted (on y); each entry is written into `entered`.
class TransitionGroupTest : public ElectricalTest {
 protected:
  void SetUp() override {
    ElectricalTest::SetUp();
    node = Locale::New();
    node->name = "n";
    x = PhysicalProperty::New(node);
    y = PhysicalProperty::New(node);
    normal = node->GetState(StateName::normal);
    active = node->AddState(StateName::active);
    faulted = node->AddState(StateName::faulted);
    normal->AddTransition(
        std::make_shared<StateTransition>(active, ThresholdCondition::greaterThan, 0.5f, x));
    normal->AddTransition(
        std::make_shared<StateTransition>(faulted, ThresholdCondition::greaterThan, 0.5f, y));
    for (auto& [name, state] : node->states) {
      state->OnEnterState.Add([this, n = name] { entered.push_back(n); });
    }
    controller->locales.push_back(node);
    controller->systemReady = true;
    node->TransitionToState(StateName::normal);
    entered.clear();
  }

  std::shared_ptr<Locale> node;
  std::shared_ptr<PhysicalProperty> x, y;
  std::shared_ptr<State> normal, active, faulted;
  std::vector<StateName> entered;
};

TEST_F(TransitionGroupTest, OneWatcherOfAGroupFiresAndTheOthersStayQuiet) {
  // Both conditions come true in the same frame; the group stops only at the frame's end.
  x->SetValue(1.0f);
  y->SetValue(1.0f);
  engine::Player::Run(1);
  EXPECT_EQ(entered, std::vector<StateName>{StateName::active});
  EXPECT_EQ(node->currentState, StateName::active);
  engine::Player::Run(2);
  EXPECT_EQ(entered, std::vector<StateName>{StateName::active});
}

TEST_F(TransitionGroupTest, AStateLeftAndReenteredInOneFrameRunsOnlyItsNewGroup) {
  // normal -> active (which clears x) -> normal again at once; that entry makes y true,
  // so the new group moves on to faulted. The old group's watcher on y resumes later in
  // the same frame and must not move the node a second time.
  auto z = PhysicalProperty::New(node, 1.0f);
  active->AddTransition(
      std::make_shared<StateTransition>(normal, ThresholdCondition::greaterThan, 0.5f, z));
  active->OnEnterState.Add([this] { x->SetValue(0.0f); });
  normal->OnEnterState.Add([this] { y->SetValue(1.0f); });
  x->SetValue(1.0f);
  engine::Player::Run(1);
  EXPECT_EQ(entered,
            (std::vector<StateName>{StateName::active, StateName::normal, StateName::faulted}));
  engine::Player::Run(2);
  EXPECT_EQ(entered.size(), 3u);
  EXPECT_EQ(node->currentState, StateName::faulted);
}

TEST_F(TransitionGroupTest, NothingFiresWhileTheModelIsRebuiltAndPendingOnesFireAfter) {
  controller->systemReady = false;
  y->SetValue(1.0f);
  engine::Player::Run(3);
  EXPECT_TRUE(entered.empty());
  controller->systemReady = true;
  engine::Player::Run(1);
  EXPECT_EQ(entered, std::vector<StateName>{StateName::faulted});
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
