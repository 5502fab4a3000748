// Probe icons on a diagram following the probe events of the locale they are bound to.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagrams/overlays/LocaleIconOverlayAuthoring.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "electrical/SystemController.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Resources.h"
#include "engine/ui/text/Text.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/resource_ui/elements/image/ImageTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProbeIconOverlayElementData;
using UI::ResourceUI::ProbeIconOverlayElementView;

// Two locales: the source at index 0 and the motor at index 1. The two connections close the loop
// between them, and the ground terminal is the pair [0,1] that the second connection also ends on.
// The index 1 used for binding in the tests below depends on this order.
constexpr const char* kModel = R"({"locales":[
  {"type":"Source","name":"V","propertyValues":[{"name":"pd","value":24,"type":0}]},
  {"type":"ElectricalComponent","name":"Motor"}],
  "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}],
  "groundTerminal":[0,1]})";

class ProbeIconOverlayTest : public ImageTest {
 protected:
  // The tool is registered here because Icon initialises its record at once and the tests expect
  // the tool name to resolve straight away. ASSERT_NO_FATAL_FAILURE is needed around the builder,
  // since a fatal assertion inside a helper returns only from that helper and would otherwise let
  // SetUp go on with a half-built model.
  void SetUp() override {
    ImageTest::SetUp();
    model = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
    ASSERT_NO_FATAL_FAILURE(Electrical::testing::BuildFromDefinition(model, kModel));
    ASSERT_GE(model->locales.size(), 2u);
    auto* meter = engine::SceneObject::Create("Meter")->AddComponent<Instruments::ProbeTool>();
    meter->toolName = "Multimeter";
    Instruments::ToolManager::RegisterTool(meter);
    image = Add<ImageElementData>("Diagram");
    // The image has to be drawn before any icon, as the icons draw inside its view and the
    // authoring test reads imageView() directly.
    DrawnImage(image);
  }
  // A probe icon of the multimeter bound to the motor, initialised as after loading.
  std::shared_ptr<ProbeIconOverlayElementData> Icon(int32_t probe) {
    auto record = AddTo<ProbeIconOverlayElementData>(image, "");
    record->SetPropertyData(
        std::make_shared<UI::ResourceUI::StringPropertyData>("tool", "Multimeter"));
    record->SetPropertyData(std::make_shared<UI::ResourceUI::IntPropertyData>("probe", probe));
    record->SetPropertyData(std::make_shared<UI::ResourceUI::IntArrayPropertyData>(
        "locale", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1})));
    // Initialize comes last, so that tool, probe and locale are all in place when the record
    // resolves them and starts to listen.
    record->Initialize();
    return record;
  }
  // Indexes without a check; SetUp has already asserted that there are at least two locales.
  Electrical::Locale& Motor() const { return *model->locales[1]; }
  // A record that was never drawn counts as not shown. This differs from isDrawn(), because after
  // a detach the view can remain while its icon is hidden.
  static bool Shown(const ProbeIconOverlayElementData& record) {
    return record.view() != nullptr && record.view()->iconShown();
  }

  Electrical::SystemController* model = nullptr;
  std::shared_ptr<ImageElementData> image;
};

// Both icons are bound to the same locale and differ only in the probe index, so each raised event
// reaches both records and each must compare the index with its own.
TEST_F(ProbeIconOverlayTest, AttachShowsTheIconOfThatProbeOnlyAndDetachHidesIt) {
  auto black = Icon(0);
  auto red = Icon(1);
  ASSERT_TRUE(black->probeTool);
  EXPECT_FALSE(black->isDrawn());  // no view during play before the first attach

  Motor().onProbeAttach.Raise(1);
  EXPECT_FALSE(black->isAttached);
  EXPECT_FALSE(black->isDrawn());
  EXPECT_TRUE(red->isAttached);
  // A fatal check, because the lines below dereference the view.
  ASSERT_TRUE(red->isDrawn());
  EXPECT_TRUE(Shown(*red));
  ASSERT_TRUE(red->view()->icon);
  EXPECT_EQ(red->view()->icon->text(), "<sprite=\"Probes\" name=\"RedProbe\">");

  // Probe 0 comes and goes while probe 1 stays attached. An icon that reacted to detach events
  // without comparing the index would hide the red one here.
  Motor().onProbeAttach.Raise(0);
  Motor().onProbeDetach.Raise(0);
  EXPECT_FALSE(black->isAttached);
  EXPECT_FALSE(Shown(*black));
  EXPECT_TRUE(red->isAttached);
  EXPECT_TRUE(Shown(*red));

  Motor().onProbeDetach.Raise(1);
  EXPECT_FALSE(red->isAttached);
  EXPECT_FALSE(Shown(*red));
}

