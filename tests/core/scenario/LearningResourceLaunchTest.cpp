// The launch of a learning resource: its launch content, the loading dialog of its level
// mode, the scene start, its scenario parameters and leaving it; and its attempts as the
// host page receives them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/launcher/TabletMenuWebView.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Guid.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "engine/serial/FieldJson.h"
#include "platform/ActivityBridge.h"
#include "platform/HostPageScript.h"
#include "platform/LearningResource.h"
#include "platform/LearningResourceExtensions.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/SimpleAES.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using namespace WebPlatform;

// Launches one resource against scripted answers and looks at the requests, dialogs and alerts
// that follow. SetUp gives it ids but no meta_data: a test fills that in to go straight to the
// scene fetch, or leaves it empty to make the launch fetch it.
class LaunchTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    PlatformSettings::current() = PlatformSettings::Local();
    // The challenge and assessment pictures expected below are addressed under this root.
    PlatformSettings::current().content_delivery_root = "https://cdn.test";
    engine::SceneObject::Create("DialogManager")->AddComponent<UI::DialogManager>();
    // Becomes part of the request paths, as in "/app/app-1/scene/scene-1".
    ActivityController::currentAppId("app-1");
    resource = std::make_shared<LearningResource>();
    resource->id = "lr-1";
    resource->scene_id = "scene-1";
    resource->name = "Light the furnace";
    resource->description = "Start a gas furnace safely.";
    resource->level_mode = "training";
  }
  void TearDown() override {
    // NextRead leaves the global GUID generator seeded, so it has to be released after each test.
    engine::Guid::SeedNewGuid(std::nullopt);
    PlatformFixture::TearDown();
    // Discards the settings that SetUp or a test changed in the shared current() object.
    PlatformSettings::Reload();
  }
  // The URL the next cache-busted read of `path` goes to (GUIDs made repeatable).
  static std::string NextRead(const std::string& path) {
    // Seeds, draws the GUID the code will draw next, and rewinds. It holds for one read: call it
    // right before the action, because any GUID drawn in between shifts the sequence. A path with
    // a query gets "&random=", such as "/learning_resource/lr-1?version=5&random=...", and one
    // without gets "?random=".
    engine::Guid::SeedNewGuid(11);
    const std::string guid = engine::Guid::NewGuid().ToString();
    engine::Guid::SeedNewGuid(11);
    return std::string(kRoot) + path + (path.find('?') == std::string::npos ? "?" : "&") +
           "random=" + guid;
  }
  // Searches every request recorded by script so far, so a false result speaks for the whole test
  // and not just for the last launch.
  bool Requested(const std::string& part) const {
    for (const engine::HttpRequest& request : script->requests()) {
      if (request.url.find(part) != std::string::npos) return true;
    }
    return false;
  }
  static std::vector<UI::DialogAlert*> Alerts() {
    std::vector<UI::DialogAlert*> shown;
    for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>())
      if (alert->isShown()) shown.push_back(alert);
    return shown;
  }
  // Frames until the request of that URL part has been answered (or a limit).
  void RunFrames(int count) {
    // Runs exactly count frames, whether or not a request was answered in the meantime.
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }

  std::shared_ptr<LearningResource> resource;
};

TEST_F(LaunchTest, PresentLaunchContentIsUsedWithoutAMetadataRequest) {
  // An empty JSON object is still non-empty text, and that is enough to count as present.
  resource->meta_data = "{}";
  resource->Launch();
  EXPECT_EQ(ActivityController::currentLearningResource(), resource);
  EXPECT_FALSE(Requested("/learning_resource/"));
  // No frame has run yet: the scene request goes out within Launch itself.
  EXPECT_TRUE(Requested("/app/app-1/scene/scene-1"));
}

