#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "electrical/model/DerivedProperties.h"
#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/StateTransition.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Calls into model objects, counted per model generation ("old" or "new").
std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}

class SpyTickable : public TickableDependentPhysicalProperty {
 public:
  using TickableDependentPhysicalProperty::TickableDependentPhysicalProperty;
  std::string tag;
  void Tick() override {
    ++Calls()[tag + ".tick"];
    TickableDependentPhysicalProperty::Tick();
  }
};

class SpyPd : public Pd {
 public:
  using Pd::Pd;
  std::string tag;
  void SetValue(float v) override {
    ++Calls()[tag + ".pd"];
    Pd::SetValue(v);
  }
};

class SpyTransition : public StateTransition {
 public:
  using StateTransition::IsMet;
  using StateTransition::StateTransition;
  std::string tag;
  bool IsMet() override {
    ++Calls()[tag + ".watch"];
    return false;
  }
};

class SpyNode : public Device {
 public:
  std::string tag;
  void Listen() { ++Calls()[tag + ".event"]; }
};

// One model of the shape every rebuild leaves behind: a device whose properties tick,
// follow a solve and depend on each other, whose state is watched, and which listens to
// the controller's events.
struct Model {
  std::shared_ptr<SpyNode> node;
  std::shared_ptr<SpyTickable> eased;
  std::shared_ptr<PhysicalProperty> source;
};

Model BuildModel(SystemController& controller, const std::string& tag) {
  Model m;
  m.node = Locale::New<SpyNode>();
  m.node->tag = tag;
  m.node->name = tag;
  m.source = PhysicalProperty::New(m.node);
  m.eased = PhysicalProperty::New<SpyTickable>(m.node);
  m.eased->tag = tag;
  m.eased->AddDependency(m.source);
  auto pd = PhysicalProperty::New<SpyPd>(m.node);
  pd->tag = tag;
  m.node->properties.insert_or_assign(Measurable::temperature, m.source);
  m.node->properties.insert_or_assign(Measurable::speed, m.eased);
  m.node->properties.insert_or_assign(Measurable::pd, pd);
  auto active = m.node->AddState(StateName::active);
  auto watched =
      std::make_shared<SpyTransition>(active, ThresholdCondition::greaterThan, 1.0f, m.eased);
  watched->tag = tag;
  m.node->GetState(StateName::normal)->AddTransition(watched);
  for (auto* event : {&controller.updateElectricalValues, &controller.updateNetworks,
                      &controller.onLocalesBuilt, &controller.onSystemReady}) {
    controller.AddModelListener(*event, engine::Bind(m.node, &SpyNode::Listen));
  }
  controller.locales.push_back(m.node);
  controller.systemReady = true;
  m.node->TransitionToState(StateName::normal);
  return m;
}

class ModelRebuildTest : public ElectricalTest {
 protected:
  void SetUp() override {
    ElectricalTest::SetUp();
    Calls().clear();
  }

  // Fires every source the old model was subscribed to: the controller's events, the
  // fixed step and the frame (watchers), and serves the re-solve queue.
  void FireEverything() {
    controller->updateElectricalValues.Raise();
    controller->updateNetworks.Raise();
    controller->onLocalesBuilt.Raise();
    controller->onSystemReady.Raise();
    controller->UpdateNetworks();
    controller->UpdateElectricalProperties();
    engine::Player::Run(30);
  }
};

TEST_F(ModelRebuildTest, NothingOfAnOldModelIsCalledAfterARebuild) {
  Model old = BuildModel(*controller, "old");
  old.source->SetValue(3.0f);
  engine::Player::Run(5);
  ASSERT_GT(Calls()["old.tick"], 0);
  ASSERT_GT(Calls()["old.watch"], 0);
  std::weak_ptr<Locale> oldNode = old.node;
  std::weak_ptr<PhysicalProperty> oldEased = old.eased;
  old = {};

  controller->ClearModel();
  EXPECT_TRUE(oldNode.expired());  // the old model is freed as a whole
  EXPECT_TRUE(oldEased.expired());
  const std::map<std::string, int> before = Calls();
  Model fresh = BuildModel(*controller, "new");
  fresh.source->SetValue(3.0f);
  FireEverything();

  for (const auto& [name, count] : Calls()) {
    if (name.rfind("old.", 0) == 0) {
      EXPECT_EQ(count, before.at(name)) << name;
    }
  }
  EXPECT_GT(Calls()["new.tick"], 0);
  EXPECT_GT(Calls()["new.watch"], 0);
  EXPECT_GT(Calls()["new.event"], 0);
  EXPECT_GT(Calls()["new.pd"], 0);
}

TEST_F(ModelRebuildTest, AnOldModelKeptAliveOutsideIsStillNeverCalled) {
  // A holder that wrongly keeps the whole old model alive.
  Model old = BuildModel(*controller, "old");
  engine::Player::Run(2);
  controller->ClearModel();
  const std::map<std::string, int> before = Calls();
  Model fresh = BuildModel(*controller, "new");
  FireEverything();

  auto countOf = [&](const std::map<std::string, int>& calls, const std::string& name) {
    const auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
  };
  for (const char* name : {"old.tick", "old.watch", "old.event", "old.pd"}) {
    EXPECT_EQ(countOf(Calls(), name), countOf(before, name)) << name;
  }
  // It still works within itself (its source starts a new easing), but nothing steps it.
  old.source->SetValue(10.0f);
  EXPECT_TRUE(old.eased->ticking);
  engine::Player::Run(10);
  EXPECT_EQ(countOf(Calls(), "old.tick"), countOf(before, "old.tick"));
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