// Here no event is raised by hand. Moving a probe through currentMP must make the locale of the
// linked point report the attach or detach, with the probe's place in the meter's list as the
// index.
TEST_F(ProbeIconOverlayTest, FollowsAProbeThatSettlesOnAPointOfTheBoundLocale) {
  auto* meter = dynamic_cast<Instruments::ProbeTool*>(Instruments::ToolManager::tools()[0].get());
  ASSERT_NE(meter, nullptr);
  auto* black = engine::SceneObject::Create("Black")->AddComponent<Instruments::Probe>();
  auto* red = engine::SceneObject::Create("Red")->AddComponent<Instruments::Probe>();
  // The order of this list gives the indices: black is 0 and red is 1, which is why the icon made
  // with Icon(1) follows red.
  for (auto* probe : {black, red}) {
    probe->tool = meter;
    meter->probes.emplace_back(probe);
  }
  auto* point = engine::SceneObject::Create("Motor point");
  auto* link = point->AddComponent<Electrical::LinkToLocale>();
  link->supressRelinking = true;
  link->SetLocale(model->locales[1]);
  auto icon = Icon(1);

  red->currentMP(Instruments::Probe::MeasurementPoint{point, nullptr, link});
  EXPECT_TRUE(icon->isAttached);
  EXPECT_TRUE(Shown(*icon));
  // Black settles on the very point where red already rests and then leaves it. The red icon must
  // survive this, as only black's index is detached.
  black->currentMP(Instruments::Probe::MeasurementPoint{point, nullptr, link});
  black->currentMP(std::nullopt);
  EXPECT_TRUE(Shown(*icon));
  red->currentMP(std::nullopt);
  EXPECT_FALSE(icon->isAttached);
  EXPECT_FALSE(Shown(*icon));
}

TEST_F(ProbeIconOverlayTest, EverySwitchOfTheAdminEditModeShowsOrHidesTheIcon) {
  auto record = Icon(0);
  Motor().onProbeAttach.Raise(0);
  ASSERT_TRUE(Shown(*record));
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_FALSE(Shown(*record));  // also while its probe is still attached

  // This icon never sees an attach, so the mode event is the only thing that can draw it.
  auto later = Icon(1);
  AdminController::Instance()->SetAdminMode(true);
  ASSERT_TRUE(later->isDrawn());  // drawn by the switch, without an attach
  EXPECT_TRUE(Shown(*later));
  EXPECT_TRUE(Shown(*record));
}

// Starts from an icon that resolved its tool and then renames the tool to one that is not
// registered. Setting the same locale again offers a second chance to subscribe, and the attach of
// its own probe must still pass it by.
TEST_F(ProbeIconOverlayTest, AToolThatIsNotThereLeavesTheIconWithoutListeners) {
  auto record = Icon(0);
  record->tool("Clamp");
  record->locale({1});
  Motor().onProbeAttach.Raise(0);
  EXPECT_FALSE(record->isAttached);
  EXPECT_FALSE(record->isDrawn());

  // This record never had a tool that resolves. The switch to edit mode, which draws a bound icon
  // without an attach, must leave it undrawn.
  auto unresolved = AddTo<ProbeIconOverlayElementData>(image, "");
  unresolved->SetPropertyData(
      std::make_shared<UI::ResourceUI::StringPropertyData>("tool", "Clamp"));
  unresolved->Initialize();
  AdminController::Instance()->SetAdminMode(true);
  EXPECT_FALSE(unresolved->isDrawn());
}

TEST_F(ProbeIconOverlayTest, ADeletedIconIsNotCalled) {
  auto& modeEvent = AdminController::Instance()->onAdminEditMode;
  // The admin controller is reached through Instance() and may have other listeners, so the count
  // is compared with its value before the icon existed rather than with zero.
  const size_t before = modeEvent.listenerCount();
  auto record = Icon(0);
  EXPECT_EQ(modeEvent.listenerCount(), before + 1);
  std::weak_ptr<ProbeIconOverlayElementData> gone = record;
  UI::ResourceUI::ResourceElementBaseExtensions::Delete(record);
  // Drops the test's own reference. The weak pointer can expire only if neither the image nor a
  // listener still holds the record.
  record.reset();
  ASSERT_TRUE(gone.expired());
  EXPECT_TRUE(Motor().onProbeAttach.empty());
  EXPECT_TRUE(Motor().onProbeDetach.empty());
  EXPECT_EQ(modeEvent.listenerCount(), before);
  // Raises all three events once more. A listener left behind would now run on a destroyed record.
  Motor().onProbeAttach.Raise(0);
  Motor().onProbeDetach.Raise(0);
  AdminController::Instance()->SetAdminMode(true);
}