TEST_F(LaunchTest, FetchedLaunchContentIsDecryptedOrKeptWhenItIsPlainJson) {
  const std::string plain = "{\"launch_parameter\":\"p\"}";
  // The same content once sealed with a SimpleAES made from the resource id and once as it is.
  // Both must end up as the same meta_data.
  const std::vector<std::string> replies = {SimpleAES("lr-1").EncryptToString(plain).value(),
                                            plain};
  for (const std::string& metaData : replies) {
    // The previous pass left content here, and with content present no fetch would happen.
    resource->meta_data.clear();
    nlohmann::json reply = {{"id", "lr-1"}, {"scene_id", "scene-1"}, {"meta_data", metaData}};
    script->Queue(HttpMethod::Get, NextRead("/learning_resource/lr-1?version=5"),
                  ScriptedResponse::Text(200, reply.dump()));
    resource->Launch();
    RunFrames(3);
    EXPECT_EQ(resource->meta_data, plain);
    ASSERT_TRUE(resource->content());
    EXPECT_EQ(resource->content()->launch_parameter, "p");
  }
  // The second, unencrypted read is a fallback for empty content, so neither of these replies may
  // trigger it.
  EXPECT_FALSE(Requested("failsafe"));
}

TEST_F(LaunchTest, EmptyFetchedLaunchContentIsFetchedAgainUnencrypted) {
  // Version -1 leaves the version out of the URL. The failsafe parameter then comes first and
  // takes "?" instead of "&", which is why both forms are checked.
  for (const int32_t version : {5, -1}) {
    ActivityBridge::productAppVersion() = version;
    resource->meta_data.clear();
    const std::string path =
        version == -1 ? "/learning_resource/lr-1" : "/learning_resource/lr-1?version=5";
    // Answers the first read with empty content. The failsafe read has no scripted answer, so it
    // yields nothing either.
    script->Queue(HttpMethod::Get, NextRead(path),
                  ScriptedResponse::Text(200, R"({"id":"lr-1","meta_data":""})"));
    resource->Launch();
    RunFrames(6);
    EXPECT_TRUE(Requested(version == -1 ? "/learning_resource/lr-1?failsafe=1&random="
                                        : "/learning_resource/lr-1?version=5&failsafe=1&random="))
        << version;
  }
  // Both reads failed to give content: the launch stops with an alert, no scene fetch.
  EXPECT_FALSE(Requested("/scene/"));
  // Stops the test here if there is no alert, since back() needs a non-empty list.
  ASSERT_FALSE(Alerts().empty());
  EXPECT_NE(Alerts().back()->bodyText.find("launch data is missing"), std::string::npos);
}

TEST_F(LaunchTest, TheLoadingDialogFollowsTheLevelMode) {
  struct Case {
    const char* mode;
    const char* description;
    std::string scenario;
    std::string levelMode;
    std::string shownDescription;
    std::string picture;  // a requested URL, "" for none
  };
  // Training shows the resource's own name and screenshot, while the other modes show the default
  // scenario text. Challenge and assessment use fixed pictures, and "none" requests no picture.
  // The empty description in the assessment row brings out the fallback sentence.
  const std::vector<Case> cases = {
      {"training", "Start it.", "Light the furnace", "Training 3D Simulation", "Start it.",
       "https://cdn.test/images/shot.png"},
      {"challenge", "Start it.", UI::DialogLoading::kDefaultScenario, "Challenge 3D Simulation",
       "Start it.", "https://cdn.test/images/Thumb_ChallengeMode.jpg"},
      {"assessment", "", UI::DialogLoading::kDefaultScenario, "Assessment 3D Simulation",
       "Diagnose and fix the fault without direct instruction.",
       "https://cdn.test/images/Thumb_AssessmentMode.jpg"},
      {"none", "Start it.", UI::DialogLoading::kDefaultScenario, "", "Start it.", ""},
  };
  for (const Case& c : cases) {
    resource->level_mode = c.mode;
    resource->description = c.description;
    resource->screenshot = "https://cdn.test/images/shot.png";
    resource->meta_data = "{}";
    // All cases share one request log, so the pictures of this launch are those recorded from this
    // index on.
    const std::size_t before = script->requests().size();
    resource->Launch();
    UI::DialogLoading* dialog = UI::DialogLoading::current();
    ASSERT_NE(dialog, nullptr) << c.mode;
    EXPECT_EQ(dialog->scenarioText(), c.scenario) << c.mode;
    EXPECT_EQ(dialog->levelModeText(), c.levelMode) << c.mode;
    EXPECT_EQ(dialog->descriptionText(), c.shownDescription) << c.mode;
    std::vector<std::string> pictures;
    for (std::size_t i = before; i < script->requests().size(); ++i) {
      // rfind with position 0 can match at the start only, which makes this a prefix test.
      if (script->requests()[i].url.rfind("https://cdn.test/images/", 0) == 0)
        pictures.push_back(script->requests()[i].url);
    }
    EXPECT_EQ(pictures,
              c.picture.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.picture})
        << c.mode;
    // The next case launches its own dialog, so this one must not stay open.
    dialog->Hide();
  }
}

