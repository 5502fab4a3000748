/*
 * Feeds simulated mouse, keyboard and probe input to the step recorder and checks the steps it
 * builds, their JSON form, the snapshot of the scene and the upload to storage. Input is set on
 * the shared state and takes effect when a frame runs, after which the tests read the recorder's
 * step list directly. The fixture needs a current learning resource, whose id names the uploaded
 * file, and the scene marked as started, without which input is ignored. Settings, resource and
 * input are shared state, so they are restored or reset after each test. The last test sends a
 * recording to a local server and reads it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "automation/recorders/Recording.h"
#include "automation/recorders/TestRecorder.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "core/scenario/ScenarioParameter.h"
#include "engine/input/Input.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/text/Text.h"
#include "instruments/Probe.h"
#include "platform/ActivityBridge.h"
#include "platform/LearningResource.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/S3TextureLoader.h"
#include "platform/local/LocalPlatformServer.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Tests {
namespace {

using engine::Input;
using engine::KeyCode;
using TestRunner::KeyboardStep;
using TestRunner::MouseStep;
using TestRunner::Recording;
using TestRunner::RecordingExtensions;
using TestRunner::TestRecorder;
using WebPlatform::PlatformSettings;

class StepRecorderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::Reset();
    // A copy of the whole settings object is kept because the tests overwrite the shared one,
    // including its address and credentials; TearDown assigns it back.
    savedSettings = PlatformSettings::current();
    PlatformSettings::current().storage_access_key_id = "";
    PlatformSettings::current().storage_secret_access_key = "";
    auto resource = std::make_shared<WebPlatform::LearningResource>();
    resource->id = "lr-9";
    ActivityController::currentLearningResource() = resource;
    Json::JsonLoaderObject::sceneHasStarted() = true;
    recorder = TestRecorder::Instance();
    // Starts each test with a recording of its own, since the recorder is reached through a shared
    // instance and the tests count steps from zero.
    recorder->CreateRecording();
  }
  void TearDown() override {
    Json::JsonLoaderObject::sceneHasStarted() = false;
    PlatformSettings::current() = savedSettings;
    ActivityController::Reset();
    Input::Reset();
    EngineTest::TearDown();
  }
  static void Pointer(float x, float y, bool down) {
    // Position and button are both set before the frame, so the recorder sees a press or release
    // together with the place where it happened.
    Input::state().SetMousePosition({x, y, 0});
    Input::state().SetMouseButton(0, down);
    engine::Player::Frame();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }
  std::vector<float> ClickValues() const {
    std::vector<float> values;
    for (const auto& step : recorder->recording->steps) {
      const auto* mouse = dynamic_cast<const MouseStep*>(step.get());
      // A step that is not a mouse step becomes -1, a value no expected list contains, so a stray
      // keyboard step fails the comparison instead of being skipped.
      values.push_back(mouse != nullptr ? mouse->clickValue : -1.0f);
    }
    return values;
  }

  TestRecorder* recorder = nullptr;
  PlatformSettings savedSettings;
};

TEST_F(StepRecorderTest, ALongPressAddsAHeldStepAtTheReleasePosition) {
  struct Case {
    double frameTime;
    int heldFrames;
    std::vector<float> values;
  };
  const Case cases[] = {
      {1.0 / 60.0, 12, {1, 0}},     // 0.2 s
      {1.0 / 60.0, 30, {1, 1, 0}},  // 0.5 s
      {0.35, 1, {1, 0}},            // exactly 0.35 s: not above the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldFrames);
    // The fixed frame time makes the length of a press exact: frames held times frame time,
    // whatever the real speed of the machine.
    engine::Time::UseVirtualClock(c.frameTime);
    recorder->recording->steps.clear();
    Pointer(960, 540, true);
    // The press above already ran one frame, hence the start at 1. The release frame closes the
    // last interval, so 30 held frames at 1/60 s make 0.5 s.
    for (int i = 1; i < c.heldFrames; ++i)
      Pointer(960, 540, true);
    Pointer(480, 270, false);
    EXPECT_EQ(ClickValues(), c.values);
    const auto& steps = recorder->recording->steps;
    const auto* release = dynamic_cast<const MouseStep*>(steps.back().get());
    // Positions are stored as fractions of the screen: 480 of 1920 and 270 of 1080 both give 0.25.
    EXPECT_FLOAT_EQ(release->clickX, 0.25f);
    EXPECT_FLOAT_EQ(release->clickY, 0.25f);
    // Only the 0.5 s case has three steps. The held step carries the release position 0.25, not
    // the 0.5 where the press began, and shares the delay of the release step.
    if (steps.size() == 3) {
      const auto* held = dynamic_cast<const MouseStep*>(steps[1].get());
      EXPECT_FLOAT_EQ(held->clickX, 0.25f);
      EXPECT_FLOAT_EQ(held->delay, release->delay);
    }
  }
}

TEST_F(StepRecorderTest, KeysAreRecordedOnceWhenAllAreReleased) {
  // Two keys together: one step, for the higher code.
  Input::state().PressKey(KeyCode::A);
  Input::state().PressKey(KeyCode::B);
  Frames(3);
  Input::state().ReleaseKey(KeyCode::A);
  Input::state().ReleaseKey(KeyCode::B);
  Frames(2);
  // A key held while a second one comes and goes: recorded once, for the first key.
  Input::state().PressKey(KeyCode::Z);
  Frames(2);
  Input::state().PressKey(KeyCode::A);
  Frames(2);
  Input::state().ReleaseKey(KeyCode::A);
  Frames(2);
  // The one step is the B from before. Z is still down, so letting go of A alone adds nothing yet.
  EXPECT_EQ(recorder->recording->steps.size(), 1u);
  Input::state().ReleaseKey(KeyCode::Z);
  Frames(2);
  // The cast to a reference below throws if a step is of another type, so a wrong kind of step
  // also fails the test.
  std::vector<KeyCode> keys;
  for (const auto& step : recorder->recording->steps)
    keys.push_back(dynamic_cast<const KeyboardStep&>(*step).keyCode);
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::B, KeyCode::Z}));
}

TEST_F(StepRecorderTest, KeyStepsCarryTheFocusedFieldsTextWithoutAccentedLetters) {
  using UI::ResourceUI::InputElementView;
  auto* object = engine::SceneObject::Create("Answer");
  auto* field = object->AddComponent<UI::ResourceUI::InputElementFieldView>();
  field->inputField = object->AddComponent<UI::ResourceUI::TextInputFieldVR>();
  // The bytes c3 a9 are one accented letter in UTF-8, and both have to go: the text becomes "Caf
  // rglage 5V". When editing the literal, note that a hex escape runs on over following hex
  // digits; it ends here only because a space and a g come next.
  field->inputField->text("Caf\xc3\xa9 r\xc3\xa9glage 5V");
  struct Case {
    bool focused;
    std::optional<std::string> text;
  };
  // Without a focused field the step has no text at all, which is different from an empty text.
  for (const Case& c : {Case{true, "Caf rglage 5V"}, Case{false, std::nullopt}}) {
    InputElementView::focusedInput() = c.focused ? field : nullptr;
    recorder->recording->steps.clear();
    Input::state().PressKey(KeyCode::A);
    Frames(1);
    Input::state().ReleaseKey(KeyCode::A);
    Frames(1);
    ASSERT_EQ(recorder->recording->steps.size(), 1u);
    EXPECT_EQ(dynamic_cast<const KeyboardStep&>(*recorder->recording->steps[0]).activeInputText,
              c.text);
  }
  // The focused field is a static pointer, so it is cleared here to keep this test's field from
  // being seen by later ones.
  InputElementView::focusedInput() = nullptr;
}

TEST_F(StepRecorderTest, AProbeSnappingOntoAPointAddsAPressStepEachTime) {
  auto* probe = engine::SceneObject::Create("Red probe")->AddComponent<Instruments::Probe>();
  Pointer(960, 540, true);  // the press hooks the scene's probes
  Pointer(960, 540, true);
  ASSERT_EQ(recorder->probesInScene.size(), 1u);
  probe->onEnterBounds.Invoke();
  probe->onEnterBounds.Invoke();
  Pointer(960, 540, false);
  Pointer(960, 540, true);  // a later press does not hook the probe twice
  probe->onEnterBounds.Invoke();
  EXPECT_EQ(recorder->probesInScene.size(), 1u);
  // In order: press, two snaps, release, second press, one snap. Had the second press hooked the
  // probe again, the last snap would add two steps and the list would have seven values.
  EXPECT_EQ(ClickValues(), (std::vector<float>{1, 1, 1, 0, 1, 1}));
}

TEST_F(StepRecorderTest, NothingIsRecordedBeforeTheSceneHasStarted) {
  // The recording already exists at this point, so this shows that the flag is checked when input
  // arrives and not just when a recording is created.
  Json::JsonLoaderObject::sceneHasStarted() = false;
  Pointer(10, 10, true);
  Pointer(10, 10, false);
  Input::state().PressKey(KeyCode::A);
  Frames(1);
  Input::state().ReleaseKey(KeyCode::A);
  Frames(1);
  EXPECT_TRUE(recorder->recording->steps.empty());
}

TEST_F(StepRecorderTest, RecordingsReadBackWithTheirStepTypes) {
  Recording recording;
  recording.screenResolution = {1082, 722, 1};
  auto mouse = std::make_shared<MouseStep>();
  mouse->clickX = 0.5f;
  mouse->clickValue = 1;
  mouse->toolName = "Multimeter";
  mouse->probesAttached = {"L1"};
  auto key = std::make_shared<KeyboardStep>();
  key->keyCode = KeyCode::B;
  key->activeInputText = "abc";
  recording.Add(mouse);
  recording.Add(key);
  // The steps are held through a common base, so the type name written with each one is what lets
  // the reader rebuild the right class. An unset optional is written as an explicit null and must
  // come back as unset.
  const std::string text = RecordingExtensions::ConvertRecordingToJson(recording);
  EXPECT_NE(text.find(R"("$type":"Quorvanta.TestRunner.MouseStep, Quorvanta")"), std::string::npos);
  EXPECT_NE(text.find(R"("inspectionTargetName":null)"), std::string::npos);

  const auto back = RecordingExtensions::LoadRecordingFromJson(text);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->steps.size(), 2u);
  const auto* mouseBack = dynamic_cast<const MouseStep*>(back->steps[0].get());
  const auto* keyBack = dynamic_cast<const KeyboardStep*>(back->steps[1].get());
  ASSERT_NE(mouseBack, nullptr);
  ASSERT_NE(keyBack, nullptr);
  EXPECT_FLOAT_EQ(mouseBack->clickX, 0.5f);
  EXPECT_EQ(mouseBack->toolName, "Multimeter");
  EXPECT_FALSE(mouseBack->inspectionTargetName.has_value());
  EXPECT_EQ(mouseBack->probesAttached, (std::vector<std::string>{"L1"}));
  EXPECT_EQ(keyBack->keyCode, KeyCode::B);
  EXPECT_EQ(keyBack->activeInputText, "abc");
  EXPECT_EQ(back->screenResolution, engine::Vector3(1082, 722, 1));
}

TEST_F(StepRecorderTest, TextThatIsNoRecordingGivesNull) {
  // The type name at the root must be that of a recording; a foreign name is refused even though
  // the steps array itself is well formed.
  const std::string foreign = R"({"$type":"System.Diagnostics.Process, System","steps":[]})";
  const std::string badStep =
      R"({"$type":"Quorvanta.TestRunner.Recording, Quorvanta","steps":[{"$type":"Evil, X"}]})";
  const std::string wrongType =
      R"({"$type":"Quorvanta.TestRunner.Recording, Quorvanta","steps":[{"$type":"Quorvanta.TestRunner.MouseStep, Quorvanta","clickX":"left"}]})";
  // The value is a valid JSON number but far beyond the range of any integer key code, so it has
  // to be refused before a conversion.
  const std::string keyPastRange =
      R"({"$type":"Quorvanta.TestRunner.Recording, Quorvanta","steps":[{"$type":"Quorvanta.TestRunner.KeyboardStep, Quorvanta","keyCode":1e30}]})";
  // A fraction is refused too, not cut down to key code 2.
  const std::string keyFraction =
      R"({"$type":"Quorvanta.TestRunner.Recording, Quorvanta","steps":[{"$type":"Quorvanta.TestRunner.KeyboardStep, Quorvanta","keyCode":2.5}]})";
  // One bad step rejects the whole recording: the result is null, never a recording with the
  // remaining steps.
  for (const std::string& text : {std::string("not json"), foreign, badStep, wrongType,
                                  std::string(R"({"steps": 3})"), keyPastRange, keyFraction}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RecordingExtensions::LoadRecordingFromJson(text), nullptr);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not read"));
}

TEST_F(StepRecorderTest, WorldSnapshotListsActiveObjectsWithPathsAndLabels) {
  auto* furnace = engine::SceneObject::Create("Furnace");
  auto* panel = engine::SceneObject::Create("Panel", furnace->transform());
  panel->transform()->position({1.23456f, 0, 0});
  panel->AddComponent<::WorldSpaceText>()->text = "Access panel";
  EXPECT_EQ(TestRecorder::GetSceneObjectPath(panel->transform()), "Furnace/Panel");
  const auto world = nlohmann::json::parse(TestRecorder::GetWorldJson());
  // The snapshot also lists other objects, such as the parent, so the entry is looked up by name
  // and no order is assumed.
  const auto found = std::find_if(world.begin(), world.end(),
                                  [](const auto& o) { return o["objectName"] == "Panel"; });
  ASSERT_NE(found, world.end());
  EXPECT_EQ((*found)["objectPath"], "Furnace/Panel");
  // Coordinates are rounded to three decimals in the snapshot, so 1.23456 becomes 1.235.
  EXPECT_FLOAT_EQ((*found)["position"]["x"].get<float>(), 1.235f);
  EXPECT_EQ((*found)["loadedText"], "Access panel");
}

// A texture loader gives its main texture's address; a scenario parameter's target is
// read through the parameter, so the target's record carries its world-space label even
// where a UI text on the object would give another text.
TEST_F(StepRecorderTest, WorldSnapshotGivesTextureAddressesAndParameterTargetLabels) {
  auto* door = engine::SceneObject::Create("Door");
  auto* loader = door->AddComponent<WebPlatform::S3TextureLoader>();
  loader->texture.serializedMaterial.textures.Add("_MainTex", "https://cdn.test/steel.png");
  auto* display = engine::SceneObject::Create("Display");
  display->AddComponent<::WorldSpaceText>()->text = "24 V";
  // This second text competes with the world-space label on the same object; the label has to win
  // because a scenario parameter points at the object.
  display->AddComponent<engine::Text>()->text("placeholder");
  auto* link = engine::SceneObject::Create("Reading link");
  link->AddComponent<ScenarioParameter>()->targetSceneObject =
      engine::Ref<engine::SceneObject>(display);

  const auto world = nlohmann::json::parse(TestRecorder::GetWorldJson());
  // A missing name gives the end iterator, which must not be dereferenced, so each lookup is
  // asserted before its fields are read.
  auto named = [&world](const std::string& name) {
    return std::find_if(world.begin(), world.end(),
                        [&name](const auto& o) { return o["objectName"] == name; });
  };
  ASSERT_NE(named("Door"), world.end());
  EXPECT_EQ((*named("Door"))["materialURL"], "https://cdn.test/steel.png");
  ASSERT_NE(named("Display"), world.end());
  EXPECT_EQ((*named("Display"))["loadedText"], "24 V");
  EXPECT_EQ((*named("Display"))["materialURL"], "");
  ASSERT_NE(named("Reading link"), world.end());
  // The label goes into the record of the target, while the object that holds the parameter gets
  // no text from it.
  EXPECT_EQ((*named("Reading link"))["loadedText"], "");
}

TEST_F(StepRecorderTest, UploadKeyFollowsThePlatformVersion) {
  const int32_t saved = WebPlatform::ActivityBridge::productAppVersion();
  // A version of -1 selects the latest folder and 5 the published one; the file name is the id of
  // the learning resource set by the fixture.
  WebPlatform::ActivityBridge::productAppVersion() = -1;
  EXPECT_EQ(TestRecorder::UploadKey(), "regressiontests/latest/lr-9.json");
  WebPlatform::ActivityBridge::productAppVersion() = 5;
  EXPECT_EQ(TestRecorder::UploadKey(), "regressiontests/published/lr-9.json");
  WebPlatform::ActivityBridge::productAppVersion() = saved;
}

TEST_F(StepRecorderTest, WithoutCredentialsNothingIsSentAndRecordingGoesOn) {
  Pointer(10, 10, true);
  Pointer(10, 10, false);
  Pointer(10, 10, true);
  Pointer(10, 10, false);
  // Two clicks leave four steps, so the missing upload neither drops steps nor stops the recorder,
  // and the warning appears once rather than for each attempt.
  EXPECT_EQ(recorder->recording->steps.size(), 4u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No storage credentials"), 1u);
}

TEST_F(StepRecorderTest, UploadsReachTheLocalStorageOverLoopback) {
  // Skipping returns from the test at once, before any shared setting or the transport has been
  // changed.
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir store;
  WebPlatform::Local::LocalPlatformServer server(store.path());
  std::string error;
  // Port 0 lets the system pick a free port, so parallel runs do not collide; the real number is
  // read from the server afterwards.
  ASSERT_TRUE(server.Start(0, &error)) << error;
  engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
  // This replaces the whole settings object, so the credentials have to be set after it or they
  // would be overwritten.
  PlatformSettings::current() = PlatformSettings::Local(server.port());
  PlatformSettings::current().storage_access_key_id = "AKLOCAL";
  PlatformSettings::current().storage_secret_access_key = "local-secret";
  const int32_t saved = WebPlatform::ActivityBridge::productAppVersion();
  // Version 5 makes the upload key start with the published folder, which the path awaited below
  // relies on.
  WebPlatform::ActivityBridge::productAppVersion() = 5;

  Pointer(10, 10, true);
  Pointer(10, 10, false);
  // The server keeps an upload under its storage folder with the parts of the key as subfolders.
  const std::filesystem::path kept =
      store.path() / "storage" / "regressiontests" / "published" / "lr-9.json";
  // The upload runs in the background, so each round gives the client up to 10 ms for network work
  // and then runs a frame. The loop ends when the file appears, or after 300 rounds, about three
  // seconds of waiting.
  for (int i = 0; i < 300 && !std::filesystem::exists(kept); ++i) {
    engine::HttpClient::Main().Wait(std::chrono::milliseconds(10));
    engine::Player::Frame();
  }
  // Restored before the assertion, which would leave the test early and let the changed version
  // reach later tests.
  WebPlatform::ActivityBridge::productAppVersion() = saved;
  ASSERT_TRUE(std::filesystem::exists(kept));
  std::ifstream in(kept, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto uploaded = RecordingExtensions::LoadRecordingFromJson(text.str());
  ASSERT_NE(uploaded, nullptr);
  // The press and the release are both in the stored file, so the upload holds the complete click.
  EXPECT_EQ(uploaded->steps.size(), 2u);
  // A fresh transport closes the kept-alive connection, so the server stops at once.
  engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
  server.Stop();
}

}  // namespace
}  // namespace Quorvanta::Tests