TEST_F(ProbeIconOverlayTest, TheAuthoringCallbackAddsListeningRecords) {
  auto add = ProbeIconOverlayElementData::AddChildElementTo(
      image->imageView(), image->imageView()->contentParent.get());
  add("ProbeIconOverlayElementData",
      {std::make_shared<UI::ResourceUI::StringPropertyData>("tool", "Multimeter"),
       std::make_shared<UI::ResourceUI::IntPropertyData>("probe", 1),
       std::make_shared<UI::ResourceUI::IntArrayPropertyData>(
           "locale", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1}))});
  // An element name other than the overlay's own must not add a second icon; the count of one
  // below checks this.
  add("SomethingElse", {});
  std::vector<std::shared_ptr<ProbeIconOverlayElementData>> added;
  for (const auto& child : image->children())
    if (auto icon = std::dynamic_pointer_cast<ProbeIconOverlayElementData>(child))
      added.push_back(icon);
  ASSERT_EQ(added.size(), 1u);
  // The test does not call Initialize itself, so a reaction to this event shows that the callback
  // left the record listening.
  Motor().onProbeAttach.Raise(1);
  EXPECT_TRUE(added[0]->isAttached);
  EXPECT_TRUE(Shown(*added[0]));
}

// With probeIcon at -1 the tool and probe decide; otherwise the index does. Multimeter with probe
// 0 gives BlackProbe, but with index 3 it gives ReceptacleTester. Index 5 gives an empty name
// instead of falling back to the tool.
TEST(ProbeIconOverlayPicture, FollowsTheIndexElseTheToolAndProbe) {
  struct Case {
    const char* tool;
    int32_t probe;
    int32_t probeIcon;
    const char* name;
  };
  for (const Case& c :
       {Case{"Multimeter", 0, -1, "BlackProbe"}, Case{"Fluke 87 Multimeter", 2, -1, "Multimeter"},
        Case{"Multimeter", 3, -1, ""}, Case{"Multimeter", 0, 3, "ReceptacleTester"},
        Case{"Voltage Tester", 1, -1, "PenVoltageTester"},
        Case{"Receptacle Tester", 0, -1, "ReceptacleTester"}, Case{"", 0, -1, ""},
        Case{"Multimeter", 0, 5, ""}}) {
    SCOPED_TRACE(std::string(c.tool) + " " + std::to_string(c.probe) + " " +
                 std::to_string(c.probeIcon));
    EXPECT_EQ(ProbeIconOverlayElementView::PictureName(c.tool, c.probe, c.probeIcon), c.name);
  }
}

// The shipped atlas "Probes" holds one picture per name, inside its sheet and not blank.
TEST(ProbeIconOverlayPicture, EveryPictureNameHasASpriteInTheProbesAtlas) {
  std::string error;
  const auto text = engine::Resources::LoadText("Sprites/Probes.json", &error);
  ASSERT_TRUE(text) << error;
  const auto atlas = nlohmann::json::parse(*text);
  EXPECT_EQ(atlas.at("name"), "Probes");
  const auto bytes = engine::Resources::LoadBytes(atlas.at("texture").get<std::string>(), &error);
  ASSERT_TRUE(bytes) << error;
  const auto sheet = engine::ImageCodec::DecodePng(*bytes, &error);
  ASSERT_TRUE(sheet) << error;
  const auto& sprites = atlas.at("sprites");
  // Fatal, because the loop uses the same index for both lists.
  ASSERT_EQ(sprites.size(), ProbeIconOverlayElementView::probeIconStrings.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto& sprite = sprites[i];
    SCOPED_TRACE(sprite.dump());
    EXPECT_EQ(sprite.at("name"), ProbeIconOverlayElementView::probeIconStrings[i]);
    const int x = sprite.at("x"), y = sprite.at("y");
    const int w = sprite.at("width"), h = sprite.at("height");
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // The bounds are asserted before the pixel loop, which would otherwise read past the right or
    // bottom edge of the sheet.
    ASSERT_LE(x + w, sheet->width);
    ASSERT_LE(y + h, sheet->height);
    int opaque = 0;
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col)
        opaque += sheet->pixels[static_cast<size_t>((row * sheet->width + col) * 4 + 3)] > 0;
    EXPECT_GT(opaque, 0);
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