TEST_F(LaunchTest, TheSceneIsStartedAndTheEndOfItsLoadEndsTheDialogOnce) {
  struct Case {
    const char* mode;
    const char* description;
    bool startButton;
  };
  // The start button needs both the training mode and a description; the second and third rows
  // each take one of them away.
  const std::vector<Case> cases = {
      {"training", "Start it.", true}, {"training", "", false}, {"challenge", "Start it.", false}};
  for (const Case& c : cases) {
    resource->level_mode = c.mode;
    resource->description = c.description;
    resource->meta_data = "{}";
    // The resource is shared by the cases, and the previous one left this flag true.
    resource->loaded = false;
    int loadedCalls = 0;
    resource->onLoaded = [&loadedCalls] { ++loadedCalls; };
    script->Queue(HttpMethod::Get, NextRead("/app/app-1/scene/scene-1?version=5"),
                  ScriptedResponse::Text(
                      200, R"({"id":"scene-1","scene_json":"https://cdn.test/scene.json"})"));
    resource->Launch();
    UI::DialogLoading* dialog = UI::DialogLoading::current();
    RunFrames(2);
    // The holder's name is "SceneLoader: " followed by the scene id, and finding it shows that the
    // scene record was read and its load started.
    engine::SceneObject* holder = engine::SceneObject::Find("SceneLoader: scene-1");
    ASSERT_NE(holder, nullptr) << c.mode;
    auto* loader = holder->GetComponent<Json::JsonLoaderObject>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(resource->content());

    // The test reports progress itself through the loader's delegate, because nothing is scripted
    // for scene.json and the real download brings no progress to 1.
    loader->onProgress(0.5f, false);
    EXPECT_FLOAT_EQ(dialog->progress(), 0.5f);
    EXPECT_FALSE(resource->loaded);
    loader->onProgress(1.0f, false);
    EXPECT_TRUE(resource->loaded) << "progress 1 ends the load even without done";
    // With a start button the dialog stays open and waits for the user; without one the end of the
    // load closes it.
    EXPECT_EQ(dialog->startSimShown(), c.startButton) << c.mode << " '" << c.description << "'";
    EXPECT_EQ(dialog->isShown(), c.startButton);
    if (c.startButton) {
      EXPECT_FLOAT_EQ(dialog->progress(), 1.0f);
      EXPECT_EQ(dialog->progressBarColor(), "Highlight 2");
    }
    // A second report of the end, this time with done set. The count must remain 1, so the end is
    // handled once.
    loader->onProgress(1.0f, true);
    EXPECT_EQ(loadedCalls, 1);

    // The callback refers to the local loadedCalls, which goes out of scope at the end of this
    // pass.
    resource->onLoaded = nullptr;
    dialog->Hide();
    // The next case looks up a holder of the same name and must not find this one.
    engine::Object::DestroyImmediate(holder);
  }
}

TEST_F(LaunchTest, SceneFetchErrorsAndSceneRecordsWithoutAFileAreFatalWithoutRetry) {
  resource->meta_data = "{}";
  resource->Launch();  // the scene read has no answer: it fails after its retry
  RunFrames(4);
  // One alert titled "Return Home", and not the "Download Error" one that offers a retry.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0]->titleText, "Return Home");

  Scene empty;
  empty.id = "bare";
  std::vector<std::string> errors;
  // The record has no scene_json, so the error callback is called before loadScene returns and no
  // loader object is created.
  empty.loadScene(true, {}, [&errors](std::string error) { errors.push_back(error); });
  EXPECT_EQ(errors, std::vector<std::string>{"Could not find scene file."});
  EXPECT_EQ(engine::SceneObject::Find("SceneLoader: bare"), nullptr);
}

TEST_F(LaunchTest, ScenarioParametersAreReadOnceAndTheFirstMatchWins) {
  auto document = std::make_shared<ResourceData>();
  document->id = "rd-params";
  document->app_id = "app-1";
  document->resource_type = "ScenarioParameters";
  resource->resource_data = {document};
  // Two entries share the id "fault"; the lookup must return "open" from the first and ignore
  // "short".
  const std::string text =
      R"([{"id":"fault","value":"open","dataType":"string"},{"id":"fault","value":"short"}])";
  script->Queue(HttpMethod::Get, NextRead("/app/app-1/resource_data/rd-params?version=5"),
                ScriptedResponse::Text(200, nlohmann::json({{"json_text", text}}).dump()));
  std::vector<std::string> values;
  const auto collect = [&values](std::string value) { values.push_back(value); };
  LearningResourceExtensions::GetScenarioParameterValue(resource, "fault", collect);
  RunFrames(3);
  // The parameters are already parsed, so the callback comes within the call and no frame is
  // needed. An unknown id gives an empty string, not a missing callback.
  LearningResourceExtensions::GetScenarioParameterValue(resource, "none", collect);
  EXPECT_EQ(values, (std::vector<std::string>{"open", ""}));
  EXPECT_EQ(script->requests().size(), 1u);

  // With no parameter document there is nothing to fetch. The resource still gets a parameters
  // object, an empty one, so callers find a non-null pointer and the request count stays at 1.
  auto bare = std::make_shared<LearningResource>();
  LearningResourceExtensions::GetScenarioParameterValue(bare, "fault", collect);
  ASSERT_TRUE(bare->scenarioParameters);
  EXPECT_TRUE(bare->scenarioParameters->scenarioParameters.empty());
  EXPECT_EQ(values.back(), "");
  EXPECT_EQ(script->requests().size(), 1u);
}

TEST_F(LaunchTest, UnlaunchMakesEveryDocumentFetchAgain) {
  auto document = std::make_shared<ResourceData>();
  document->json_text = "[]";
  document->jsonDataReceived = true;
  // The null entry checks that Unlaunch steps over missing documents.
  resource->resource_data = {document, nullptr};
  resource->Unlaunch();
  EXPECT_FALSE(document->jsonDataReceived);
  EXPECT_EQ(document->json_text, "");
}

// A learning resource launched from a web-view home whose scripts are recorded.
class UpdateAttemptTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot = engine::Resources::root();
    // Points resource lookups at the temporary folder, where Home writes its settings file. The
    // old root is saved first because the setting is global.
    engine::Resources::root(folder.path());
    PlatformSettings::current() = PlatformSettings::Local();
    resource = std::make_shared<LearningResource>();
    resource->id = "0123456789abcdefghijklmnopqrstuvwxyz";
    resource->learning_resource_version_id = "lrv-7";
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Resources::root(savedRoot);
    PlatformSettings::Reload();
  }
  // The home, with the settings text resource when given.
  engine::HeadlessWebView& Home(const std::string& settings = {}) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the home component is created.
    if (!settings.empty()) std::ofstream(folder.path() / "TabletAppDetails.json") << settings;
    engine::SceneObject* object = engine::SceneObject::Create("Home");
    auto* home = object->AddComponent<Navigation::TabletMenuWebView>();
    auto view = std::make_unique<engine::HeadlessWebView>();
    // Taken before the pointer is moved. Moving a unique_ptr leaves the object where it is, so the
    // reference stays valid for as long as the view lives.
    engine::HeadlessWebView& recorded = *view;
    home->SetWebView(std::move(view));
    return recorded;
  }
  // The body of the string literal of an ordinary attempt call, unescaped.
  static std::string LiteralOf(const std::string& script) {
    // The attempt travels as a JavaScript string literal between this head and the three
    // characters that close the call; the body is what remains after cutting both.
    const std::string head = "UpdateAttempt(-1,-1,\"";
    EXPECT_EQ(script.rfind(head, 0), 0u) << script;
    EXPECT_EQ(script.substr(script.size() - 3), "\");");
    const std::string body = script.substr(head.size(), script.size() - head.size() - 3);
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
      EXPECT_NE(body[i], '"') << "unescaped quote in " << script;
      if (body[i] == '\\' && i + 1 < body.size()) {
        const char next = body[++i];
        if (next == 'u') {
          const std::string code = body.substr(i + 1, 4);
          i += 4;
          // Knows the two codes the tests expect. Any other becomes '?', so an unforeseen escape
          // shows up as a mismatch.
          if (code == "003C")
            out += '<';
          else if (code == "2028")
            out += "\xE2\x80\xA8";
          else
            out += '?';
        } else {
          // "\n" becomes a line break; an escaped quote or backslash stands for itself.
          out += next == 'n' ? '\n' : next;
        }
      } else {
        out += body[i];
      }
    }
    return out;
  }

  qv::test::TempDir folder{"qv-attempt"};
  std::filesystem::path savedRoot;
  std::shared_ptr<LearningResource> resource;
};

