/*
 * Feeds JSON launch records to the activity controller and checks the settings, web requests and
 * scene objects that result. A record test calls Start(), which reads the record at once, and then
 * engine::Player::Run() to move the launch routine through translations, learning resource fetch
 * and launch. Replies have to be scripted before those frames run, and a learning resource fetch
 * left without one is tried twice. The settings are static and outlive a single Start(), so a test
 * looping over records either resets the engine each time or relies on the values left behind. The
 * last tests leave records out and work on the static members directly.
 */
#include <optional>
#include <string>
#include <vector>

#include "automation/recorders/TestRecorder.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Guid.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "platform/ActivityBridge.h"
#include "platform/DownloadedDataDebug.h"
#include "platform/LearningResource.h"
#include "platform/UserBridge.h"
#include "tests/core/PlatformFixture.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Globalization::GlobalizationController;
using Globalization::Language;
using Globalization::MeasurementSystem;
using Globalization::Region;
using WebPlatform::ActivityBridge;
using WebPlatform::PlatformBridge;
using WebPlatform::UserBridge;

// Adds launch helpers to the platform fixture, whose script answers requests and records them in
// order. A test that calls NextReadUrl() has to do so before Start(), because the helper leaves
// the GUID generator seeded for the next read.
class ActivityControllerTest : public PlatformFixture {
 protected:
  static void Start(const std::string& record) { ActivityController::Instance()->StartApp(record); }
  // Requests for the learning resource (the launch goes on to fetch its scene).
  size_t LearningResourceRequests() const {
    // Counts by path, so the requests the launch makes for its scene or for translations don't
    // disturb the number. A fetch and its retry count as two.
    size_t count = 0;
    for (const auto& request : script->requests()) {
      if (request.url.find("/learning_resource/") != std::string::npos) ++count;
    }
    return count;
  }
  // The URL the next cache-busted read will request, its GUID made repeatable.
  static std::string NextReadUrl(const std::string& endpoint) {
    // Seeded twice on purpose: the first seed lets this method draw the GUID, the second rewinds
    // the generator so that the code under test draws the same one. Only the first GUID drawn
    // afterwards matches the returned URL.
    engine::Guid::SeedNewGuid(7);
    const std::string url =
        std::string(kRoot) + endpoint + "?random=" + engine::Guid::NewGuid().ToString();
    engine::Guid::SeedNewGuid(7);
    return url;
  }
  void TearDown() override {
    // Takes the fixed seed away again, so that the repeatable GUIDs of one test don't carry over
    // into the next.
    engine::Guid::SeedNewGuid(std::nullopt);
    PlatformFixture::TearDown();
  }
  // Filters on isShown(), since an alert object may exist in the scene without being on screen.
  static std::vector<UI::DialogAlert*> ShownAlerts() {
    std::vector<UI::DialogAlert*> shown;
    for (auto* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
      if (alert->isShown()) shown.push_back(alert);
    }
    return shown;
  }
};

TEST_F(ActivityControllerTest, RecordThatDoesNotReadShowsTheModalAlertAndChangesNothing) {
  // Each record fails in its own way: empty input, text that is not JSON, an array where an object
  // is needed, a string for the boolean qa, and a number for the string id. The last two are valid
  // JSON, so a wrong field type has to reject the whole record.
  const std::vector<std::string> records = {"", "not json", "[]", R"({"qa": "yes"})",
                                            R"({"learning_resource_id": 5})"};
  for (const std::string& record : records) {
    SCOPED_TRACE(record);
    // Every record needs a fresh world, because the alert raised for the one before would
    // otherwise be found too and the count of 1 would fail.
    engine::Engine::Reset();
    SetUpWorld();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    // Neither value is one a readable record without these fields would leave: that gives version
    // 5 and language en_us. Finding 7 and es_mx afterwards therefore proves the bad record wrote
    // nothing.
    ActivityBridge::productAppVersion() = 7;
    ActivityController::language_str() = "es_mx";

    Start(record);
    engine::Player::Run(3);

    const auto alerts = ShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->titleText, "Error in application data. Please restart the app.");
    EXPECT_TRUE(alerts[0]->isModal);
    // With no body and no button texts the modal alert offers no way on, which fits a title that
    // asks for a restart.
    EXPECT_TRUE(alerts[0]->bodyText.empty());
    EXPECT_TRUE(alerts[0]->affirmativeButtonText.empty());
    EXPECT_TRUE(alerts[0]->dismissiveButtonText.empty());
    EXPECT_EQ(alerts[0]->transform()->parent(), UI::DialogManager::Instance()->transform());
    EXPECT_EQ(ActivityBridge::productAppVersion(), 7);
    EXPECT_EQ(ActivityController::language_str(), "es_mx");
    // No launch routine was started, so running frames could not have led to a request either.
    EXPECT_EQ(ActivityController::Instance()->routineCount(), 0u);
    EXPECT_TRUE(script->requests().empty());
  }
}

