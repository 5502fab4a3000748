/*
 * Tests the gas sniffer's indicator, which is its whole display. Opening the tool lights it, and
 * attaching the probe to a point sets it to Glow or No Glow from the pd stored on that point's
 * node. The fixture wakes the tool with its indicator and probe in place, then loads it so that
 * ToolManager can open it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "instruments/GasSniffer.h"
#include "instruments/InstrumentsReport.h"
#include "interaction/ActionObject.h"
#include "interaction/InteractionState.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

// A sniffer with its indicator and one probe on the points of Voltage.
class GasSnifferTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Sniffer");
    object->SetActive(false);
    sniffer = object->AddComponent<GasSniffer>();
    sniffer->toolName = "Sniffer";
    auto* indicator =
        engine::SceneObject::Create("Indicator")->AddComponent<InteractionSystem::ActionObject>();
    // The sniffer moves the indicator by state name, so the names the tests expect must be present
    // here.
    for (const char* state : {"Idle", "On", "Glow", "No Glow"})
      indicator->states.push_back(std::make_shared<InteractionSystem::InteractionState>(state));
    sniffer->indicatorObject = indicator;
    probe = AddProbe(sniffer, "Wand");
    sniffer->probes = {probe};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(sniffer);
  }
  std::string Indicator() const { return sniffer->indicatorObject->CurrentStateName; }

  GasSniffer* sniffer = nullptr;
  Probe* probe = nullptr;
};

TEST_F(GasSnifferTest, GlowsOnlyOnAStoredPdOfExactlyOne) {
  EXPECT_EQ(GasSniffer::Instance(), sniffer);
  EXPECT_EQ(sniffer->Measurement(), MT::Voltage);
  ToolManager::OpenTool("Sniffer");
  struct Case {
    bool hasPd;
    float pd;
    std::string indicator;
  };
  // The match is exact: 0.999 and 1.001 both fail. In the last row the 1 is not stored on the
  // node, so a missing pd counts as no gas.
  for (const Case& c :
       {Case{true, 1.0f, "Glow"}, Case{true, 0.999f, "No Glow"}, Case{true, 1.001f, "No Glow"},
        Case{true, 0.0f, "No Glow"}, Case{false, 1.0f, "No Glow"}}) {
    const std::shared_ptr<Locale> node = Node("Joint");
    if (c.hasPd)
      node->properties.insert_or_assign(Measurable::pd, PhysicalProperty::New(node, c.pd));
    probe->AttachToObject(Point("Joint", node)->sceneObject(), false);
    EXPECT_EQ(Indicator(), c.indicator) << c.hasPd << " " << c.pd;
    EXPECT_EQ(InstrumentsReport::Display(sniffer), c.indicator);
    // The indicator changes only on attach.
    probe->ResetProbe();
    EXPECT_EQ(Indicator(), c.indicator);
  }
}

TEST_F(GasSnifferTest, EnableLightsTheIndicatorUntilTheLearnerHasEntered) {
  ToolManager::OpenTool("Sniffer");
  EXPECT_EQ(Indicator(), "On");
  // Cleared by hand so that a later On would show.
  sniffer->indicatorObject->TransitionToState("Idle");
  sniffer->PlayerEntered();
  // This call closes the open tool; the next one enables it again, and with the learner entered
  // the indicator must stay Idle.
  ToolManager::OpenTool("Sniffer");
  EXPECT_FALSE(sniffer->sceneObject()->activeSelf());
  ToolManager::OpenTool("Sniffer");
  EXPECT_EQ(Indicator(), "Idle");
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