TEST_F(UpdateAttemptTest, OrdinaryLaunchSendsTheEncryptedCultureInvariantAttempt) {
  engine::HeadlessWebView& view = Home();
  resource->UpdateAttempt(0.5f, 2.0f / 3.0f, "[\"a\"]");
  ASSERT_EQ(view.scripts().size(), 1u);
  const std::string sealed = LiteralOf(view.scripts()[0]);
  // A failed decryption yields "?", so the searches below fail and print it instead of reading an
  // empty optional.
  const std::string json = SimpleAES(resource->id).DecryptString(sealed).value_or("?");
  EXPECT_NE(json.find("\"learning_resource_version_id\":\"lrv-7\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"percent_complete\":0.5,"), std::string::npos) << json;
  // Two thirds as a float, written with a point whatever the locale. The comma in the search text
  // makes sure the number ends there.
  EXPECT_NE(json.find("\"score\":0.6666667,"), std::string::npos) << json;
  ASSERT_TRUE(resource->attempt);
  EXPECT_EQ(resource->attempt->answers, "[\"a\"]");
}

TEST_F(UpdateAttemptTest, WithoutArgumentsResendsTheStoredAttemptOrOneAndOne) {
  engine::HeadlessWebView& view = Home();
  // In this mode the literal holds plain JSON, so the fields can be searched without decrypting.
  ActivityController::scormMode() = true;
  // Nothing is stored yet, so this sends percent 1, score 1 and empty answers. The second call
  // stores its values, and the third must repeat them exactly.
  resource->UpdateAttempt();
  resource->UpdateAttempt(0.25f, 0.75f, "x");
  resource->UpdateAttempt();
  ASSERT_EQ(view.scripts().size(), 3u);
  const std::string first = LiteralOf(view.scripts()[0]);
  EXPECT_NE(first.find("\"percent_complete\":1,"), std::string::npos) << first;
  EXPECT_NE(first.find("\"score\":1,"), std::string::npos);
  EXPECT_NE(first.find("\"answers\":\"\""), std::string::npos);
  EXPECT_EQ(LiteralOf(view.scripts()[2]), LiteralOf(view.scripts()[1]));
}

