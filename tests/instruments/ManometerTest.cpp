/*
 * Tests a Manometer both as a plain gauge, which shows the pressure under its first hose, and in
 * its isResnet mode, which shows input minus reference. BuildHouse declares the zones, SetProperty
 * gives them pressures, MakeManometer points the gauge at them by path, and Hose or the roaming
 * probe chooses the two sides. The house must be built before the gauge is given hoses, since both
 * find their zones by index path. Most tests call UpdateReading themselves and compare the two
 * text panels at once; others let a frame, an opening or a solve do the refresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "electrical/links/LinkToProperty.h"
#include "engine/ui/canvas/Canvas.h"
#include "instruments/InstrumentsReport.h"
#include "instruments/Manometer.h"
#include "tests/instruments/InstrumentTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

using Electrical::testing::Definition;
using MT = MeasurementType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Unlike NaN, infinity compares normally with other numbers, so it needs a case of its own beside
// kNaN. Both must read as nothing attached.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts the refreshes of its reading.
class CountingManometer : public Manometer {
 public:
  QV_CLONEABLE(CountingManometer)
  void UpdateReading() override {
    // Counted before the base class runs, so a call is registered even if the base finds nothing
    // to show.
    ++refreshes;
    Manometer::UpdateReading();
  }
  int refreshes = 0;
};

// A house of plain zones: outdoors, the main body, a stack-effect node, an attic and a
// basement, and a window (a resistor) between the outdoors' airflow node and the main
// body's. The window's resistance says whether it is open (below 100) or shut.
class ManometerTest : public InstrumentTest {
 protected:
  // The order of these declarations is the address book of the tests. Outdoors is {0}, Mainbody
  // {1}, Stack {2}, Attic {3}, Basement {4}, the window {5} and the hatch {6}; a second index
  // picks a node inside the part. Inserting or moving a line would shift the paths used throughout
  // the fixture.
  void BuildHouse(float windowOhms) {
    Definition d;
    d.Node("Locale", "Outdoors").Node("Locale", "Mainbody").Node("Locale", "Stack");
    d.Node("Locale", "Attic").Node("Locale", "Basement").Resistor("Window", windowOhms);
    // The hatch supplies {6, 0}, an airflow node that belongs neither to the outdoors nor to the
    // main body.
    d.Resistor("Attic hatch", 1e6f);
    Build(d);
  }
  void SetProperty(const std::vector<int32_t>& path, Measurable kind, float value) {
    const std::shared_ptr<Locale> node = At(path);
    // A failed ASSERT returns from this helper only, and the calling test carries on. The check
    // keeps a wrong path from being dereferenced on the next line.
    ASSERT_NE(node, nullptr);
    node->properties.insert_or_assign(kind, PhysicalProperty::New(node, value));
  }
  static Electrical::LocaleSelector Select(const std::vector<int32_t>& path) {
    Electrical::LocaleSelector selector;
    selector.indices = path;
    return selector;
  }
  static WorldSpaceText* Text(engine::SceneObject* parent, const std::string& name) {
    return engine::SceneObject::Create(name, parent->transform())->AddComponent<WorldSpaceText>();
  }

  // A manometer with a readout and three hoses (reference, input, roaming sensor).
  template <class Kind = Manometer>
  Kind* MakeManometer(bool resnet) {
    engine::SceneObject* object = engine::SceneObject::Create("Manometer");
    object->SetActive(false);
    auto* gauge = object->AddComponent<Kind>();
    gauge->toolName = "Manometer";
    gauge->decimalPlaces = 1;
    gauge->isResnet = resnet;
    gauge->display = Text(object, "Display");
    gauge->infoDisplay = Text(object, "Info");
    // The outdoors and the main body's airflow are the two ends of the window, {5, 0} and {5, 1}.
    // The main body also appears as the plain zone {1}, where its pressure is stored.
    gauge->outdoorLocale = Select({5, 0});
    gauge->mainbodyLocale = Select({1});
    gauge->mainbodyAirflowLocale = Select({5, 1});
    gauge->basePressureLocale = Select({2});
    // The index gives the role: 0 is the reference, 1 the input and 2 the roaming sensor. Hose and
    // the tests rely on this order.
    gauge->probes = {AddProbe(gauge, "Reference", MT::Refrigerant_Pressure),
                     AddProbe(gauge, "Input", MT::Refrigerant_Pressure),
                     AddProbe(gauge, "Roaming", MT::Refrigerant_Pressure)};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(gauge);
    return gauge;
  }
  void Hose(Manometer* gauge, size_t index, const std::vector<int32_t>& zone) {
    MeasurementAction* point =
        Point("Port " + std::to_string(index), At(zone), MT::Refrigerant_Pressure);
    // The probe sits on a point whose node is the zone itself, so the zone supplies both the
    // pressure and the name shown in the info panel.
    gauge->probes[index]->AttachToObject(point->sceneObject(), false);
  }
  static void Hold(Manometer* gauge, float height) {
    gauge->transform()->position(engine::Vector3(0.0f, height, 0.0f));
  }
  static std::string Shown(const WorldSpaceText* text) { return text ? text->text : "<none>"; }
};

TEST_F(ManometerTest, PlainGaugeShowsThePressureUnderTheFirstHose) {
  BuildHouse(1e6f);
  struct Case {
    int32_t decimals;
    bool attached;
    float pressure;
    std::string text;
  };
  // Unattached, NaN and infinite readings give "0.0" whatever the number of decimals, while a real
  // reading follows decimalPlaces: 6.96 with none becomes "7". -0.125 has an exact binary form, so
  // it is a true half at two decimals, and "-0.13" shows that it rounds away from zero.
  for (const Case& c :
       {Case{1, false, 7.0f, "0.0"}, Case{0, false, 7.0f, "0.0"}, Case{3, false, 7.0f, "0.0"},
        Case{1, true, 7.0f, "7.0"}, Case{0, true, 6.96f, "7"}, Case{2, true, -0.125f, "-0.13"},
        Case{1, true, kNaN, "0.0"}, Case{1, true, kInf, "0.0"}}) {
    Manometer* gauge = MakeManometer(false);
    gauge->decimalPlaces = c.decimals;
    SetProperty({3}, Measurable::pressure, c.pressure);
    ToolManager::OpenTool("Manometer");
    if (c.attached) Hose(gauge, 0, {3});
    engine::Player::Run(1);
    EXPECT_EQ(Shown(gauge->display.get()), c.text)
        << c.decimals << " " << c.attached << " " << c.pressure;
    // Each case builds its own gauge under the same tool name. Destroying it at once leaves just
    // one for the next case to open by that name.
    engine::Object::DestroyImmediate(gauge->sceneObject());
  }
}

TEST_F(ManometerTest, StackFactorFollowsTheHeightTheToolIsHeldAt) {
  BuildHouse(1e6f);
  // Path {2} is the gauge's basePressureLocale. Its constant of 10 is the full stack pressure,
  // which the factor scales.
  SetProperty({2}, Measurable::constant, 10.0f);
  Manometer* gauge = MakeManometer(true);
  struct Case {
    float ground, top, height, factor;
  };
  // The factor runs from -1 at the ground floor to 1 at the top floor and is held there beyond
  // them. Between 4.5 and 6.0, a height of 5.25 is halfway and gives 0. With equal floors the span
  // is zero, so the ratio would have no value, and the factor is 0 at any height.
  for (const Case& c :
       {Case{4.5f, 6.0f, 3.0f, -1.0f}, Case{4.5f, 6.0f, 4.5f, -1.0f}, Case{4.5f, 6.0f, 5.25f, 0.0f},
        Case{4.5f, 6.0f, 6.0f, 1.0f}, Case{4.5f, 6.0f, 9.0f, 1.0f},
        // Both floors at one height: no gradient, not a NaN.
        Case{5.0f, 5.0f, 5.0f, 0.0f}, Case{5.0f, 5.0f, 7.0f, 0.0f}, Case{5.0f, 5.0f, 2.0f, 0.0f}}) {
    gauge->groundFloorHeight = c.ground;
    gauge->topFloorHeight = c.top;
    Hold(gauge, c.height);
    // The call comes before stackEffect is read, because nothing else here refreshes the factor
    // after the tool is moved.
    const float baseline = gauge->BaselinePressure();
    EXPECT_FLOAT_EQ(gauge->stackEffect, c.factor) << c.ground << ".." << c.top << " @" << c.height;
    EXPECT_FLOAT_EQ(baseline, 10.0f * c.factor) << c.height;
  }
}

TEST_F(ManometerTest, WithoutHosesBothSidesAreTheMainBody) {
  BuildHouse(1e6f);
  SetProperty({1}, Measurable::pressure, 3.0f);
  SetProperty({2}, Measurable::constant, 10.0f);
  Manometer* gauge = MakeManometer(true);
  Hold(gauge, 6.0f);
  // Neither side has a hose, so both fall back to the main body's 3.0. The difference is 0, and
  // the info panel names Mainbody twice.
  gauge->UpdateReading();
  EXPECT_EQ(Shown(gauge->display.get()), "0.0");
  EXPECT_EQ(Shown(gauge->infoDisplay.get()),
            "<color=#000080>Min: 0.0  Max: </color>0.0\n<color=#000080>Reference: Mainbody\n"
            "Input: </color>Mainbody");
  // A missing reference hose reads the main body through the pressure mode.
  EXPECT_EQ(gauge->Measurement(), MT::Refrigerant_Pressure);
  // ActiveType is separate from the mode that Measurement() returns: the two hold different values
  // after the same refresh.
  EXPECT_EQ(gauge->ActiveType, MT::Resistance);
}

TEST_F(ManometerTest, DifferenceKeepsItsExtremesAndNamesBothZones) {
  BuildHouse(1e6f);
  SetProperty({3}, Measurable::pressure, 2.0f);
  SetProperty({4}, Measurable::pressure, -5.0f);
  Manometer* gauge = MakeManometer(true);
  Hose(gauge, 0, {3});
  Hose(gauge, 1, {4});
  // The reading is input minus reference, so -5 less 2 gives -7. The later inputs of 6.5 and 3.0
  // give 4.5 and 1.0.
  gauge->UpdateReading();
  EXPECT_EQ(Shown(gauge->display.get()), "-7.0");
  SetProperty({4}, Measurable::pressure, 6.5f);
  gauge->UpdateReading();
  EXPECT_EQ(Shown(gauge->display.get()), "4.5");
  SetProperty({4}, Measurable::pressure, 3.0f);
  gauge->UpdateReading();
  EXPECT_EQ(Shown(gauge->display.get()), "1.0");
  // The last reading, 1.0, lies between the earlier two, so both extremes must have been
  // remembered and not taken from the current value.
  EXPECT_FLOAT_EQ(gauge->minVal(), -7.0f);
  EXPECT_FLOAT_EQ(gauge->maxVal(), 4.5f);
  EXPECT_EQ(Shown(gauge->infoDisplay.get()),
            "<color=#000080>Min: -7.0  Max: </color>4.5\n<color=#000080>Reference: Attic\n"
            "Input: </color>Basement");
  // A pressure that is not a number reads as nothing attached and leaves the extremes.
  SetProperty({4}, Measurable::pressure, kNaN);
  gauge->UpdateReading();
  EXPECT_EQ(Shown(gauge->display.get()), "0.0");
  EXPECT_FLOAT_EQ(gauge->minVal(), -7.0f);
  EXPECT_FLOAT_EQ(gauge->maxVal(), 4.5f);
}

TEST_F(ManometerTest, AnOpenWindowReadsZeroAndKeepsTheExtremes) {
  struct Case {
    float windowOhms;
    bool open;
    std::string text;
  };
  // The limit is exclusive: 99 ohms still counts as open and 100 as shut. With the window shut,
  // the main body at 0 less the attic at 4 gives -4.
  for (const Case& c : {Case{5.0f, true, "0.0"}, Case{99.0f, true, "0.0"},
                        Case{100.0f, false, "-4.0"}, Case{1e6f, false, "-4.0"}}) {
    // The resistance is set when the house is built, so each case needs a new house, and a new
    // gauge on it.
    BuildHouse(c.windowOhms);
    SetProperty({3}, Measurable::pressure, 4.0f);
    SetProperty({1}, Measurable::pressure, 0.0f);
    Manometer* gauge = MakeManometer(true);
    Hose(gauge, 0, {3});
    gauge->UpdateReading();
    EXPECT_EQ(gauge->WindowsOpen(), c.open) << c.windowOhms;
    EXPECT_EQ(Shown(gauge->display.get()), c.text) << c.windowOhms;
    // With the window open the minimum stays 0. The -4 that a shut window would give is neither
    // shown nor recorded.
    EXPECT_FLOAT_EQ(gauge->minVal(), c.open ? 0.0f : -4.0f) << c.windowOhms;
    // The second panel updates either way.
    EXPECT_NE(Shown(gauge->infoDisplay.get()).find("Reference: Attic"), std::string::npos);
    engine::Object::DestroyImmediate(gauge->sceneObject());
  }
}

TEST_F(ManometerTest, TheRoamingSensorStandsInForTheInputHose) {
  // The zone point of the basement carries the basement's airflow node as a property
  // link; where that node leads decides what the input reads.
  struct Case {
    std::vector<int32_t> airflow;
    std::string text;
  };
  // The attic reference is 4 in each case. The basement's own -2 gives -6, an input of 0 gives -4,
  // and the main body's 3 gives -1. The three results differ, so the text alone tells which
  // pressure was used.
  for (const Case& c : {Case{{6, 0}, "-6.0"},     // no open path: the zone's own pressure
                        Case{{5, 0}, "-4.0"},     // open to the outdoors: the input reads 0
                        Case{{5, 1}, "-1.0"}}) {  // joined to the main body: its pressure
    BuildHouse(1e6f);
    SetProperty({1}, Measurable::pressure, 3.0f);
    SetProperty({3}, Measurable::pressure, 4.0f);
    SetProperty({4}, Measurable::pressure, -2.0f);
    Manometer* gauge = MakeManometer(true);
    EXPECT_TRUE(gauge->probes[2]->alwaysProbing);
    Hose(gauge, 0, {3});
    MeasurementAction* zone = Point("Basement zone", At({4}), MT::Refrigerant_Pressure);
    auto* airflow = zone->sceneObject()->AddComponent<Electrical::LinkToProperty>();
    airflow->supressRelinking = true;
    // The link is set by hand to the node under test, with relinking held off. This choice is the
    // only thing that changes between the cases.
    airflow->SetLocale(At(c.airflow));
    gauge->probes[2]->AttachToObject(zone->sceneObject(), false);
    gauge->UpdateReading();
    EXPECT_EQ(Shown(gauge->display.get()), c.text) << c.text;
    // The input keeps the name of the zone the sensor is on, even when its pressure is taken from
    // the outdoors or the main body.
    EXPECT_NE(Shown(gauge->infoDisplay.get()).find("Input: </color>Basement"), std::string::npos);
    // The zone stays after the sensor leaves it.
    gauge->probes[2]->ResetProbe();
    gauge->UpdateReading();
    EXPECT_EQ(Shown(gauge->display.get()), c.text) << c.text;
    engine::Object::DestroyImmediate(gauge->sceneObject());
  }
}

TEST_F(ManometerTest, EnableSwitchesToPressureAndRaisesTheReadouts) {
  BuildHouse(1e6f);
  Manometer* gauge = MakeManometer(true);
  EXPECT_EQ(Manometer::Instance(), gauge);
  ToolManager::OpenTool("Manometer");
  EXPECT_EQ(gauge->Measurement(), MT::Refrigerant_Pressure);
  for (WorldSpaceText* text : {gauge->display.get(), gauge->infoDisplay.get()}) {
    // The canvas is looked for among the children as well, so the test does not require it on the
    // text's own object.
    auto* canvas = text->sceneObject()->GetComponentInChildren<engine::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 6);
  }
}

TEST_F(ManometerTest, ASolveRefreshesTheReadingOnceBeforeAndAfterTheFirstOpening) {
  BuildHouse(1e6f);
  auto* gauge = MakeManometer<CountingManometer>(true);
  // Returns the growth of the counter, so refreshes caused by opening or closing the tool are left
  // out. No frame runs between raising the event and reading the counter, so the refresh has to
  // happen inside the call.
  const auto refreshesOfASolve = [&] {
    const int before = gauge->refreshes;
    controller->onUpdateElectrical.Raise();
    return gauge->refreshes - before;
  };
  // The gauge must already listen before it is first opened. A result of 0 would mean no
  // subscription and 2 a duplicate one, which is what the checks after each opening guard against.
  EXPECT_EQ(refreshesOfASolve(), 1) << "never opened";
  ToolManager::OpenTool("Manometer");
  EXPECT_EQ(refreshesOfASolve(), 1) << "open";
  ToolManager::CloseActiveTool();
  ToolManager::OpenTool("Manometer");
  EXPECT_EQ(refreshesOfASolve(), 1) << "opened again";
}

TEST_F(ManometerTest, ReportJoinsTheHousePressurePanels) {
  BuildHouse(1e6f);
  Manometer* plain = MakeManometer(false);
  engine::Player::Run(1);
  EXPECT_EQ(InstrumentsReport::Display(plain), "0.0");
  // The mode is switched on a live gauge. The refresh fills the second panel, and only then does
  // the report have two texts to join with " | ".
  plain->isResnet = true;
  plain->UpdateReading();
  EXPECT_EQ(InstrumentsReport::Display(plain),
            "0.0 | <color=#000080>Min: 0.0  Max: </color>0.0\n<color=#000080>Reference: "
            "Mainbody\nInput: </color>Mainbody");
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
