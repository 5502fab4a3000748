/*
 * Checks the texts, probe set, screen and report of a DigitalManifoldGauge that has two hoses and
 * a temperature clamp. Hose puts a line temperature, a pressure and a saturation temperature on a
 * node and attaches one of the gauge's probes to a point there. The next frame turns those values
 * into the text of that side, provided the tool has been opened, since the gauge writes no readout
 * before then. The low side derives superheat and the high side subcooling from the same two
 * temperatures, with opposite signs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "instruments/DigitalManifoldGauge.h"
#include "instruments/InstrumentsReport.h"
#include "tests/instruments/InstrumentTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

// Stands for a missing value inside a complete set of readings: the hose is attached, yet the side
// must look unattached.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A manifold with a screen, both side readouts, two hoses and one pipe clamp.
class ManifoldGaugeTest : public InstrumentTest {
 protected:
  static WorldSpaceText* Text(engine::SceneObject* parent, const std::string& name) {
    return engine::SceneObject::Create(name, parent->transform())->AddComponent<WorldSpaceText>();
  }

  // The parts are assigned while the object is inactive, and it is activated only when the gauge
  // is complete. The frame and Load follow, so the tests start with a loaded tool that has not
  // been opened.
  void SetUp() override {
    InstrumentTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Manifold");
    object->SetActive(false);
    gauge = object->AddComponent<DigitalManifoldGauge>();
    gauge->toolName = "Manifold";
    screen = engine::SceneObject::Create("Screen", object->transform());
    screen->AddComponent<engine::MeshRenderer>()->sharedMaterial(
        engine::Material::Create(engine::Shader::Find("Standard")));
    // The screen starts dark, so finding it active later shows that opening the tool switched it
    // on.
    screen->SetActive(false);
    gauge->displayBackground = screen;
    gauge->displayAlbedo = engine::Color(0.2f, 0.3f, 0.4f, 1.0f);
    gauge->displayEmission = engine::Color(0.0f, 0.5f, 0.0f, 1.0f);
    gauge->leftHandDisplay = Text(object, "Low side");
    gauge->rightHandDisplay = Text(object, "High side");
    // The position decides the side: index 0 feeds the left, low display and index 1 the right,
    // high one. Swapping the two would swap the readouts.
    gauge->probes = {AddProbe(gauge, "Low hose", MT::Refrigerant_Pressure),
                     AddProbe(gauge, "High hose", MT::Refrigerant_Pressure)};
    clamp = AddProbe(gauge, "Clamp", MT::Temperature);
    // The clamp is given a mesh collider, enabled on creation, only so that a test can see the
    // gauge turn it off.
    clamp->sceneObject()->AddComponent<engine::MeshCollider>();
    gauge->tempProbes = {clamp};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(gauge);
  }

  // A line node with temperature, pressure and saturation temperature under `hose`.
  void Hose(size_t hose, float line, float pressure, float saturation) {
    const std::shared_ptr<Locale> node = Node("Line " + std::to_string(hose));
    node->properties.insert_or_assign(Measurable::temperature, PhysicalProperty::New(node, line));
    node->properties.insert_or_assign(Measurable::pressure, PhysicalProperty::New(node, pressure));
    node->properties.insert_or_assign(Measurable::constant,
                                      PhysicalProperty::New(node, saturation));
    MeasurementAction* point =
        Point("Port " + std::to_string(hose), node, MT::Refrigerant_Pressure);
    gauge->probes[hose]->AttachToObject(point->sceneObject(), false);
  }

  DigitalManifoldGauge* gauge = nullptr;
  engine::SceneObject* screen = nullptr;
  Probe* clamp = nullptr;
};

TEST_F(ManifoldGaugeTest, EachSideShowsItsHoseOrTheDashedText) {
  struct Case {
    bool attached;
    float line, pressure, saturation;
    std::string low, high;
  };
  const std::string unattachedLow = DigitalManifoldGauge::kLowSideUnattached;
  const std::string unattachedHigh = DigitalManifoldGauge::kHighSideUnattached;
  ToolManager::OpenTool("Manifold");
  // Superheat is line minus saturation and subcooling the reverse. For 41.5 and 40.0 the
  // differences are 1.5 and -1.5, shown as 2 and -2. Halves go to the even neighbour: 40.5 shows
  // as 40 but 41.5 as 42, and a difference of 0.5 shows as 0. In the first case nothing is
  // attached, so its numbers are not used.
  for (const Case& c : {
           Case{false, 40.0f, 118.0f, 40.0f, unattachedLow, unattachedHigh},
           // Superheat and subcooling round after the subtraction, halves to even.
           Case{true, 40.5f, 118.4f, 40.0f,
                "40 line \n--------\n118 psig\n--------\n40 evap \n--------\n0 super ",
                "40 line \n--------\n118 psig\n--------\n40 cond \n--------\n0 sub "},
           Case{true, 41.5f, 118.6f, 40.0f,
                "42 line \n--------\n119 psig\n--------\n40 evap \n--------\n2 super ",
                "42 line \n--------\n119 psig\n--------\n40 cond \n--------\n-2 sub "},
           Case{true, 90.0f, 300.0f, 100.5f,
                "90 line \n--------\n300 psig\n--------\n100 evap \n--------\n-10 super ",
                "90 line \n--------\n300 psig\n--------\n100 cond \n--------\n10 sub "},
           // A reading that is not a number shows as a hose on nothing.
           Case{true, kNaN, 118.0f, 40.0f, unattachedLow, unattachedHigh},
           Case{true, 40.0f, 118.0f, kNaN, unattachedLow, unattachedHigh},
       }) {
    // Both hoses get the same three values, so the two texts may differ only in their labels and
    // in the sign of the last line.
    if (c.attached) {
      Hose(0, c.line, c.pressure, c.saturation);
      Hose(1, c.line, c.pressure, c.saturation);
    }
    engine::Player::Run(1);
    EXPECT_EQ(gauge->leftHandDisplay->text, c.low) << c.line << " " << c.saturation;
    EXPECT_EQ(gauge->rightHandDisplay->text, c.high) << c.line << " " << c.saturation;
    // Recalling the probes returns both sides to the dashed text, so one case cannot pass on what
    // the case before it left behind.
    gauge->RecallProbes(false);
    engine::Player::Run(1);
    EXPECT_EQ(gauge->leftHandDisplay->text, unattachedLow);
  }
}

TEST_F(ManifoldGaugeTest, ReadoutsWaitForTheDisplayFoundAtEnable) {
  // The hose is attached before the tool was ever opened. The readout must then stay empty: not
  // even the dashed text is written while the gauge has no display.
  Hose(0, 50.0f, 100.0f, 45.0f);
  engine::Player::Run(1);
  EXPECT_EQ(gauge->display(), nullptr);
  EXPECT_EQ(gauge->leftHandDisplay->text, "");
  ToolManager::OpenTool("Manifold");
  ASSERT_NE(gauge->display(), nullptr);
  // Attached again now that the display exists, so the text checked below comes from a reading
  // taken with the tool open: 50 line less 45 evap gives 5 super.
  Hose(0, 50.0f, 100.0f, 45.0f);
  engine::Player::Run(1);
  EXPECT_EQ(gauge->leftHandDisplay->text,
            "50 line \n--------\n100 psig\n--------\n45 evap \n--------\n5 super ");
}

TEST_F(ManifoldGaugeTest, ProbeSetIsBothHosesThenTheClamps) {
  Probe* extra = AddProbe(gauge, "Spare hose", MT::Refrigerant_Pressure);
  gauge->probes.push_back(extra);
  // A third entry in `probes` is left out: the set is hose 0, hose 1, then the clamps. The vectors
  // are compared element by element, so the order counts too.
  const std::vector<Probe*> all = gauge->allProbes();
  EXPECT_EQ(all, (std::vector<Probe*>{gauge->probes[0].get(), gauge->probes[1].get(), clamp}));
  // The clamp's mesh collider is off; picking it up switches the mode to its own.
  EXPECT_FALSE(clamp->GetComponent<engine::MeshCollider>()->enabled());
  ToolManager::OpenTool("Manifold");
  EXPECT_EQ(gauge->Measurement(), MT::Refrigerant_Pressure);
  // Raising the clamp's event directly takes the place of a hand picking it up. The mode was
  // pressure just before, so the change comes from this event.
  clamp->onProbing.Invoke();
  EXPECT_EQ(gauge->Measurement(), MT::Temperature);
}

TEST_F(ManifoldGaugeTest, ScreenLightsWhileTheGaugeIsOutAndTheReportJoinsBothSides) {
  EXPECT_EQ(DigitalManifoldGauge::Instance(), gauge);
  ToolManager::OpenTool("Manifold");
  EXPECT_TRUE(screen->activeSelf());
  // Fetched after opening, so the checks see the material as the gauge left it. The colour is kept
  // under "_EmissionColor", while the keyword and the strength share the name "_Emission".
  engine::Material* material = screen->GetComponent<engine::MeshRenderer>()->material();
  EXPECT_EQ(material->GetColor("_EmissionColor"), gauge->displayEmission);
  EXPECT_TRUE(material->IsKeywordEnabled("_Emission"));
  EXPECT_FLOAT_EQ(material->GetFloat("_Emission"), 0.6f);
  EXPECT_FALSE(gauge->firstEnable);
  // The sides are written during a frame, so one has to pass before the report can join the two
  // texts.
  engine::Player::Run(1);
  EXPECT_EQ(InstrumentsReport::Display(gauge),
            std::string(DigitalManifoldGauge::kLowSideUnattached) + " | " +
                DigitalManifoldGauge::kHighSideUnattached);
  gauge->ToolDisable();
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_FALSE(gauge->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
