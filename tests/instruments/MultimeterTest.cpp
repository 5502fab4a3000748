/*
 * Drives a multimeter through its dial, leads and clamp and checks the text it displays. The
 * fixture makes the meter, and a test opens it, picks a mode and places the leads on nodes with
 * set potentials or on a solved circuit. The mode has to be chosen before the leads, because the
 * measuring points are created for the current one. Dial turns take time, so tests run frames
 * before checking an angle, and the last test reads a fault in a sample furnace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "electrical/SystemController.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "platform/LearningResource.h"
#include "tests/electrical/FakeLoadHost.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

class MultimeterTest : public InstrumentTest {
 protected:
  // The base fixture comes first, since the meter is made in the scene it prepares.
  void SetUp() override {
    InstrumentTest::SetUp();
    meter = MakeMultimeter();
  }
  // The leads are told apart by position in the probe list: black first, red second.
  Probe* Black() { return meter->probes[0].get(); }
  Probe* Red() { return meter->probes[1].get(); }
  // Both leads on points of these nodes.
  void Leads(const std::shared_ptr<Locale>& a, const std::shared_ptr<Locale>& b,
             MeasurementAction** pa = nullptr, MeasurementAction** pb = nullptr) {
    // The points take the mode in force now. After a later change of mode, call Leads again to get
    // points that match.
    const MT mode = meter->Measurement();
    MeasurementAction* first = Point("P0", a, mode);
    MeasurementAction* second = Point("P1", b, mode);
    Black()->AttachToObject(first->sceneObject(), false);
    Red()->AttachToObject(second->sceneObject(), false);
    // The optional outputs let a test alter a point afterwards. It must then call UpdateReading
    // itself, as the reading below is already taken.
    if (pa != nullptr) *pa = first;
    if (pb != nullptr) *pb = second;
    meter->UpdateReading();
  }
  float DialAngle() const {
    const float z = meter->Dial->transform()->localEulerAngles().z;
    // fmod keeps the sign of its argument, so two turns are added first: -131 becomes 589 and then
    // 229. The result lies in 0 to 360 for angles down to -720.
    return std::fmod(z + 720.0f, 360.0f);
  }
  Multimeter* meter = nullptr;
};

// The meter finds its dial and its display by name; an author who names them otherwise
// gets one log line naming the meter and the child it looked for.
TEST_F(MultimeterTest, AChildLookedUpByNameAndNotFoundIsLogged) {
  struct Case {
    const char* name;
    const char* dial;
    bool capsule;
    const char* screen;
    const char* logged;  // null: nothing logged
  };
  for (const Case& c : {
           Case{"complete", "Dial", true, "Screen (1)", nullptr},
           Case{"screen misnamed", "Dial", true, "Screen",
                "the multimeter Meter has no display child named \"Screen (1)\""},
           Case{"dial misnamed", "Knob", true, "Screen (1)",
                "the multimeter Meter has no child named \"Dial\""},
           Case{"dial without capsule", "Dial", false, "Screen (1)",
                "the multimeter Meter has a child \"Dial\" without a capsule collider"},
       }) {
    // A fresh capture for each case, hiding the fixture's own, so that counts start at 0.
    engine::LogCapture log;
    engine::SceneObject* object = engine::SceneObject::Create("Meter");
    engine::SceneObject* dial = engine::SceneObject::Create(c.dial, object->transform());
    if (c.capsule) dial->AddComponent<engine::CapsuleCollider>();
    engine::SceneObject::Create(c.screen, object->transform());
    auto* other = object->AddComponent<Multimeter>();
    other->Dial = dial;
    other->probes = {AddProbe(other, "Black lead"), AddProbe(other, "Red lead")};
    // Called directly, so the lookups run without opening the tool.
    other->InitializeProbes();
    if (c.logged == nullptr) {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the multimeter Meter"), 0u) << c.name;
    } else {
      // The shared start of the message is counted, so a second warning about the same meter would
      // fail, whatever it says. The exact wording is checked separately.
      EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the multimeter Meter"), 1u) << c.name;
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << c.name;
    }
    engine::Object::DestroyImmediate(object);
  }
}

TEST_F(MultimeterTest, WithoutLeadsEachModeShowsItsRestingText) {
  ToolManager::OpenTool("Multimeter");
  struct Case {
    MT mode;
    std::string text;
  };
  // Open leads mean no voltage and no current, but an endless resistance, hence "OL" in that mode
  // alone.
  for (const Case& c :
       {Case{MT::Voltage, "0V"}, Case{MT::DC_Voltage, "0V"}, Case{MT::Resistance, "OL"},
        Case{MT::Capacitance, "0μF"}, Case{MT::Microamps, "0μA"}, Case{MT::Current, "0A"},
        Case{MT::DC_Current, "0A"}}) {
    meter->SetMeasurementType(c.mode);
    EXPECT_EQ(Display(meter), c.text) << ToString(c.mode);
  }
}

TEST_F(MultimeterTest, VoltsAreRoundedAsTheDisplayShowsThem) {
  ToolManager::OpenTool("Multimeter");
  struct Case {
    MT mode;
    float volts;
    std::string text;
  };
  // AC volts are whole and unsigned, DC volts signed with up to two decimals and no trailing
  // zeros. Halves go to the even digit: 119.5 and 120.5 both give 120, and -12.125 gives -12.12.
  // The sign is that of red minus black, with black at 0 V.
  const std::vector<Case> cases = {
      {MT::Voltage, 119.5f, "120V"},         {MT::Voltage, 120.5f, "120V"},
      {MT::Voltage, -230.4f, "230V"},        {MT::Voltage, 24.0f, "24V"},
      {MT::DC_Voltage, -12.125f, "-12.12V"}, {MT::DC_Voltage, 5.0f, "5V"},
  };
  for (const Case& c : cases) {
    meter->SetMeasurementType(c.mode);
    Leads(Node("Low", 0.0f), Node("High", c.volts));
    EXPECT_EQ(Display(meter), c.text) << c.volts;
  }
}

TEST_F(MultimeterTest, ResistanceOverTheLimitReadsOpen) {
  struct Case {
    float ohms;
    bool kilo;
    int decimals;
    std::string text;
  };
  // 9999 is the highest plain reading: 9999.5, which would round to 10000, is shown as open. The
  // kilo range lifts that limit, so 12000 ohms read 12kΩ. Nine decimals are asked for in the last
  // case and seven are shown.
  const std::vector<Case> cases = {
      {9999.4f, false, 0, "9999Ω"}, {9999.5f, false, 0, "OL"},         {12000.0f, false, 0, "OL"},
      {12000.0f, true, 0, "12kΩ"},  {47.25f, false, 9, "47.2500000Ω"},
  };
  for (const Case& c : cases) {
    Electrical::testing::Definition d;
    d.Resistor("R", c.ohms);
    Build(d);
    ToolManager::OpenTool("Multimeter");
    meter->SetMeasurementType(MT::Resistance);
    MeasurementAction* a = nullptr;
    Leads(Term(0, 0), Term(0, 1), &a);
    // Both settings are read from the point under the black lead, so the red one's point can stay
    // as it is.
    a->rangeOverride = c.kilo;
    a->decimalPlaces = c.decimals;
    meter->UpdateReading();
    EXPECT_EQ(Display(meter), c.text) << c.ohms;
    ToolManager::CloseActiveTool();
  }
}

TEST_F(MultimeterTest, AnOpenCircuitAndUnmetNeedsReadSafely) {
  Electrical::testing::Definition d;
  d.Resistor("R1", 10).Resistor("R2", 10);
  Build(d);
  ToolManager::OpenTool("Multimeter");
  meter->SetMeasurementType(MT::Resistance);
  // The two resistors share no wire, so nothing connects these terminals.
  Leads(Term(0, 0), Term(1, 0));
  EXPECT_EQ(Display(meter), "OL") << "no path: 1e9";
  meter->SetMeasurementType(MT::Voltage);
  // This node gets no properties at all, so the meter has to cope with a missing potential.
  const auto bare = Locale::New();
  kept.push_back(bare);
  Leads(Node("Bare", 0.0f), bare);
  EXPECT_EQ(Display(meter), "0V") << "a node without potential";
  meter->SetMeasurementType(MT::Microamps);
  // These two nodes stand alone, and a microamp reading needs one component that both belong to.
  Leads(Node("A"), Node("B"));
  EXPECT_EQ(Display(meter), "OL") << "no common parent";
  meter->SetMeasurementType(MT::Current);
  // Current is taken by the clamp, not the leads. Its point is real but has no node behind it.
  meter->clampProbe->AttachToObject(Point("Wire", nullptr, MT::Current)->sceneObject(), false);
  meter->UpdateReading();
  EXPECT_EQ(Display(meter), "0A") << "a clamp without a node";
}

TEST_F(MultimeterTest, TheClampReadsTheCurrentThroughAComponent) {
  Electrical::testing::Definition d;
  d.Source("V", 12).Resistor("R", 96);
  // The two wires close a loop, so 12 V over 96 ohms drive 0.125 A.
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  ToolManager::OpenTool("Multimeter");
  meter->SetMeasurementType(MT::Current);
  // A path of one index names the whole resistor, where two would name one of its terminals.
  meter->clampProbe->AttachToObject(Point("R", At({1}), MT::Current)->sceneObject(), false);
  meter->UpdateReading();
  // Current rounds halves differently from volts, where 0.125 would become 0.12.
  EXPECT_EQ(Display(meter), "0.13A") << "0.125 A rounds away from zero";
}

TEST_F(MultimeterTest, EverySolveRefreshesTheDisplay) {
  ToolManager::OpenTool("Multimeter");
  auto high = Node("High", 24.0f);
  Leads(Node("Low", 0.0f), high);
  EXPECT_EQ(Display(meter), "24V");
  high->GetProperty(Measurable::potential)->value = 0.0f;
  // Stands in for a solve. UpdateReading is not called after the change, so the meter has to react
  // to the event.
  controller->onUpdateElectrical.Raise();
  EXPECT_EQ(Display(meter), "0V");
}

TEST_F(MultimeterTest, TheFirstOpeningSetsTheDialAtOnce) {
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(meter->Measurement(), MT::Voltage);
  // No frame has run, so the dial must have been set directly. A tween index of -1 means no turn
  // is under way.
  EXPECT_NEAR(DialAngle(), 229.0f, 0.01f) << "no tween on the first opening";
  EXPECT_EQ(meter->dialTweenIndex, -1);
}

TEST_F(MultimeterTest, ClicksWalkTheDialAndWrapToVoltage) {
  ToolManager::OpenTool("Multimeter");
  // Opening starts at voltage, so the walk begins with the mode after it, and the seventh click
  // comes back round.
  const std::vector<MT> expected = {MT::Resistance, MT::Current,    MT::Capacitance, MT::Microamps,
                                    MT::DC_Voltage, MT::DC_Current, MT::Voltage};
  for (MT mode : expected) {
    meter->DialClicked();
    EXPECT_EQ(meter->Measurement(), mode);
    meter->DialClicked();
    EXPECT_EQ(meter->Measurement(), mode) << "locked while the dial turns";
    // Enough frames for the turn to end, which also unlocks the dial for the next click.
    engine::Player::Run(40);
    float angle = 0.0f;
    ASSERT_TRUE(Multimeter::DialPosition(mode, &angle, nullptr));
    EXPECT_NEAR(DialAngle(), angle, 0.05f) << ToString(mode);
  }
}

TEST_F(MultimeterTest, TrainingTakesOneClickPerOpening) {
  // The training mode comes from a static resource, which is cleared at the end so that later
  // tests are not limited to one click.
  auto resource = std::make_shared<WebPlatform::LearningResource>();
  resource->level_mode = "training";
  ActivityController::currentLearningResource() = resource;
  ToolManager::OpenTool("Multimeter");
  meter->DialClicked();
  engine::Player::Run(40);
  // The turn has ended by now, so it is the training rule, not the moving dial, that refuses this
  // click.
  meter->DialClicked();
  EXPECT_EQ(meter->Measurement(), MT::Resistance) << "the dial stays locked";
  ToolManager::CloseActiveTool();
  engine::Player::Run(40);
  // Opening again restores resistance although closing turned the meter off, and it also allows
  // one more click, which moves on from there to current.
  ToolManager::OpenTool("Multimeter");
  EXPECT_EQ(meter->Measurement(), MT::Resistance) << "the last mode comes back";
  meter->DialClicked();
  EXPECT_EQ(meter->Measurement(), MT::Current);
  ActivityController::currentLearningResource() = nullptr;
}

TEST_F(MultimeterTest, ClosingTurnsTheDialOff) {
  ToolManager::OpenTool("Multimeter");
  ToolManager::CloseActiveTool();
  engine::Player::Run(40);
  // 170 degrees is the off position. Closing turns the dial there over several frames, unlike the
  // first opening, which sets it at once.
  EXPECT_NEAR(DialAngle(), 170.0f, 0.05f);
  EXPECT_EQ(meter->Measurement(), MT::Off);
  EXPECT_FALSE(meter->sceneObject()->activeSelf());
}

// Reads a sample scenario file whole. A file that cannot be opened gives an empty string and no
// error here, so the failure shows up later in the test.
std::string FurnaceFile(const std::string& name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample furnace with its initial actions: a call for heat and a pressure switch that
// stays open. The leads across the switch find the fault; a new switch reads 0 V.
TEST_F(MultimeterTest, TheLeadsAcrossTheSampleSwitchFindTheFault) {
  auto loader = std::make_shared<Electrical::testing::FakeLoader>();
  // The host is static and must be in place before the initial actions ask it for their document.
  Electrical::SystemController::SetLoadHost(loader);
  Build(FurnaceFile("SystemDefinition.json"));
  loader->initDocuments = {{"rd-init", ""}};
  controller->ApplyInitialisations();
  // Answers the request made by the call above, so the two cannot be swapped.
  loader->AnswerText("rd-init", FurnaceFile("EMSInitialization.json"));
  // Gives the initial actions time to play out, until the switch is left open under a call for
  // heat.
  engine::Player::Run(150);
  ToolManager::OpenTool("Multimeter");
  // Component 5 is the pressure switch, and the second index picks its terminal.
  MeasurementAction* t1 = Point("Terminal 1", At({5, 0}));
  MeasurementAction* t2 = Point("Terminal 2", At({5, 1}));
  Drag(Black(), t1);
  Drag(Red(), t2);
  EXPECT_EQ(Display(meter), "24V") << "the open switch drops the whole 24 V";
  auto* link = engine::SceneObject::Create("Switch link")->AddComponent<Electrical::LinkToLocale>();
  // Set before the node is given, so that the link keeps the switch assigned by hand.
  link->supressRelinking = true;
  link->SetLocale(At({5}));
  // Putting the switch in its normal state plays the part of replacing it. The leads stay on, so
  // the display must fall to 0 V by itself.
  link->ChangeState("normal");
  engine::Player::Run(150);
  EXPECT_EQ(Display(meter), "0V") << "the new switch closes on the draft";
  // Drops the static reference to this test's loader, so later tests do not load through it.
  Electrical::SystemController::SetLoadHost(nullptr);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