TEST_F(ActivityControllerTest, RecordWithOnlyALearningResourceUsesTheInitialValues) {
  // Starts from values other than the initial ones, so the test shows that fields absent from the
  // record are set back and not just left alone.
  ActivityController::language_str() = "es_mx";
  ActivityController::region_str() = "za";
  ActivityController::measurementSystem_str() = "Metric";
  // Has to come before Start(), as the scripted URL matches only if the fetch draws the GUID
  // predicted here.
  const std::string url = NextReadUrl("/learning_resource/LR-1");
  script->Always(HttpMethod::Get, url,
                 ScriptedResponse::Text(200, R"({"name":"Furnace","level_mode":"training"})"));

  Start(R"({"learning_resource_id": "LR-1"})");
  // Checked before any frame runs: the language is applied inside StartApp() itself, while the
  // fetch waits for the frames below.
  EXPECT_EQ(ActivityController::language_str(), "en_us");
  EXPECT_TRUE(GlobalizationController::Instance()->init) << "en_us is ready at once";
  engine::Player::Run(3);

  EXPECT_EQ(ActivityController::region_str(), "us");
  EXPECT_EQ(ActivityController::measurementSystem_str(), "Imperial");
  ASSERT_EQ(LearningResourceRequests(), 1u) << "then the launch goes on to the scene";
  const engine::HttpRequest& request = script->requests()[0];
  EXPECT_EQ(request.url, url) << "no version query, cache busting only";
  EXPECT_EQ(request.headers.Get("X-Accept-Language"), "en_us");
  // Nobody is logged in here, so the request carries the language header but no session header.
  EXPECT_FALSE(request.headers.Has("X-Session-Token"));

  const auto& resource = ActivityController::currentLearningResource();
  EXPECT_EQ(resource->id, "LR-1");
  EXPECT_EQ(resource->name, "Furnace");
  // The scripted reply has no meta_data, so the field holds an empty JSON object and not an empty
  // string.
  EXPECT_EQ(resource->meta_data, "{}");
  EXPECT_TRUE(ActivityController::isTrainingMode());
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Launching learning resource LR-1"), 1u);
}

TEST_F(ActivityControllerTest, FailedFetchStillLaunchesOnTheCompletionReport) {
  // No reply is scripted, so both attempts fail. The app name and id checked below can then only
  // come from the record.
  Start(R"({"learning_resource_id": "LR-2", "app": "furnaces", "activity_item_id": "AI"})");
  engine::Player::Run(3);
  ASSERT_EQ(LearningResourceRequests(), 2u) << "the failed fetch and its one automatic retry";
  EXPECT_EQ(ActivityController::currentAppName(), "furnaces");
  EXPECT_EQ(ActivityController::currentAppId(), "AI");
  EXPECT_EQ(ActivityController::currentLearningResource()->meta_data, "{}");
  // Two requests but one launch: the log line is written once, not once per attempt.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Launching learning resource LR-2"), 1u);
}

