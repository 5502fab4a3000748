/*
 * Exercises the combustion analyzer's three-mode cycle and what its readout shows in each mode.
 * The fixture fills in the tool while its object is inactive, wakes it, runs a frame and loads it;
 * tests then open it through ToolManager or set a mode directly. Flue values reach the readout
 * through the probe, room values through a model node or a fallback field. Where no event brings a
 * refresh, a test calls UpdateReading before it reads the text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "instruments/CombustionAnalyzer.h"
#include "instruments/InstrumentsReport.h"
#include "interaction/ActionObject.h"
#include "interaction/InteractionState.h"
#include "tests/instruments/InstrumentTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

using InteractionSystem::ActionObject;
using MT = MeasurementType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An analyzer with its readout, mode pointer, the room's window, a furnace switch and the
// clipboard trigger, and one flue probe.
class CombustionAnalyzerTest : public InstrumentTest {
 protected:
  static ActionObject* Switch(const std::string& name, const std::vector<std::string>& states) {
    auto* action = engine::SceneObject::Create(name)->AddComponent<ActionObject>();
    for (const std::string& state : states)
      action->states.push_back(std::make_shared<InteractionSystem::InteractionState>(state));
    return action;
  }

  void SetUp() override {
    InstrumentTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Analyzer");
    // Inactive until the fields are set, so the component does not wake with an empty name,
    // display or probe list.
    object->SetActive(false);
    analyzer = object->AddComponent<CombustionAnalyzer>();
    analyzer->toolName = "Analyzer";
    analyzer->defaultMeasurementType = MT::Current;
    analyzer->display =
        engine::SceneObject::Create("Readout", object->transform())->AddComponent<WorldSpaceText>();
    analyzer->modeArrow = Switch("Mode arrow", {"Normal CO", "Air free", "Ambient CO"});
    analyzer->windowObject = Switch("Window", {"open", "closed"});
    furnaceSwitch = Switch("Furnace switch", {"On", "Off"});
    analyzer->onOffObjects = {furnaceSwitch};
    analyzer->clipBoardTrigger = Switch("Clipboard", {"Idle", "On"});
    probe = AddProbe(analyzer, "Flue probe", MT::Refrigerant_Pressure);
    // The one probe serves every mode.
    probe->allowedMeasurementTypes = {MT::Refrigerant_Pressure, MT::Temperature, MT::Current};
    analyzer->probes = {probe};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(analyzer);
  }

  // Puts the analyzer away and takes it out again: one mode step.
  void Reopen() {
    // OpenTool toggles: the first call closes the open tool and the second enables it again.
    // Started on a closed tool, this would end with it closed.
    ToolManager::OpenTool("Analyzer");
    ToolManager::OpenTool("Analyzer");
  }
  // A flue point whose current value is `co`.
  MeasurementAction* Flue(float co) {
    flue = Node("Flue");
    // Node has already stored a current of 0, so this must overwrite; a plain insert would leave
    // the 0 in place.
    flue->properties.insert_or_assign(Measurable::current, PhysicalProperty::New(flue, co));
    return Point("Flue port", flue, MT::Refrigerant_Pressure);
  }
  std::string Shown() const { return analyzer->display->text; }

  CombustionAnalyzer* analyzer = nullptr;
  ActionObject* furnaceSwitch = nullptr;
  Probe* probe = nullptr;
  std::shared_ptr<Locale> flue;
};

TEST_F(CombustionAnalyzerTest, EveryEnableAdvancesTheMode) {
  EXPECT_EQ(CombustionAnalyzer::Instance(), analyzer);
  struct Step {
    MT mode;
    std::string arrow;
  };
  ToolManager::OpenTool("Analyzer");
  // The first open lands on Refrigerant_Pressure, the step after the default Current, and the
  // fourth entry shows that the cycle wraps.
  for (const Step& step :
       {Step{MT::Refrigerant_Pressure, "Normal CO"}, Step{MT::Temperature, "Air free"},
        Step{MT::Current, "Ambient CO"}, Step{MT::Refrigerant_Pressure, "Normal CO"}}) {
    EXPECT_EQ(analyzer->Measurement(), step.mode) << step.arrow;
    EXPECT_EQ(analyzer->modeArrow->CurrentStateName, step.arrow);
    Reopen();
  }
}

TEST_F(CombustionAnalyzerTest, AModeOutsideTheThreeStaysAndTheDisplayIsRefreshed) {
  ToolManager::OpenTool("Analyzer");
  analyzer->display->SetText("stale");
  analyzer->Measurement(MT::Off);
  // Off is not in the cycle, so neither the mode nor the arrow moves; the arrow keeps its state
  // from the first open. The refresh still runs, which blanks the stale text.
  analyzer->ModeToggled();
  EXPECT_EQ(analyzer->Measurement(), MT::Off);
  EXPECT_EQ(analyzer->modeArrow->CurrentStateName, "Normal CO");
  EXPECT_EQ(Shown(), "");
}

TEST_F(CombustionAnalyzerTest, AmbientLevelRisesWhileTheWindowIsClosed) {
  struct Case {
    bool fromNode;
    float level;
    std::string window;
    std::string text;
  };
  // A closed window adds a tenth: 9 becomes 9.9 and 12 becomes 13.2, while 0 stays 0. A NaN level
  // gives an empty readout.
  for (const Case& c : {Case{false, 9.0f, "closed", "9.9"}, Case{false, 9.0f, "open", "9"},
                        Case{false, 0.0f, "closed", "0"}, Case{true, 12.0f, "closed", "13.2"},
                        Case{true, 12.0f, "open", "12"}, Case{false, kNaN, "closed", ""},
                        Case{true, kNaN, "open", ""}}) {
    analyzer->ambientCo = c.fromNode ? 100.0f : c.level;
    Build(Electrical::testing::Definition().Node("Locale", "Room"));
    const std::shared_ptr<Locale> room = At({0});
    ASSERT_NE(room, nullptr);
    room->properties.insert_or_assign(Measurable::current, PhysicalProperty::New(room, c.level));
    // Index 0 finds the room, and the 100 in ambientCo would show up if the node were ignored.
    // Index 7 has no node in this one-node model, so the level comes from ambientCo.
    analyzer->ambientCOLocale.indices =
        c.fromNode ? std::vector<int32_t>{0} : std::vector<int32_t>{7};
    analyzer->windowObject->TransitionToState(c.window);
    analyzer->Measurement(MT::Current);
    analyzer->UpdateReading();
    EXPECT_EQ(Shown(), c.text) << c.fromNode << " " << c.level << " " << c.window;
    // The flue modes leave the room out.
    analyzer->Measurement(MT::Refrigerant_Pressure);
    analyzer->UpdateReading();
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(CombustionAnalyzerTest, AFurnaceSwitchedOffReadsZeroInAirFree) {
  struct Case {
    MT mode;
    bool furnace;
    bool switchActive;
    std::string switchState;
    std::string text;
  };
  // Zero needs four things at once: Temperature mode, a furnace being measured, an active switch
  // and its Off state. Each later row breaks one of them and gets the flue's 150, or in Current
  // mode the ambient 9, without the tenth because the window was not closed.
  for (const Case& c : {Case{MT::Temperature, true, true, "Off", "0"},
                        Case{MT::Temperature, true, true, "On", "150"},
                        Case{MT::Temperature, true, false, "Off", "150"},
                        Case{MT::Temperature, false, true, "Off", "150"},
                        Case{MT::Refrigerant_Pressure, true, true, "Off", "150"},
                        Case{MT::Current, true, true, "Off", "9"}}) {
    analyzer->ambientCo = 9.0f;
    analyzer->SetIsMeasuringFurnace(c.furnace);
    furnaceSwitch->sceneObject()->SetActive(c.switchActive);
    furnaceSwitch->TransitionToState(c.switchState);
    analyzer->Measurement(c.mode);
    probe->AttachToObject(Flue(150.0f)->sceneObject(), false);
    analyzer->UpdateReading();
    EXPECT_EQ(Shown(), c.text) << ToString(c.mode) << " " << c.furnace << " " << c.switchActive
                               << " " << c.switchState;
    probe->ResetProbe();
  }
}

TEST_F(CombustionAnalyzerTest, OneRefreshPerAttachEndedOnDetach) {
  ToolManager::OpenTool("Analyzer");
  ASSERT_EQ(analyzer->Measurement(), MT::Refrigerant_Pressure);
  // Attaching again with no detach in between must replace the old subscription, so the count
  // stays 1 while the text goes from 150 to 152.
  for (int attach = 0; attach < 3; ++attach) {
    probe->AttachToObject(Flue(150.0f + static_cast<float>(attach))->sceneObject(), false);
    EXPECT_EQ(analyzer->probeSubscriptions(), 1u) << attach;
    EXPECT_EQ(Shown(), std::to_string(150 + attach));
  }
  // There is no UpdateReading here: SetValue alone has to push the new value to the display.
  flue->GetProperty(Measurable::current)->SetValue(88.5f);
  EXPECT_EQ(Shown(), "88.5");
  EXPECT_EQ(InstrumentsReport::Display(analyzer), "88.5");
  probe->ResetProbe();
  EXPECT_EQ(analyzer->probeSubscriptions(), 0u);
  // A marker text that a refresh surviving the detach would overwrite when the value changes
  // below.
  analyzer->display->SetText("kept");
  flue->GetProperty(Measurable::current)->SetValue(40.0f);
  EXPECT_EQ(Shown(), "kept");
}

TEST_F(CombustionAnalyzerTest, LeavingASensedFlueForgetsItAndRefreshes) {
  ToolManager::OpenTool("Analyzer");
  probe->alwaysProbing = true;
  MeasurementAction* port = Flue(150.0f);
  // Raised by hand, so the probe senses the port without being attached. Entering is followed by
  // an explicit UpdateReading, whereas the exit has to refresh the readout itself.
  probe->OnTriggerEnter(*port->sceneObject()->GetComponent<engine::Collider>());
  analyzer->UpdateReading();
  ASSERT_EQ(Shown(), "150");
  probe->OnTriggerExit(*port->sceneObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(probe->CurrentLocale(), nullptr);
  EXPECT_EQ(Shown(), "");
  // A flue value that is not a number shows nothing.
  flue->GetProperty(Measurable::current)->value = kNaN;
  probe->OnTriggerEnter(*port->sceneObject()->GetComponent<engine::Collider>());
  analyzer->UpdateReading();
  EXPECT_EQ(Shown(), "");
}

TEST_F(CombustionAnalyzerTest, ClipboardTriggerRunsUntilTheLearnerHasEntered) {
  ToolManager::OpenTool("Analyzer");
  EXPECT_EQ(analyzer->clipBoardTrigger->CurrentStateName, "On");
  // Set back by hand so that another switch to On would be noticed after the reopen.
  analyzer->clipBoardTrigger->TransitionToState("Idle");
  analyzer->PlayerEntered();
  Reopen();
  EXPECT_EQ(analyzer->clipBoardTrigger->CurrentStateName, "Idle");
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
