/*
 * Reads a three-part control circuit from a JSON file in the test data directory, solves it, and
 * checks that opening the switch stops the current and returns the coil to its normal state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

std::string ControlCircuitText() {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) +
                   "/electrical/control-circuit/SystemDefinition.json");
  // If the file can't be opened, nothing is copied and the returned text has no characters.
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ControlCircuitDefinitionTest : public CircuitTest {};

TEST_F(ControlCircuitDefinitionTest, AControlCircuitPullsInItsCoilAndDropsItWhenOpened) {
  Build(ControlCircuitText());
  // A fatal assertion inside Build leaves only that helper, so this check ends the test when the
  // model is not ready.
  ASSERT_TRUE(controller->systemReady);
  ASSERT_EQ(controller->locales.size(), 3u);
  engine::Player::Run(2);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::current), 0.5f);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::pd), 24.0f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.5f);  // the switch follows the coil
  EXPECT_EQ(At({2})->currentState, StateName::active);
  EXPECT_EQ(At({0, 1})->guid.ToString(), "5d0c7a2e-3b1f-4c8e-9a64-1f2e3d4c5b6c");
  EXPECT_EQ(Term(0, 1)->node, 0);

  Term(1, 0)->Disconnect(Term(1, 1));  // open the switch
  engine::Player::Run(2);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::current), 0.0f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.0f);
  EXPECT_EQ(At({2})->currentState, StateName::normal);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