TEST_F(ActivityControllerTest, LearningResourceIdIsOneValueOfThePath) {
  // The id holds characters that would change the URL if sent raw: "/" would add path segments,
  // "?" would open a query and "#" a fragment. They must arrive as %2F, %3F and %23, and "=" as
  // %3D, while the dots stay as they are.
  Start(R"({"learning_resource_id": "../app/x?version=1#"})");
  engine::Player::Run(2);
  ASSERT_EQ(LearningResourceRequests(), 2u) << "the unanswered fetch and its one automatic retry";
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // GUID is not seeded here, which is why the text after random= is left out of the comparison.
  EXPECT_EQ(script->requests()[0].url.rfind(
                std::string(kRoot) + "/learning_resource/..%2Fapp%2Fx%3Fversion%3D1%23?random=", 0),
            0u)
      << script->requests()[0].url;
}

TEST_F(ActivityControllerTest, OtherLanguageWaitsForTheTranslationsBeforeTheFetch) {
  GlobalizationController::translationsBaseUrl() = "https://translations.test/";
  // The download steps spread the reply over several frames, which leaves a stretch in which the
  // translations are still loading and the fetch can be seen to wait.
  script->Always(HttpMethod::Get, "https://translations.test/es_mx.json",
                 ScriptedResponse::Text(200, R"([{"key":"Hello","data":"Hola"}])")
                     .WithDownloadSteps({0.3f, 0.6f, 0.9f}));

  Start(R"({"learning_resource_id": "LR-3", "language": "es_mx"})");
  EXPECT_FALSE(GlobalizationController::Instance()->init);
  engine::Player::Run(2);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, "https://translations.test/es_mx.json"), 1u);
  EXPECT_EQ(LearningResourceRequests(), 0u) << "no fetch while the translations load";

  engine::Player::Run(6);
  EXPECT_TRUE(GlobalizationController::Instance()->init);
  EXPECT_EQ(GlobalizationController::Instance()->GetTranslation("Hello"), "Hola");
  // A key without a translation comes back unchanged.
  EXPECT_EQ(GlobalizationController::Instance()->GetTranslation("Bye"), "Bye");
  EXPECT_EQ(LearningResourceRequests(), 2u) << "after the translations, the fetch and its retry";
  EXPECT_EQ(ActivityController::GetLanguage(), Language::ES_MX);
}

TEST_F(ActivityControllerTest, EmptyLanguageSkipsTheLoadAndKeepsTheCode) {
  // An empty string is not the same as an absent field: without the field the language goes back
  // to en_us, but with "" the code set here survives.
  ActivityController::language_str() = "en_za";
  Start(R"({"language": "", "region": "", "measurement_system": "", "app": "keep?"})");
  engine::Player::Run(2);
  EXPECT_EQ(ActivityController::language_str(), "en_za");
  EXPECT_EQ(ActivityController::region_str(), "us");
  EXPECT_EQ(ActivityController::measurementSystem_str(), "Imperial");
  // Searches the scene and does not go through Instance(), to show that the skipped load has
  // created no controller.
  EXPECT_EQ(engine::FindObjectOfType<GlobalizationController>(), nullptr);
  EXPECT_EQ(ActivityController::currentAppName(), "") << "no learning resource, no app name";
  EXPECT_TRUE(script->requests().empty());
}

