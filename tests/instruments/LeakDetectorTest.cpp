/*
 * Runs a RefrigerantLeakDetector frame by frame and checks that its lights, its looping clip and
 * its report agree on whether the probed point leaks. SetUp builds the tool around one probe. A
 * test then opens the tool, attaches the probe to a point made by Fitting, and runs one frame so
 * that the reading is taken. The colour change travels along the lights over time, so a test calls
 * Sweep before it counts all of them with Red and Black. The counts add the lights on the tool to
 * those on the probe's copy, which makes six the full number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "electrical/links/LinkToProperty.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "instruments/InstrumentsReport.h"
#include "instruments/RefrigerantLeakDetector.h"
#include "platform/assets/AudioLoader.h"
#include "platform/assets/TextureLoader.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

// An ordered comparison with NaN is false, so a test for "below zero" does not hold for it. The
// leak cases use it as a reading that must stay quiet.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Showing compares these with ==, so the detector has to paint exactly these components, alpha
// included, for a light to be counted.
const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// A detector with three indicator lights on the tool and the same three on its probe's
// copy, and points whose pressure link says whether refrigerant escapes there.
class LeakDetectorTest : public InstrumentTest {
 protected:
  static void Lights(engine::SceneObject* parent, const std::string& name) {
    engine::SceneObject* lights = engine::SceneObject::Create(name, parent->transform());
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject* light =
          engine::SceneObject::Create("Light " + std::to_string(i), lights->transform());
      // Each light gets a material from its own Create call. With a shared one, painting the first
      // light would colour the others and the step-by-step sweep could not be seen.
      light->AddComponent<engine::MeshRenderer>()->sharedMaterial(
          engine::Material::Create(engine::Shader::Find("Standard")));
    }
  }

  // The object is switched off before its components are added and switched on only after the
  // lights, audio and probe are assigned. Whatever the components read on becoming active is
  // therefore already in place. The single frame and Load come last, on the finished tool.
  void SetUp() override {
    InstrumentTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Leak detector");
    object->SetActive(false);
    object->AddComponent<engine::BoxCollider>();
    detector = object->AddComponent<RefrigerantLeakDetector>();
    detector->toolName = "Leak detector";
    Lights(object, "Lights");
    detector->lightsTextureParent = object->transform()->Find("Lights")->sceneObject();
    auto* audio = object->AddComponent<WebPlatform::AudioLoader>();
    audio->audioSource = object->AddComponent<engine::AudioSource>();
    // The clips differ by name because Looping reports the name, which is how a test tells the
    // leak sound from the quiet one.
    audio->clips = {engine::AudioClip::Create("Alarm", 1000, 1, 1000),
                    engine::AudioClip::Create("Idle", 1000, 1, 1000)};
    detector->leakAudio = audio;
    probe = AddProbe(detector, "Sniffer", MT::Refrigerant_Pressure);
    // The copy is a scene object of its own, outside the detector's hierarchy, with a second set
    // of three lights. That is why the tests look at two texture lists.
    engine::SceneObject* copy = engine::SceneObject::Create("Sniffer body");
    Lights(copy, "Lights copy");
    probe->copiedObject = copy;
    detector->probes = {probe};
    object->SetActive(true);
    engine::Player::Run(1);
    Load(detector);
  }

  // A point on a node whose pressure is `value`; without a link the point has none.
  MeasurementAction* Fitting(bool linked, float value) {
    const std::shared_ptr<Locale> node = Node("Fitting");
    // The pressure is stored on the node whether or not a link is made. An unlinked point at -5
    // thus proves that a negative value alone is not enough for a leak.
    node->properties.insert_or_assign(Measurable::pressure, PhysicalProperty::New(node, value));
    MeasurementAction* point = Point("Fitting", node, MT::Refrigerant_Pressure);
    if (linked) {
      auto* link = point->sceneObject()->AddComponent<Electrical::LinkToProperty>();
      // The link is wired by hand: relinking is held off, then the property is named, then the
      // node is given.
      link->supressRelinking = true;
      link->propertyName = Measurable::pressure;
      link->SetLocale(node);
    }
    return point;
  }

  // How many lights, on the copy and on the tool, show `color`.
  static int Showing(const std::vector<engine::Ref<WebPlatform::TextureLoader>>& lights,
                     const engine::Color& color) {
    int count = 0;
    for (const auto& light : lights) {
      auto* mesh = light->GetComponent<engine::MeshRenderer>();
      // A light counts only if its loader and its first material both hold the colour. One that is
      // half updated counts neither as red nor as black, so it lowers both totals.
      count += light->color == color && mesh->materials()[0]->GetColor("_Color") == color ? 1 : 0;
    }
    return count;
  }
  int Red() const {
    // Ranges from 0 to 6: three lights on the probe's copy plus three on the tool.
    return Showing(detector->textures(), kRed) + Showing(detector->localTextures(), kRed);
  }
  int Black() const {
    return Showing(detector->textures(), kBlack) + Showing(detector->localTextures(), kBlack);
  }
  // The clip the detector loops.
  std::string Looping() const {
    const engine::AudioSource* source = detector->leakAudio->audioSource.get();
    return source->clip() != nullptr && source->loop() && source->isPlaying()
               ? source->clip()->name()
               : "<none>";
  }
  // Runs until the sweep has had time to walk every light.
  static void Sweep() {
    // The first light turns at once and the third two steps later, so three steps plus 0.05 leaves
    // more than a full step to spare. The end time is taken from the current clock, so each call
    // waits the whole span again.
    const float until = engine::Time::time() + 3 * RefrigerantLeakDetector::kLightStep + 0.05f;
    engine::Player::RunUntil([until] { return engine::Time::time() >= until; }, 200);
  }

  RefrigerantLeakDetector* detector = nullptr;
  Probe* probe = nullptr;
};

TEST_F(LeakDetectorTest, ALeakNeedsALinkedValueBelowZero) {
  struct Case {
    bool linked;
    float value;
    bool leak;
  };
  // Each case settles one condition: a negative value without a link, exactly zero, just below
  // zero, above zero, and NaN. Only -0.01 with a link is a leak, so the limit itself belongs to
  // the quiet side.
  for (const Case& c :
       {Case{false, -5.0f, false}, Case{true, 0.0f, false}, Case{true, -0.01f, true},
        Case{true, 3.0f, false}, Case{true, kNaN, false}}) {
    ToolManager::OpenTool("Leak detector");
    probe->AttachToObject(Fitting(c.linked, c.value)->sceneObject(), false);
    // This frame lets the detector take its reading. The wait for the lights has to start after
    // it.
    engine::Player::Run(1);
    Sweep();
    EXPECT_EQ(detector->leaking(), c.leak) << c.linked << " " << c.value;
    // Red and black are both counted. Together they must reach 6, so a light left in some third
    // state fails one of the two checks.
    EXPECT_EQ(Red(), c.leak ? 6 : 0) << c.linked << " " << c.value;
    EXPECT_EQ(Black(), c.leak ? 0 : 6) << c.linked << " " << c.value;
    EXPECT_EQ(Looping(), c.leak ? "Alarm" : "Idle") << c.linked << " " << c.value;
    // The report names the finding the lights show.
    EXPECT_EQ(InstrumentsReport::Display(detector), c.leak ? "leak" : "no leak")
        << c.linked << " " << c.value;
    // Picking the probe up again drops the link; the lights go dark.
    probe->BeginInteract(hand);
    engine::Player::Run(1);
    Sweep();
    EXPECT_EQ(detector->linkToLeak(), nullptr);
    EXPECT_FALSE(detector->leaking());
    EXPECT_EQ(Black(), 6);
    // The grab is ended before the next case, which attaches this same probe to a new point.
    probe->EndInteract(hand, -1);
    ToolManager::OpenTool("Leak detector");
  }
}

TEST_F(LeakDetectorTest, LightsTurnOneAfterAnotherAndASecondEnableKeepsTheSweepLength) {
  // The tool is enabled repeatedly before anything is timed. If enabling appended to the texture
  // lists, they would hold more than three entries and the sweep timed below would have extra
  // steps.
  for (int enable = 0; enable < 2; ++enable) {
    ToolManager::OpenTool("Leak detector");
    ASSERT_EQ(detector->textures().size(), 3u);
    ASSERT_EQ(detector->localTextures().size(), 3u);
    EXPECT_EQ(Black(), 6);
    ToolManager::OpenTool("Leak detector");
  }
  ToolManager::OpenTool("Leak detector");
  probe->AttachToObject(Fitting(true, -1.0f)->sceneObject(), false);
  engine::Player::Run(1);
  // The first light (on both) turns at once, each next one a step later.
  EXPECT_EQ(Red(), 2);
  // The clock starts when the first pair is already red. Two pairs remain, so the rest of the
  // sweep should last two steps, not three.
  const float start = engine::Time::time();
  engine::Player::RunUntil([this] { return Red() == 6; }, 200);
  const float took = engine::Time::time() - start;
  // Colours change on frame boundaries, so the measured time may miss the exact two steps by a
  // little on either side.
  EXPECT_GE(took, 2 * RefrigerantLeakDetector::kLightStep - 0.02f);
  EXPECT_LE(took, 2 * RefrigerantLeakDetector::kLightStep + 0.05f);
}

TEST_F(LeakDetectorTest, APointWithoutALinkIsReadOnce) {
  ToolManager::OpenTool("Leak detector");
  probe->AttachToObject(Fitting(false, -1.0f)->sceneObject(), false);
  engine::Player::Run(1);
  Sweep();
  // All lights must be black first; otherwise the single red light counted at the end would prove
  // nothing.
  ASSERT_EQ(Black(), 6);
  // No new reading on later frames repaints a light.
  detector->localTextures()[0]->color = kRed;
  // The loader's colour and the material are both changed by hand because Showing asks for both. A
  // new reading would paint the light black again and bring the count back to 0.
  detector->localTextures()[0]->GetComponent<engine::MeshRenderer>()->materials()[0]->SetColor(
      "_Color", kRed);
  Sweep();
  EXPECT_EQ(Red(), 1);
}

TEST_F(LeakDetectorTest, RecallRereadsAndTheDetectorStaysRegisteredWhenDisabled) {
  ToolManager::OpenTool("Leak detector");
  probe->AttachToObject(Fitting(true, -1.0f)->sceneObject(), false);
  engine::Player::Run(1);
  ASSERT_TRUE(detector->leaking());
  EXPECT_EQ(detector->Measurement(), MT::Refrigerant_Pressure);
  // No frame runs between the recall and the next check, so the recall itself has to renew the
  // reading.
  detector->RecallProbes(true);
  EXPECT_FALSE(detector->leaking());
  // With the probe on the tool the report is empty, which differs from "no leak", the answer for a
  // probe on a sound point.
  EXPECT_EQ(InstrumentsReport::Display(detector), "") << "the sensor is back on the tool";
  EXPECT_TRUE(detector->sceneObject()->activeSelf());
  // Looks through the list of every filter for this very object, so the test does not depend on
  // the filter the detector registered under.
  auto registered = [this] {
    for (const auto& [filter, list] : InteractionSystem::InteractionManager::interactables()) {
      if (std::find(list.begin(), list.end(), detector) != list.end()) return true;
    }
    return false;
  };
  // Checked before the component is disabled, so that the final check shows the entry was kept and
  // not added late.
  ASSERT_TRUE(registered());
  detector->enabled(false);
  EXPECT_TRUE(registered());
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