TEST_F(UpdateAttemptTest, ScormModeSendsTheJsonAsAWellFormedStringWhateverTheAnswers) {
  engine::HeadlessWebView& view = Home();
  ActivityController::scormMode() = true;
  // Each part could break a script: a quote, a backslash, a closing script tag, a line break and
  // the line separator U+2028.
  const std::string answers = "say \"hi\" \\ </script>\nnext\xE2\x80\xA8";
  resource->UpdateAttempt(1.0f, 0.5f, answers);
  ASSERT_EQ(view.scripts().size(), 1u);
  // Two layers of escaping are in play. A quote in the answers is \" in the JSON and \\\" in the
  // literal; LiteralOf removes the outer layer and the JSON reader below the inner one.
  const std::string json = LiteralOf(view.scripts()[0]);
  auto parsed = std::make_shared<Attempt>();
  ASSERT_TRUE(engine::FieldJson::FromJsonOverwrite(json, *parsed)) << json;
  EXPECT_EQ(parsed->answers, answers);
  EXPECT_FLOAT_EQ(parsed->score, 0.5f);
}

TEST_F(UpdateAttemptTest, AFramePathPostsThePlainAttemptToTheHostOriginAndTurnsScormOn) {
  // The settings file names the frame that receives the attempt, which replaces the UpdateAttempt
  // call with a postMessage to that frame.
  engine::HeadlessWebView& view = Home(R"({"scormAttemptPath":"window.parent"})");
  PlatformSettings::current().host_page_origin = "https://lms.test";
  // Starts from false, so the true checked below can only come from the frame path.
  ActivityController::scormMode() = false;
  resource->UpdateAttempt(0.5f, 1.0f, "");
  EXPECT_TRUE(ActivityController::scormMode());
  ASSERT_EQ(view.scripts().size(), 1u);
  const std::string& script = view.scripts()[0];
  EXPECT_EQ(script.rfind("window.parent.postMessage(", 0), 0u) << script;
  EXPECT_NE(script.find("JSON.stringify({\"id\":"), std::string::npos) << script;
  EXPECT_NE(script.find("\"percent_complete\":0.5,"), std::string::npos);
  // The tail is 22 characters long: the configured origin in quotes as the target, then the end of
  // the call. The next check rules out the "*" target, which would deliver to any origin.
  EXPECT_EQ(script.substr(script.size() - 22), ", \"https://lms.test\");");
  EXPECT_EQ(script.find("\"*\""), std::string::npos);

  PlatformSettings::current().host_page_origin.clear();
  resource->UpdateAttempt(0.5f, 1.0f, "");
  // The count is still 1 from the first post: an empty origin suppresses the message and does not
  // widen its target.
  EXPECT_EQ(view.scripts().size(), 1u) << "no origin: nothing posted";
}

TEST_F(UpdateAttemptTest, AnAttemptThatCannotBeEncryptedIsNotSentInTheClear) {
  engine::HeadlessWebView& view = Home();
  ActivityController::scormMode() = false;
  // A key that encryption cannot work with, which forces the failure.
  PlatformSettings::current().attempt_cipher_key = "bad";
  resource->UpdateAttempt(0.5f, 0.5f, "secret answers");
  EXPECT_TRUE(view.scripts().empty());
  // The attempt is stored even though it was not sent.
  EXPECT_TRUE(resource->attempt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not sent"));
  // The error is logged, but no entry may contain the answers themselves.
  for (const engine::LogEntry& entry : log.entries())
    EXPECT_EQ(entry.message.find("secret answers"), std::string::npos);
}

TEST_F(UpdateAttemptTest, WithoutAWebViewHomeTheAttemptIsKeptAndNothingFails) {
  // Home was not called, so there is no view to run a script; the values are still kept on the
  // resource.
  resource->UpdateAttempt(0.5f, 0.5f, "");
  ASSERT_TRUE(resource->attempt);
  EXPECT_FLOAT_EQ(resource->attempt->percent_complete, 0.5f);
}

}  // namespace
}  // namespace Quorvanta::Tests
