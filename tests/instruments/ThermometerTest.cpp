/*
 * Drives a differential thermometer through its probes and checks the text it lists. The fixture
 * builds the meter with its display and two groups of probes, then loads and opens it. A test sets
 * a temperature on a node, drags a probe onto a point over it and reads the refreshed display. The
 * group whose probe was handled last decides what is listed, so the order of the drags is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "instruments/DifferentialThermometer.h"
#include "instruments/InstrumentsReport.h"
#include "tests/instruments/InstrumentTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

// A thermometer with two pipe clamps and two duct probes over nodes of set temperatures.
class ThermometerTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Thermometer");
    // The object is off while the display and probes are assigned and goes on afterwards, so
    // whatever runs on enabling finds them filled in.
    object->SetActive(false);
    meter = object->AddComponent<DifferentialThermometer>();
    meter->toolName = "Thermometer";
    meter->display =
        engine::SceneObject::Create("Display", object->transform())->AddComponent<WorldSpaceText>();
    meter->probes = {AddProbe(meter, "Clamp A", MT::Temperature),
                     AddProbe(meter, "Clamp B", MT::Temperature)};
    meter->ductProbes = {AddProbe(meter, "Duct A", MT::Temperature),
                         AddProbe(meter, "Duct B", MT::Temperature)};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(meter);
    ToolManager::OpenTool("Thermometer");
  }
  // Puts `probe` on a point over a node at `degrees`.
  void On(Probe* probe, float degrees) {
    const std::shared_ptr<Locale> node = Node(probe->name() + " pipe");
    // Overwrites rather than inserts, so a node that already has a temperature takes the new one.
    node->properties.insert_or_assign(Measurable::temperature,
                                      PhysicalProperty::New(node, degrees));
    Drag(probe, Point(probe->name() + " point", node, MT::Temperature));
  }
  std::string Shown() {
    // Refreshing here means a test sees the new readings without running frames.
    meter->RefreshDisplay();
    return meter->display->text;
  }
  DifferentialThermometer* meter = nullptr;
};

TEST_F(ThermometerTest, ListsTheLastHandledGroupToWholeDegrees) {
  struct Case {
    float a, b;
    std::string text;
  };
  // Halves round to the even neighbour: 55.5 and 56.5 both give 56, while 57.5 gives 58. -0.4
  // shows as 0 without a minus sign, and a NaN reading gets no line at all.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{70.4f, 55.5f, "70\n56\n"}, Case{56.5f, 57.5f, "56\n58\n"},
                        Case{-0.4f, -1.5f, "0\n-2\n"}, Case{nan, 41.0f, "41\n"}}) {
    On(meter->probes[0].get(), c.a);
    On(meter->probes[1].get(), c.b);
    EXPECT_TRUE(meter->isClamping());
    EXPECT_EQ(Shown(), c.text) << c.a << " " << c.b;
  }
  // The report gives the same text as the display, here that of the loop's last case, so
  // reordering the cases changes this value.
  EXPECT_EQ(InstrumentsReport::Display(meter), "41\n");
}

TEST_F(ThermometerTest, PickingUpADuctProbeSwitchesTheListAndDetachingKeepsIt) {
  On(meter->probes[0].get(), 70.0f);
  On(meter->probes[1].get(), 50.0f);
  EXPECT_EQ(Shown(), "70\n50\n");
  // The clamps stay on their pipes; the duct probe handled last picks the list.
  On(meter->ductProbes[1].get(), 88.0f);
  EXPECT_FALSE(meter->isClamping());
  EXPECT_EQ(Shown(), "88\n");
  // Lines follow the order of the probes in their group, not the order of handling: Duct A comes
  // first though it was placed second.
  On(meter->ductProbes[0].get(), 90.0f);
  EXPECT_EQ(Shown(), "90\n88\n");
  for (Probe* probe : meter->allProbes())
    probe->ResetProbe();
  EXPECT_FALSE(meter->IsAnyProbeAttached());
  // Shown refreshes the display again, so the old readings survive a refresh with no probe
  // attached.
  EXPECT_EQ(Shown(), "90\n88\n");
}

TEST_F(ThermometerTest, EnablingReadsTemperatureOverBothGroups) {
  EXPECT_EQ(meter->Measurement(), MT::Temperature);
  EXPECT_EQ(DifferentialThermometer::Instance(), meter);
  std::vector<std::string> names;
  for (Probe* probe : meter->allProbes())
    names.push_back(probe->name());
  // The clamps come before the duct probes, in the order SetUp assigned them.
  EXPECT_EQ(names, (std::vector<std::string>{"Clamp A", "Clamp B", "Duct A", "Duct B"}));
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
