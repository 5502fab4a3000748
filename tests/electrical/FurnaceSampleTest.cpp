#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "electrical/SampleReadings.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/controller/ApplianceController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/initial/InitialActions.h"
#include "electrical/links/LinkToLocale.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/electrical/FakeLoadHost.h"
#include "tests/support/CaseName.h"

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
  // The gas side: component and quantity to value.
  std::map<std::pair<std::string, std::string>, float> gas;
};

// The furnace control circuit of the sample: a 120 V line feeding a control transformer
// (24 V) and, through the inducer relay's contacts, the inducer motor; on the 24 V side
// the thermostat feeds the relay coil and, through the pressure switch (closed by the
// inducer's draft), the igniter and the gas valve. The sample's initial actions call for
// heat and fault the pressure switch. The gas side: a supply line feeds the gas valve,
// whose outlet feeds the burner, lit by the igniter; the burner heats a heat exchanger
// against the return air. The control board waits for the call for heat and the draft,
// lets the igniter warm for a second and then closes the gas valve relay, retrying
// twice before it locks out.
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
  ASSERT_EQ(controller->locales.size(), 14u);
  ASSERT_NE(ApplianceController::Instance(), nullptr);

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
  // Coil, contacts, inducer, draft and pressure switch in some frames; the board's start
  // delay and the igniter's warm-up take some 1.3 s more.
  engine::Player::Run(150);

  EXPECT_EQ(At({5})->currentState, c.withFault ? StateName::faulted : StateName::active);
  EXPECT_EQ(At({4})->currentState, StateName::active);  // the inducer runs in both
  EXPECT_EQ(ApplianceController::Instance()->Counter("trials"),
            c.withFault ? std::nullopt : std::optional<int32_t>(0));
  std::vector<TechnicianReading> readings = TechnicianReadings(*controller);
  std::map<std::pair<std::string, std::string>, float> gas;
  std::erase_if(readings, [&](const TechnicianReading& r) {
    if (r.quantity == "voltage" || r.quantity == "current") return false;
    gas[{r.component, r.quantity}] = r.value;
    return true;
  });
  ASSERT_EQ(gas.size(), c.gas.size());
  for (const auto& [key, value] : c.gas) {
    ASSERT_EQ(gas.count(key), 1u) << key.first << " " << key.second;
    if (key.second == "temperature") {
      // The supply air warms from the return air (70) towards the flue gas (150).
      EXPECT_GE(gas[key], value - 1e-3f) << key.first;
      EXPECT_LE(gas[key], 150.0f + 1e-3f) << key.first;
    } else {
      EXPECT_NEAR(gas[key], value, 1e-3f) << key.first << " " << key.second;
    }
  }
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
    EXPECT_NEAR(amps.value, expected->second.second, 1e-5) << amps.component;
  }

  // Each source answers for the switches of its own circuit with the same current as the
  // readings (the thermostat and the pressure switch on the 24 V side, the relay contacts
  // on the line) and 0 for those of the other circuit.
  for (const auto& top : controller->locales) {
    const bool whole = std::dynamic_pointer_cast<ElectricalComponent>(top) != nullptr;
    for (const auto& node : whole ? std::vector<std::shared_ptr<Locale>>{top}
                                  : std::vector<std::shared_ptr<Locale>>(top->children)) {
      if (!std::dynamic_pointer_cast<Switch>(node)) continue;
      const std::string name = node == top ? top->name : top->name + " / " + node->name;
      SCOPED_TRACE(name);
      float answered = 0.0f;
      int32_t answering = 0;
      for (const auto& each : controller->allSources) {
        const float amps =
            std::static_pointer_cast<Source>(each)->GetCurrentThroughComponent(node.get());
        if (amps == 0.0f) continue;
        answered = amps;
        ++answering;
      }
      EXPECT_LE(answering, 1);
      EXPECT_NEAR(answered, c.readings.at(name).second, 1e-5);
    }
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
                                   {"Gas valve", {24.0f, 0.5f}},
                                   {"Gas valve relay", {0.0f, 0.5f}}},
                                  {{{"Gas valve", "gas pressure"}, 7.0f},
                                   {{"Gas supply", "gas pressure"}, 7.0f},
                                   {{"Burner", "flame"}, 1.0f},
                                   {{"Heat exchanger / Output 1", "temperature"}, 70.0f},
                                   {{"Heat exchanger / Output 2", "temperature"}, 80.0f}}},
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
                                   {"Gas valve", {0.0f, 0.0f}},
                                   {"Gas valve relay", {0.0f, 0.0f}}},
                                  {{{"Gas valve", "gas pressure"}, 0.0f},
                                   {{"Gas supply", "gas pressure"}, 7.0f},
                                   {{"Burner", "flame"}, 0.0f},
                                   {{"Heat exchanger / Output 1", "temperature"}, 70.0f},
                                   {{"Heat exchanger / Output 2", "temperature"}, 70.0f}}}),
    qv::test::CaseName{});

