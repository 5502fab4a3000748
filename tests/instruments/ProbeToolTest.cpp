/*
 * Checks how a probe tool turns probed values into a reading, when it refreshes that reading, and
 * how its modes and openings affect the probes. The fixture loads a tool that counts its refreshes
 * but leaves it closed, so a test chooses when to open it. Tests of refreshing take the count just
 * before an event and compare it just after. The VR test builds tools of its own, since it needs
 * one with docks and one without, each on its first opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "tests/instruments/InstrumentTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;
using Op = ProbeTool::ToolSetting::ProbeMeasurementOperation;

// A probe tool that counts its refreshes.
class CountingTool : public ProbeTool {
 public:
  QV_CLONEABLE(CountingTool)
  void UpdateReading() override {
    // Counts the call and still runs the base refresh, so labels and readings stay correct for the
    // tests that look at them.
    ++refreshes;
    ProbeTool::UpdateReading();
  }
  int refreshes = 0;
};

class ProbeToolTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    tool = engine::SceneObject::Create("Gauge")->AddComponent<CountingTool>();
    tool->toolName = "Gauge";
    // The mode the first opening selects; tests that open the tool and drag probes at once rely on
    // it.
    tool->defaultMeasurementType = MT::Voltage;
    black = AddProbe(tool, "Black");
    red = AddProbe(tool, "Red");
    tool->probes = {black, red};
    engine::Player::Run(2);
    Load(tool);
  }
  ProbeTool::ToolSetting Setting(Op operation, std::vector<int32_t> probeIndices,
                                 const std::string& method = {}) {
    ProbeTool::ToolSetting setting;
    setting.measurementType = MT::Voltage;
    setting.operation = operation;
    // Set to -1 so that a disconnected reading can be told from the 0 that a wrong number of
    // measurements or an unknown method gives.
    setting.disconnectedValue = -1.0f;
    setting.customMethod = method;
    for (int32_t index : probeIndices)
      setting.measurements.push_back({index, Measurable::potential});
    return setting;
  }
  CountingTool* tool = nullptr;
  Probe* black = nullptr;
  Probe* red = nullptr;
};

TEST_F(ProbeToolTest, SettingsCombineTheProbedValues) {
  ToolManager::OpenTool("Gauge");
  Drag(black, Point("A", Node("L1", 5.0f)));
  Drag(red, Point("B", Node("L2", 12.0f)));
  ASSERT_NE(black->CurrentLocale(), nullptr);
  ASSERT_NE(red->CurrentLocale(), nullptr);
  struct Case {
    ProbeTool::ToolSetting setting;
    float reading;
  };
  // Black (index 0) probes 5 and red (index 1) probes 12, so the difference is 5 - 12 = -7 and its
  // absolute value 7. GetPdAcrossTerminals also gives 7, without a sign.
  const std::vector<Case> cases = {
      {Setting(Op::raw, {1}), 12.0f},
      {Setting(Op::difference, {0, 1}), -7.0f},
      {Setting(Op::absoluteDifference, {0, 1}), 7.0f},
      {Setting(Op::difference, {0, 1, 1}), 0.0f},  // three measurements: 0, not disconnected
      {Setting(Op::raw, {5}), -1.0f},              // no such probe: disconnected
      {Setting(Op::raw, {}), -1.0f},
      {Setting(Op::customMethod, {0, 1}, "GetPdAcrossTerminals"), 7.0f},
      {Setting(Op::customMethod, {0}, "GetPdAcrossTerminals"), 0.0f},  // wrong arity
      {Setting(Op::customMethod, {0, 1}, "Exit"), 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.setting.GetReading(*tool), c.reading)
        << static_cast<int>(c.setting.operation) << " " << c.setting.measurements.size();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No reading \"Exit\""), 1u);
  // With black home, one of the two values is gone. The whole difference is then disconnected
  // (-1), not 0 - 12 = -12.
  black->ResetProbe();
  EXPECT_FLOAT_EQ(Setting(Op::difference, {0, 1}).GetReading(*tool), -1.0f);
}

TEST_F(ProbeToolTest, ModeChangesRecallProbesUnlessTheModeStays) {
  Hear({"Stop Measuring"});
  ToolManager::OpenTool("Gauge");
  Drag(black, Point("A", Node("L1")));
  // Drops what opening and dragging may have sent, so that the check below hears the mode change
  // alone.
  heard.clear();
  // The tool opened in its default, Voltage, so this asks for the mode it already has.
  tool->SetMeasurementType(MT::Voltage);
  EXPECT_EQ(black->state, Probe::State::Attached) << "the same mode recalls nothing";
  EXPECT_TRUE(heard.empty());
  tool->SetMeasurementType(MT::Resistance);
  EXPECT_EQ(black->state, Probe::State::OnTool);
}

TEST_F(ProbeToolTest, ReopeningRestoresTheModeItHad) {
  ToolManager::OpenTool("Gauge");
  EXPECT_EQ(tool->Measurement(), MT::Voltage) << "the default at the first opening";
  tool->SetMeasurementType(MT::Resistance);
  ToolManager::CloseActiveTool();
  // Closing sets the current mode to Off but keeps the last one in ActiveType, from which the next
  // opening restores it. Without that, reopening would fall back to the Voltage default.
  EXPECT_EQ(tool->Measurement(), MT::Off);
  EXPECT_EQ(tool->ActiveType, MT::Resistance);
  ToolManager::OpenTool("Gauge");
  EXPECT_EQ(tool->Measurement(), MT::Resistance);
}

TEST_F(ProbeToolTest, ModesByNameHonourTheFixedSetting) {
  tool->FixedSetting();
  tool->SetMeasurementType("Resistance", false);
  EXPECT_EQ(tool->Measurement(), MT::Off) << "a fixed tool ignores a request";
  tool->SetMeasurementType("Resistance", true);
  EXPECT_EQ(tool->Measurement(), MT::Resistance);
  EXPECT_FALSE(tool->fixSetting) << "a forced change unfixes";
  // Called without the second argument, the change is forced. The mode was Resistance, so Off here
  // is the result of the unknown name and not a leftover.
  tool->SetMeasurementType("Ohms");
  EXPECT_EQ(tool->Measurement(), MT::Off) << "an unknown name forced selects Off";
}

TEST_F(ProbeToolTest, PropertyWatchesEndOnDetach) {
  // The setting reads the potential of probe 0, the property whose changes the tool has to watch
  // once black is attached.
  tool->toolSettings = {Setting(Op::raw, {0})};
  ToolManager::OpenTool("Gauge");
  auto node = Node("L1", 5.0f);
  Drag(black, Point("A", node));
  EXPECT_EQ(tool->watchedProperties(), 1u) << "one watch for one attachment";
  // Taken after the drag, because attaching may refresh the tool as well. The value is then set
  // directly, without a solve, so the one extra refresh comes from the watch.
  const int before = tool->refreshes;
  node->GetProperty(Measurable::potential)->SetValue(6.0f);
  EXPECT_EQ(tool->refreshes, before + 1);
  Drag(black, nullptr);
  EXPECT_EQ(tool->watchedProperties(), 0u);
  const int after = tool->refreshes;
  node->GetProperty(Measurable::potential)->SetValue(7.0f);
  EXPECT_EQ(tool->refreshes, after) << "the old node no longer reaches the tool";
}

TEST_F(ProbeToolTest, ARebuildEndsTheWatchesOfTheOldModel) {
  Electrical::testing::Definition d;
  d.Source("V", 12).Resistor("R", 100);
  // The two wires close the loop between source and resistor.
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  tool->toolSettings = {Setting(Op::raw, {0})};
  ToolManager::OpenTool("Gauge");
  MeasurementAction* point = Point("A", At({1, 0}));
  Drag(black, point);
  // This strong reference keeps the old property alive across the rebuild, so that it can still be
  // changed afterwards to show that nobody listens.
  std::shared_ptr<PhysicalProperty> old = At({1, 0})->GetProperty(Measurable::potential);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(tool->watchedProperties(), 1u);
  Build(d);
  EXPECT_EQ(tool->watchedProperties(), 0u) << "the link still names the old node";
  const int before = tool->refreshes;
  old->SetValue(99.0f);
  EXPECT_EQ(tool->refreshes, before);
  // The link has to be changed before the event: the tool sets up its watches again when the
  // system is ready, and the probe finds its node through the link.
  point->GetComponent<Electrical::LinkToLocale>()->SetLocale(At({1, 0}));
  controller->onSystemReady.Raise();
  EXPECT_EQ(tool->watchedProperties(), 1u) << "relinked, the probe watches the new node";
  EXPECT_EQ(black->CurrentLocale(), point->GetComponent<Electrical::LinkToLocale>()->locale());
}

TEST_F(ProbeToolTest, EverySolveRefreshesAnOpenedTool) {
  ToolManager::OpenTool("Gauge");
  const int before = tool->refreshes;
  // Raised by hand, with no probe attached and no value changed, so the single refresh is due to
  // the event.
  controller->onUpdateElectrical.Raise();
  EXPECT_EQ(tool->refreshes, before + 1);
}

TEST_F(ProbeToolTest, TheGenericReadingGoesToItsLabel) {
  auto* label = engine::SceneObject::Create("Readout")->AddComponent<WorldSpaceText>();
  tool->readingText = label;
  ProbeTool::MeasurementRange range;
  range.setting = MT::Voltage;
  range.unit = "V";
  range.precision = "F1";
  tool->ranges.push_back(range);
  tool->toolSettings = {Setting(Op::raw, {0})};
  ToolManager::OpenTool("Gauge");
  // No probe is attached, so the setting's -1 reaches the label code, which shows 0 with the unit
  // instead of a negative voltage.
  EXPECT_EQ(label->text, "0V") << "disconnected: below the first range";
  auto node = Node("L1", 12.25f);
  Drag(black, Point("A", node));
  // "F1" keeps one decimal and rounds a half away from zero: 12.25, which a float holds exactly,
  // becomes 12.3 and not 12.2.
  EXPECT_EQ(label->text, "12.3V");
  EXPECT_EQ(tool->GetCurrentReading(), "12.3V");
}

// In VR the first opening puts every managed probe at the tool's left dock, or where the
// first managed probe is when the tool has no dock; later openings leave them. Probes and
// docks are children of the tool, which opening moves: positions are compared in its frame.
TEST_F(ProbeToolTest, TheFirstOpeningInVrStartsTheManagedProbesAtTheLeftDock) {
  struct Case {
    const char* name;
    bool dock;
    engine::Vector3 expected;
  };
  // Three different places, so that a probe left where it started cannot pass for one that was
  // moved. The right dock stays at its default position for the same reason.
  const engine::Vector3 dockAt(0.1f, 1.0f, 0.0f);
  const engine::Vector3 firstAt(-0.2f, 0.5f, 0.0f);
  const engine::Vector3 rightAt(0.3f, 0.5f, 0.0f);
  // A setting of the whole application, put back at the end of the test so that later tests do not
  // run in VR.
  engine::Application::isVR(true);
  for (const Case& c : {Case{"Docked", true, dockAt}, Case{"Undocked", false, firstAt}}) {
    SCOPED_TRACE(c.name);
    auto* meter = engine::SceneObject::Create(c.name)->AddComponent<ProbeTool>();
    meter->toolName = c.name;
    Probe* left = AddProbe(meter, "Left");
    Probe* right = AddProbe(meter, "Right");
    left->transform()->localPosition(firstAt);
    right->transform()->localPosition(rightAt);
    if (c.dock) {
      // The test assigns neither dock field. The tool fills them from children with these names,
      // which is what the checks after opening confirm.
      engine::SceneObject::Create("ProbeDockLeft", meter->transform())
          ->transform()
          ->localPosition(dockAt);
      engine::SceneObject::Create("ProbeDockRight", meter->transform());
    }
    meter->probes = {left, right};
    meter->VRAutoManageProbes = {left, right};
    engine::Player::Run(1);
    Load(meter);
    ToolManager::OpenTool(c.name);
    EXPECT_EQ(static_cast<bool>(meter->VRProbeDockLeft), c.dock);
    EXPECT_EQ(static_cast<bool>(meter->VRProbeDockRight), c.dock);
    // Both probes must be at the same place, the right one included: at (0.1, 1, 0) with docks, at
    // the left probe's (-0.2, 0.5, 0) without.
    for (Probe* probe : {left, right})
      EXPECT_LT((probe->transform()->localPosition() - c.expected).magnitude(), 1e-4f)
          << probe->name();
    ToolManager::CloseActiveTool();
    // Moves the probe away from where the first opening put it; otherwise a second docking would
    // go unnoticed.
    right->transform()->localPosition(rightAt);
    ToolManager::OpenTool(c.name);
    EXPECT_LT((right->transform()->localPosition() - rightAt).magnitude(), 1e-4f)
        << "only the first opening docks";
    ToolManager::CloseActiveTool();
  }
  engine::Application::isVR(false);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
