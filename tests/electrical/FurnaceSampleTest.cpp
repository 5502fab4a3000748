#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "electrical/SampleReadings.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/initial/InitialActions.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/electrical/FakeLoadHost.h"

namespace Quorvanta::Electrical::testing {
namespace {

std::string FurnaceFile(const std::string& name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a technician reads across one component: volts, then amps.
using Expected = std::map<std::string, std::pair<float, float>>;

struct FurnaceCase {
  std::string name;
  bool withFault;
  Expected readings;
};

// The furnace control circuit of the sample: a 120 V line feeding a control transformer
// (24 V) and, through the inducer relay's contacts, the inducer motor; on the 24 V side
// the thermostat feeds the relay coil and, through the pressure switch (closed by the
// inducer's draft), the igniter and the gas valve. The sample's initial actions call for
// heat and fault the pressure switch.
class FurnaceSampleTest : public CircuitTest, public ::testing::WithParamInterface<FurnaceCase> {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    loader = std::make_shared<FakeLoader>();
    SystemController::SetLoadHost(loader);
  }
  std::shared_ptr<FakeLoader> loader;
};

TEST_P(FurnaceSampleTest, TheReadingsAcrossEachComponent) {
  const FurnaceCase& c = GetParam();
  Build(FurnaceFile("SystemDefinition.json"));
  ASSERT_TRUE(controller->systemReady);
  ASSERT_EQ(controller->locales.size(), 8u);

  const std::string actions = FurnaceFile("EMSInitialization.json");
  if (c.withFault) {
    // The whole document, through the loading stage as a load applies it.
    loader->initDocuments = {{"rd-init", ""}};
    controller->ApplyInitialisations();
    loader->AnswerText("rd-init", actions);
    EXPECT_TRUE(controller->isDoneInit);
  } else {
    // Only the call for heat.
    const std::optional<EMSInit> init = DefinitionFormat::ReadEMSInit(actions);
    ASSERT_TRUE(init.has_value());
    ASSERT_EQ(init->actions.size(), 2u);
    InitialActions::ApplyAction(*controller, init->actions[0]);
  }
  engine::Player::Run(8);  // coil, contacts, inducer, draft, pressure switch

  EXPECT_EQ(At({5})->currentState, c.withFault ? StateName::faulted : StateName::active);
  EXPECT_EQ(At({4})->currentState, StateName::active);  // the inducer runs in both
  const std::vector<TechnicianReading> readings = TechnicianReadings(*controller);
  ASSERT_EQ(readings.size(), 2 * c.readings.size());
  for (size_t i = 0; i + 1 < readings.size(); i += 2) {
    const TechnicianReading& volts = readings[i];
    const TechnicianReading& amps = readings[i + 1];
    ASSERT_EQ(volts.component, amps.component);
    EXPECT_EQ(volts.quantity, "voltage");
    EXPECT_EQ(volts.unit, "V");
    EXPECT_EQ(amps.quantity, "current");
    EXPECT_EQ(amps.unit, "A");
    const auto expected = c.readings.find(volts.component);
    ASSERT_NE(expected, c.readings.end()) << volts.component;
    EXPECT_NEAR(volts.value, expected->second.first, 1e-3) << volts.component;
    // A closed switch's current comes from the series/parallel picture, which counts the
    // contacts' 0.01 ohm.
    EXPECT_NEAR(amps.value, expected->second.second, 2e-3) << amps.component;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sample, FurnaceSampleTest,
    ::testing::Values(FurnaceCase{"Sound",
                                  false,
                                  {{"Line 120 V", {120.0f, 1.5f}},
                                   {"Control transformer / Primary", {120.0f, 0.5f}},
                                   {"Control transformer / Secondary", {24.0f, 1.3f}},
                                   {"Thermostat", {0.0f, 1.3f}},
                                   {"Inducer relay / Coil", {24.0f, 0.3f}},
                                   {"Inducer relay / Contacts", {0.0f, 1.0f}},
                                   {"Inducer motor", {120.0f, 1.0f}},
                                   {"Pressure switch", {0.0f, 1.0f}},
                                   {"Igniter", {24.0f, 0.5f}},
                                   {"Gas valve", {24.0f, 0.5f}}}},
                      FurnaceCase{"PressureSwitchFaulted",
                                  true,
                                  {{"Line 120 V", {120.0f, 1.5f}},
                                   {"Control transformer / Primary", {120.0f, 0.5f}},
                                   {"Control transformer / Secondary", {24.0f, 0.3f}},
                                   {"Thermostat", {0.0f, 0.3f}},
                                   {"Inducer relay / Coil", {24.0f, 0.3f}},
                                   {"Inducer relay / Contacts", {0.0f, 1.0f}},
                                   {"Inducer motor", {120.0f, 1.0f}},
                                   {"Pressure switch", {24.0f, 0.0f}},
                                   {"Igniter", {0.0f, 0.0f}},
                                   {"Gas valve", {0.0f, 0.0f}}}}),
    [](const auto& info) { return info.param.name; });

TEST(FurnaceSampleDocumentTest, ReadingAndWritingTheInitialActionsGivesTheSameText) {
  const std::string stored = FurnaceFile("EMSInitialization.json");
  const std::optional<EMSInit> init = DefinitionFormat::ReadEMSInit(stored);
  ASSERT_TRUE(init.has_value());
  EXPECT_EQ(DefinitionFormat::WriteEMSInit(*init), stored);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