TEST_F(FurnaceSampleTest, ReplacingTheStuckPressureSwitchLightsTheBurner) {
  Build(FurnaceFile("SystemDefinition.json"));
  ASSERT_TRUE(controller->systemReady);
  loader->initDocuments = {{"rd-init", ""}};
  controller->ApplyInitialisations();
  loader->AnswerText("rd-init", FurnaceFile("EMSInitialization.json"));
  // The board waits for the draft as long as the switch stays stuck.
  engine::Player::Run(600);
  const std::shared_ptr<Locale> burner = At({9});
  ASSERT_EQ(burner->name, "Burner");
  EXPECT_EQ(At({5})->currentState, StateName::faulted);
  EXPECT_EQ(burner->currentState, StateName::normal);
  EXPECT_EQ(ApplianceController::Instance()->Counter("trials"), std::nullopt);

  // The learner's repair, as the scene link calls it.
  auto* link = engine::SceneObject::Create("Pressure switch")->AddComponent<LinkToLocale>();
  link->localeIndex.indices = {5};
  link->RegisterListeners();
  ASSERT_TRUE(link->linked);
  link->ChangeState("normal");
  // The inducer's draft closes the switch at once; the igniter warms for 1 s before the
  // board opens the gas valve, and the burner lights from the hot igniter.
  EXPECT_EQ(At({5})->currentState, StateName::active);
  int32_t frames = 0;
  EXPECT_TRUE(engine::Player::RunUntil(
      [&] {
        ++frames;
        return burner->currentState == StateName::active;
      },
      600));
  const float seconds =
      static_cast<float>(frames - 1) * static_cast<float>(engine::Time::kFrameTime);
  // 62 frames at 60 a second: a learner waiting 2 s after the repair sees it lit.
  EXPECT_GT(seconds, 1.0f);
  EXPECT_LT(seconds, 1.1f);
  // On the first trial, as in the sound sample.
  EXPECT_EQ(ApplianceController::Instance()->Counter("trials"), std::optional<int32_t>(0));
  // Lit it stays lit.
  engine::Player::Run(600);
  EXPECT_EQ(burner->currentState, StateName::active);
  EXPECT_NEAR(Value({6}, Measurable::pd), 24.0f, 1e-4f);
  EXPECT_NEAR(Value({7}, Measurable::pd), 24.0f, 1e-4f);
}

TEST(FurnaceSampleDocumentTest, ReadingAndWritingTheInitialActionsGivesTheSameText) {
  const std::string stored = FurnaceFile("EMSInitialization.json");
  const std::optional<EMSInit> init = DefinitionFormat::ReadEMSInit(stored);
  ASSERT_TRUE(init.has_value());
  EXPECT_EQ(DefinitionFormat::WriteEMSInit(*init), stored);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