TEST_F(ActivityControllerTest, LaunchFlagsFollowEveryRecord) {
  struct Case {
    const char* record;
    int32_t version;
    bool scorm;
    ActivityController::BothandsMode bot;
  };
  using Bot = ActivityController::BothandsMode;
  // The cases run in this order without a reset between them. The first sets every flag, so the
  // later two also prove that a record lacking qa and scorm_mode returns them to 5 and false, and
  // the empty one that botHands returns to None.
  const std::vector<Case> cases = {
      {R"({"qa": true, "scorm_mode": true, "botHands": 1})", -1, true, Bot::PlayScenario},
      {R"({"botHands": 2})", 5, false, Bot::Screenshots},
      {R"({})", 5, false, Bot::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Start(c.record);  // set before the routine runs a frame
    EXPECT_EQ(ActivityBridge::productAppVersion(), c.version);
    EXPECT_EQ(ActivityController::scormMode(), c.scorm);
    EXPECT_EQ(ActivityController::botHands(), c.bot);
  }
}

TEST_F(ActivityControllerTest, PlatformReplacesBothRoots) {
  // Both roots are replaced whichever environment is active, so endpointRoot() gives the new
  // address for either value of the flag.
  for (bool production : {true, false}) {
    PlatformBridge::isProduction() = production;
    Start(R"({"platform": "https://other.test"})");
    EXPECT_EQ(PlatformBridge::productionEndpointRoot(), "https://other.test");
    EXPECT_EQ(PlatformBridge::stagingEndpointRoot(), "https://other.test");
    EXPECT_EQ(PlatformBridge::endpointRoot(), "https://other.test");
  }
  // An empty platform counts as not given, so the root set by the loop above stays.
  Start(R"({"platform": ""})");
  EXPECT_EQ(PlatformBridge::endpointRoot(), "https://other.test");
}

TEST_F(ActivityControllerTest, TokenHandsTheLoginOverAndAnEmptyTokenLogsNobodyIn) {
  int logins = 0;
  UserBridge::onUserLogin().Add(engine::Delegate<>([&] { ++logins; }));
  // Kept to compare the user pointer itself: an empty token must not even swap in a new user
  // object, although the record carries a username.
  const auto before = UserBridge::user();
  Start(R"({"username": "ana", "token": ""})");
  EXPECT_EQ(UserBridge::user(), before);
  EXPECT_EQ(logins, 0);

  // Plants remembered credentials, so that the checks below can show that a login by token removes
  // both the stored name and the stored password.
  engine::Host::preferences().SetString(UserBridge::kUsernameKey, "remembered");
  engine::Host::secureStore().Set(UserBridge::kPasswordKey, "secret");
  Start(R"({"username": "ana", "token": "T0K"})");
  EXPECT_EQ(UserBridge::user()->name, "ana");
  EXPECT_EQ(UserBridge::user()->token, "T0K");
  EXPECT_EQ(logins, 1);
  EXPECT_FALSE(engine::Host::preferences().HasKey(UserBridge::kUsernameKey));
  EXPECT_FALSE(engine::Host::secureStore().Get(UserBridge::kPasswordKey).has_value());
}

TEST_F(ActivityControllerTest, StepRecordingStartsOnlyForALearnerRecording) {
  struct Case {
    const char* record;
    bool recording;
  };
  // Recording needs record_mouse_test with neither the runner flag nor a test to play back. In the
  // third case the non-empty mouse_test_json is enough to prevent it, and in the last an empty one
  // starts nothing by itself.
  const std::vector<Case> cases = {
      {R"({"record_mouse_test": true})", true},
      {R"({"record_mouse_test": true, "mouse_test_runner": true})", false},
      {R"({"record_mouse_test": true, "mouse_test_json": "{}"})", false},
      {R"({"mouse_test_json": ""})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Without the reset, the recorder started by the first case would still be found in the later
    // ones.
    engine::Engine::Reset();
    SetUpWorld();
    Start(c.record);
    auto* recorder = engine::FindObjectOfType<TestRunner::TestRecorder>();
    // A missing recorder and one that has not started both count as not recording.
    EXPECT_EQ(recorder != nullptr && recorder->recordingStarted(), c.recording);
  }
}

TEST_F(ActivityControllerTest, DownloadTestCreatesAHiddenRecorderMarkedAsFromTheLaunch) {
  Start(R"({"record_download_test": true})");
  // Read straight after Start(), with no frame in between, so the recorder has to be created
  // within the call.
  auto* recorder = WebPlatform::DownloadedDataDebug::instance.get();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->sceneObject()->name(), "DownloadDataDebug");
  EXPECT_EQ(recorder->sceneObject()->hideFlags(), engine::HideFlags::HideAndDontSave);
  EXPECT_TRUE(recorder->fromActivityController);
  EXPECT_FALSE(recorder->results.dateTime.empty());
}

TEST_F(ActivityControllerTest, DerivedReadingsAreExactAndCaseSensitive) {
  struct Case {
    const char* language;
    const char* region;
    const char* measurement;
    Language expectedLanguage;
    Region expectedRegion;
    MeasurementSystem expectedMeasurement;
  };
  // The first two rows match exactly. The third differs only in letter case and falls back to
  // en_us, us and Imperial, as do the unknown and empty codes of the last row.
  const std::vector<Case> cases = {
      {"es_mx", "za", "Metric", Language::ES_MX, Region::ZA, MeasurementSystem::Metric},
      {"en_za", "us", "Imperial", Language::EN_ZA, Region::US, MeasurementSystem::Imperial},
      {"ES_MX", "ZA", "metric", Language::EN_US, Region::US, MeasurementSystem::Imperial},
      {"fr_fr", "", "", Language::EN_US, Region::US, MeasurementSystem::Imperial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ActivityController::language_str() = c.language;
    ActivityController::region_str() = c.region;
    ActivityController::measurementSystem_str() = c.measurement;
    EXPECT_EQ(ActivityController::GetLanguage(), c.expectedLanguage);
    EXPECT_EQ(ActivityController::GetRegion(), c.expectedRegion);
    EXPECT_EQ(ActivityController::GetMeasurementSystem(), c.expectedMeasurement);
    EXPECT_EQ(ActivityController::language_str(), c.language) << "the raw code stays";
  }
  EXPECT_EQ(ActivityController::cacheMode(), ActivityController::CacheMode::Off);
}

TEST_F(ActivityControllerTest, LevelModesOfTheCurrentLearningResource) {
  struct Case {
    const char* levelMode;
    bool training, challenge, assessment;
  };
  // "Training" with a capital matches no mode, and neither do "none" and the empty string, so all
  // three checks can be false together.
  const std::vector<Case> cases = {
      {"training", true, false, false},   {"challenge", false, true, false},
      {"assessment", false, false, true}, {"none", false, false, false},
      {"Training", false, false, false},  {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelMode);
    ActivityController::currentLearningResource()->level_mode = c.levelMode;
    EXPECT_EQ(ActivityController::isTrainingMode(), c.training);
    EXPECT_EQ(ActivityController::isChallengeMode(), c.challenge);
    EXPECT_EQ(ActivityController::isAssessmentMode(), c.assessment);
  }
  // The mode checks must cope with a null resource. Reset() then puts an empty resource back, so
  // code after a reset can read its fields without a null check.
  ActivityController::currentLearningResource() = nullptr;
  EXPECT_FALSE(ActivityController::isTrainingMode());
  ActivityController::Reset();
  ASSERT_NE(ActivityController::currentLearningResource(), nullptr);
  EXPECT_TRUE(ActivityController::currentLearningResource()->id.empty());
}

TEST_F(ActivityControllerTest, NewAppNameDropsTheMembershipAndRefetchesForAnAuthenticatedUser) {
  auto user = std::make_shared<WebPlatform::User>();
  user->member = std::make_shared<WebPlatform::Member>();
  UserBridge::user() = user;
  ActivityController::currentAppName("first");
  EXPECT_EQ(user->member, nullptr);
  EXPECT_TRUE(script->requests().empty()) << "no token, no request";

  user->token = "T";
  // Gives the user a membership again, since the first name change dropped it and a second drop
  // could not be seen otherwise.
  user->member = std::make_shared<WebPlatform::Member>();
  // The space in the app name has to arrive as %20, and unlike the learning resource read this URL
  // has no random parameter.
  script->Always(HttpMethod::Get, std::string(kRoot) + "/member?app=a%20b",
                 ScriptedResponse::Text(
                     200, R"([{"role":{"permissions":["Read","SceneCreate"]}},{"role":{}}])"));
  ActivityController::currentAppName("a b");
  // The old membership is gone as soon as the name changes, so until the reply arrives in a later
  // frame the user has none.
  EXPECT_EQ(user->member, nullptr);
  engine::Player::Run(2);
  ASSERT_EQ(script->requests().size(), 1u);
  EXPECT_EQ(script->requests()[0].headers.Get("X-Session-Token"), "T");
  ASSERT_NE(user->member, nullptr);
  // Admin rights follow from a reply whose first entry lists Read and SceneCreate and whose second
  // has a role without permissions.
  EXPECT_TRUE(user->member->isAdmin());
}

}  // namespace
}  // namespace Quorvanta::Tests
