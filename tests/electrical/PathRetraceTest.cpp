#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "electrical/definition/DefinitionFormat.h"
#include "electrical/initial/InitialActions.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/electrical/FakeLoadHost.h"

namespace Quorvanta::Electrical::testing {
namespace {

std::string SampleFile(const std::string& name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PathRetraceTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    loader = std::make_shared<FakeLoader>();
    SystemController::SetLoadHost(loader);
  }
  float TerminalAmps(int32_t top, int32_t terminal) {
    return Term(top, terminal)->currentProperty()->GetValue();
  }
  std::shared_ptr<FakeLoader> loader;
};

// The terminals' currents follow a switch that opens or closes a path after the circuit
// was solved, on both sides of the switch (the diagram's wires show flow from them).
TEST_F(PathRetraceTest, OpeningAndClosingThePressureSwitchMovesTheTerminalCurrents) {
  Build(SampleFile("SystemDefinition.json"));
  ASSERT_EQ(At({5})->name, "Pressure switch");
  const auto init = DefinitionFormat::ReadEMSInit(SampleFile("EMSInitialization.json"));
  ASSERT_TRUE(init.has_value());
  InitialActions::ApplyAction(*controller, init->actions[0]);  // the call for heat only
  engine::Player::Run(150);
  EXPECT_NEAR(TerminalAmps(5, 0), 1.0f, 1e-4f);
  EXPECT_NEAR(TerminalAmps(6, 1), 0.5f, 1e-4f);  // igniter

  At({5})->TransitionToState(StateName::faulted);
  engine::Player::Run(3);
  for (int32_t top : {5, 6, 7}) {
    SCOPED_TRACE(At({top})->name);
    EXPECT_EQ(TerminalAmps(top, 0), 0.0f);
    EXPECT_EQ(TerminalAmps(top, 1), 0.0f);
  }
  EXPECT_NEAR(TerminalAmps(2, 0), 0.3f, 1e-4f);  // the thermostat still feeds the coil

  // Repaired, the draft closes it again: the igniter draws at once (the gas valve waits for
  // the board).
  At({5})->TransitionToState(StateName::normal);
  engine::Player::Run(3);
  EXPECT_EQ(At({5})->currentState, StateName::active);
  EXPECT_NEAR(TerminalAmps(5, 1), 0.5f, 1e-4f);
}

TEST_F(PathRetraceTest, TheSamplesStuckPressureSwitchCarriesNoCurrent) {
  Build(SampleFile("SystemDefinition.json"));
  loader->initDocuments = {{"rd-init", ""}};
  controller->ApplyInitialisations();
  loader->AnswerText("rd-init", SampleFile("EMSInitialization.json"));
  engine::Player::Run(150);
  ASSERT_EQ(At({5})->currentState, StateName::faulted);
  for (int32_t top : {5, 6, 7}) {
    SCOPED_TRACE(At({top})->name);
    EXPECT_EQ(TerminalAmps(top, 0), 0.0f);
    EXPECT_EQ(TerminalAmps(top, 1), 0.0f);
  }
  EXPECT_NEAR(TerminalAmps(2, 1), 0.3f, 1e-4f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
