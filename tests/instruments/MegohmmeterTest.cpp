/*
 * Checks what a megohmmeter shows across a single winding and when it refreshes. Make builds the
 * circuit and loads the meter, a test opens it by name, and Leads puts both probes on the winding.
 * The display follows on a timed refresh that lives as long as the tool is open, so tests run
 * frames before reading a new value, while closing or switching tools blanks the screen at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "instruments/InstrumentsReport.h"
#include "instruments/Megohmeter.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using Electrical::testing::Definition;
using MT = MeasurementType;

// A megohmmeter with a screen and two leads, over one winding of a set resistance.
class MegohmmeterTest : public InstrumentTest {
 protected:
  // Can be called repeatedly in a test, provided the previous meter was destroyed. The screen and
  // both probes are in place before the object wakes, and loading comes last so that OpenTool can
  // find the meter.
  void Make(float ohms) {
    Build(Definition().Resistor("Winding", ohms));
    engine::SceneObject* object = engine::SceneObject::Create("Megohmmeter");
    object->SetActive(false);
    engine::SceneObject* screen = engine::SceneObject::Create("Screen", object->transform());
    screen->AddComponent<engine::Text>();
    meter = object->AddComponent<Megohmeter>();
    meter->toolName = "Megohmmeter";
    meter->probes = {AddProbe(meter, "Lead 1", MT::Resistance),
                     AddProbe(meter, "Lead 2", MT::Resistance)};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(meter);
  }
  // Puts the probes on the two ends of the first component. Make must have run, as this uses both
  // its circuit and its meter.
  void Leads() {
    meter->probes[0]->AttachToObject(Point("W0", Term(0, 0), MT::Resistance)->sceneObject(), false);
    meter->probes[1]->AttachToObject(Point("W1", Term(0, 1), MT::Resistance)->sceneObject(), false);
  }
  std::string Shown() const { return meter->DisplayText()->text(); }
  // Null until Make runs. The scene owns the object, so the pointer dangles once a test destroys
  // it.
  Megohmeter* meter = nullptr;
};

TEST_F(MegohmmeterTest, ShowsMegaohmsToOneDecimalHalvesAwayFromZero) {
  struct Case {
    float ohms;
    std::string text;
  };
  // 2.25 is exact in binary, so "2.3" shows a half going away from zero, where rounding to even
  // would give "2.2". A zero decimal is dropped, as in "12", and 48 ohms vanish to "0".
  for (const Case& c : {Case{1e9f, "1000"}, Case{2'250'000.0f, "2.3"}, Case{2'240'000.0f, "2.2"},
                        Case{48.0f, "0"}, Case{12'000'000.0f, "12"}}) {
    Make(c.ohms);
    ToolManager::OpenTool("Megohmmeter");
    Leads();
    engine::Player::Run(1);
    EXPECT_EQ(Shown(), c.text) << c.ohms;
    EXPECT_EQ(InstrumentsReport::Display(meter), c.text) << c.ohms;
    ToolManager::CloseActiveTool();
    // Destroyed at once, because the next case loads another meter under the same name.
    engine::Object::DestroyImmediate(meter->sceneObject());
  }
}

TEST_F(MegohmmeterTest, EmptyWithALeadOffOrAnotherToolOpen) {
  Make(2'250'000.0f);
  ToolManager::OpenTool("Megohmmeter");
  meter->probes[0]->AttachToObject(Point("W0", Term(0, 0), MT::Resistance)->sceneObject(), false);
  engine::Player::Run(1);
  // One lead gives an empty text, not a zero or an overload sign.
  EXPECT_EQ(Shown(), "");
  meter->probes[1]->AttachToObject(Point("W1", Term(0, 1), MT::Resistance)->sceneObject(), false);
  // The next timed refresh picks the second lead up.
  EXPECT_TRUE(engine::Player::RunUntil([this] { return Shown() == "2.3"; }, 120));
  MakeMultimeter();
  ToolManager::OpenTool("Multimeter");
  // No frame is run after the switch, so the blanking cannot be left to the next refresh.
  EXPECT_EQ(meter->Reading(), "");
  EXPECT_EQ(Shown(), "");
}

TEST_F(MegohmmeterTest, OneRefreshWhileOpenNoneOnceItIsPutAway) {
  Make(2'250'000.0f);
  // The second round shows that closing does not stop the refresh for good: opening starts it
  // again, and closing leaves no scheduled call behind.
  for (int round = 0; round < 2; ++round) {
    ToolManager::OpenTool("Megohmmeter");
    EXPECT_TRUE(meter->IsInvoking()) << round;
    Leads();
    engine::Player::Run(1);
    EXPECT_EQ(Shown(), "2.3") << round;
    ToolManager::CloseActiveTool();
    EXPECT_FALSE(meter->IsInvoking()) << round;
    EXPECT_EQ(Shown(), "") << round;
  }
  // Any dial setting asked for stays on resistance.
  meter->ChangeSetting(MT::Voltage);
  EXPECT_EQ(meter->Measurement(), MT::Resistance);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
