// An edit in the node editor rebuilds the model from its definition; the nodes that are
// still there keep the states the start-up actions (or the learner) gave them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "electrical/definition/DefinitionFormat.h"
#include "electrical/editing/ModelEditing.h"
#include "electrical/editing/ModelStates.h"
#include "electrical/initial/InitialActions.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

std::string FurnaceFile(const std::string& name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The furnace sample with its start-up actions applied: the thermostat calls for heat
// (position 2, active) and the pressure switch is stuck open (position 5, faulted).
class ModelStatesTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    Build(FurnaceFile("SystemDefinition.json"));
    ASSERT_TRUE(controller->systemReady);
    const std::optional<EMSInit> init =
        DefinitionFormat::ReadEMSInit(FurnaceFile("EMSInitialization.json"));
    ASSERT_TRUE(init.has_value());
    InitialActions::Apply(*controller, *init);
    ASSERT_EQ(Named("Pressure switch")->currentState, StateName::faulted);
    ASSERT_EQ(Named("Thermostat")->currentState, StateName::active);
  }
  std::shared_ptr<Locale> Named(const std::string& name) {
    return controller->GetLocale(std::vector<std::string>{name});
  }
};

TEST_F(ModelStatesTest, ARebuildKeepsTheStartUpStates) {
  const std::shared_ptr<Locale> before = Named("Pressure switch");
  ModelStates::Rebuild(*controller);
  ASSERT_NE(Named("Pressure switch"), before) << "the model was built again";
  EXPECT_EQ(Named("Pressure switch")->currentState, StateName::faulted);
  EXPECT_EQ(Named("Thermostat")->currentState, StateName::active);
  EXPECT_EQ(Named("Igniter")->currentState, StateName::normal);
}

// A state the learner set after the load is kept as well, and a node put back into normal
// stays there (the start-up fault is not applied again).
TEST_F(ModelStatesTest, ARebuildKeepsWhatTheLearnerChanged) {
  Named("Pressure switch")->TransitionToState(StateName::normal);
  Named("Thermostat")->TransitionToState(StateName::normal);
  ModelStates::Rebuild(*controller);
  EXPECT_EQ(Named("Pressure switch")->currentState, StateName::normal);
  EXPECT_EQ(Named("Thermostat")->currentState, StateName::normal);
}

// Deleting the thermostat moves the switch down one place: its fault goes with it, and
// the thermostat's call for heat lands on no other node.
TEST_F(ModelStatesTest, ADeleteKeepsEachStateOnItsComponent) {
  const std::vector<StateName> others = [&] {
    std::vector<StateName> states;
    for (const auto& node : controller->locales)
      if (node->name != "Thermostat") states.push_back(node->currentState);
    return states;
  }();
  auto& records = controller->systemDefinition->locales;
  ASSERT_EQ(records[2]->name, "Thermostat");
  records.erase(records.begin() + 2);
  bool done = false;
  ModelEditing::RemoveLinkIndex(*controller, 2, [&](const std::string& e) { done = e.empty(); });
  ASSERT_TRUE(done);
  ASSERT_EQ(Named("Thermostat"), nullptr);
  EXPECT_EQ(controller->locales[4]->name, "Pressure switch");
  std::vector<StateName> after;
  for (const auto& node : controller->locales)
    after.push_back(node->currentState);
  EXPECT_EQ(after, others);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
