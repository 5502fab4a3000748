/*
 * Runs the scene loader frame by frame against scripted HTTP answers and checks what it reads,
 * reports and leaves behind. A fixture builds a small playing world; each test scripts the GET of
 * the scene description, starts a load and runs frames until a static flag or a frame limit stops
 * it. The loader keeps its finished, unloading and bucket state in statics, so tests that load
 * twice have to deal with what the first load left. The cases cover stage order, queued actions,
 * failed downloads and parses, exit callbacks, leaving early, bot runs and waiting for late
 * documents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Guid.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "tests/core/PlatformFixture.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Json {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Bucket = LoadingBucket::Bucket;

constexpr const char* kSceneUrl = "https://cdn.test/scene_json/scene-1.json";
// The single root object gives the tests a name to look for: "Lamp" exists after a load and is
// gone after an unload.
constexpr const char* kSceneJson = R"({"name": "Room", "gameObjects": {"$values": [
  {"$id": "2", "$type": "engine.SceneObject, engine", "name": "Lamp", "activeSelf": true,
   "transform": {"id": 0, "type": "engine.Transform, engine", "parent": -1, "rootOrder": 0}}]},
  "components": {"$values": []}, "particleSystems": {"$values": []}})";

// Builds a document that counts as already downloaded, so no answer has to be scripted for it. The
// id comes from the type alone: two "UIData" documents both get "UIData-doc".
std::shared_ptr<WebPlatform::ResourceData> Received(const std::string& type,
                                                    const std::string& text) {
  auto document = std::make_shared<WebPlatform::ResourceData>(type, text);
  document->id = type + "-doc";
  document->app_id = "APP";
  document->jsonDataReceived = true;
  return document;
}

class JsonLoaderObjectTest : public Tests::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Prepare();
  }
  // The world of one test: playing, a main UI, the current learning resource and its scene.
  void Prepare() {
    // Must be true before anything is queued, because AddLoadingObject adds nothing while the
    // application is not playing.
    engine::Application::isPlaying(true);
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->id = "lr-1";
    // The static shares the object with the fixture, so a test can still change resource before
    // StartLoad and the loader sees the change.
    ActivityController::currentLearningResource() = resource;
    scene = std::make_shared<WebPlatform::Scene>("Room", "APP", "author");
    scene->id = "scene-1";
    scene->scene_json = kSceneUrl;
  }
  void TearDown() override {
    engine::Application::isPlaying(false);
    PlatformFixture::TearDown();
  }

  // Only starts the load; frames must be run afterwards for it to get anywhere. The delegate
  // captures this and records every progress value in order.
  JsonLoaderObject* StartLoad() {
    auto* loader =
        engine::SceneObject::Create("SceneLoader: scene-1")->AddComponent<JsonLoaderObject>();
    loader->LoadScene(scene, engine::Delegate<float, bool>([this](float p, bool done) {
                        progress.push_back(p);
                        if (done) doneReported = true;
                      }));
    return loader;
  }
  // Returns false when the frame limit runs out first, which the failure tests expect. The flag is
  // static and stays true after a finished load, so a true result may stem from an earlier load
  // unless the flag was reset.
  bool RunUntilLoaded(int frames = 2000) {
    return engine::Player::RunUntil([] { return JsonLoaderObject::finishedLoading(); }, frames);
  }
  // The alerts open now, as "title: affirmative/dismissive".
  static std::vector<std::string> Alerts() {
    std::vector<std::string> shown;
    for (auto* alert : engine::FindObjectsOfType<UI::DialogAlert>(true)) {
      // Alerts that exist but are not shown would otherwise be listed as open.
      if (!alert->isShown()) continue;
      shown.push_back(alert->titleText + ": " + alert->affirmativeButtonText + "/" +
                      alert->dismissiveButtonText);
    }
    return shown;
  }

  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<WebPlatform::Scene> scene;
  std::vector<float> progress;
  bool doneReported = false;
};

TEST_F(JsonLoaderObjectTest, JsonSceneIsReadIntoTheLoaderSceneAndEveryStageRunsInOrder) {
  script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
  StartLoad();
  // Fillers queued after the buckets were renewed record when their stage runs.
  std::vector<std::string> ran;
  // The fillers are queued in a different order from the one expected below, so queue order cannot
  // pass for stage order.
  const std::vector<std::pair<Bucket, std::string>> stages = {
      {Bucket::AO, "AO"},
      {Bucket::AssetBundle, "AssetBundle"},
      {Bucket::Audio, "Audio"},
      {Bucket::DownloadResources, "DownloadResources"},
      {Bucket::DR, "DR"},
      {Bucket::EMS, "EMS"},
      {Bucket::EMSInit, "EMSInit"},
      {Bucket::GroupAction, "GroupAction"},
      {Bucket::House, "House"},
      {Bucket::L2L, "L2L"},
      {Bucket::PG, "PG"},
      {Bucket::Probe, "Probe"},
      {Bucket::S3TL, "S3TL"},
      {Bucket::SP, "SP"},
      {Bucket::TeleportImg, "TeleportImg"},
      {Bucket::Tool, "Tool"},
      {Bucket::Material, "Material"},
      {Bucket::Texture, "Texture"},
      {Bucket::UI, "UI"},
      {Bucket::VRTP, "VRTP"},
      {Bucket::Wire, "Wire"},
      {Bucket::WRT, "WRT"},
      {Bucket::WorldSpaceText, "WorldSpaceText"}};
  for (const auto& [bucket, name] : stages) {
    // The init-capture copies the name into the action, which runs long after this loop variable
    // is gone; ran is captured by reference and outlives the load.
    JsonLoaderObject::AddLoadingObject(bucket, [&ran, name = name] { ran.push_back(name); });
  }
  ASSERT_TRUE(RunUntilLoaded());
  // A few more frames let whatever still follows the finished flag happen before the results are
  // compared.
  engine::Player::Run(3);

  // Exact equality checks two things: the order, and that of the 23 queued fillers these 18 ran.
  // Those for DownloadResources, L2L, S3TL, UI and WRT must be absent at this point.
  EXPECT_EQ(
      ran, (std::vector<std::string>{"DR", "VRTP", "AssetBundle", "Material", "House", "Audio",
                                     "Wire", "WorldSpaceText", "Texture", "TeleportImg", "EMS",
                                     "Tool", "AO", "GroupAction", "SP", "EMSInit", "Probe", "PG"}));
  const engine::Scene loaded = engine::SceneManager::GetActiveScene();
  EXPECT_EQ(loaded.name(), JsonLoaderObject::kJsonLoaderScene);
  EXPECT_NE(engine::SceneObject::Find("Lamp"), nullptr);
  EXPECT_TRUE(doneReported);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  for (float p : progress)
    EXPECT_LE(p, 1.0f);
  // The bar only goes forward, and it moves through the stages before the end: it does not
  // wait at its held-back middle and jump to the end.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Guards the size() - 2 below, which would wrap around with fewer than two reports. With reports
  // 0.2, 0.8, 1.0 the last but one is 0.8 and passes; with 0.5, 1.0 it is 0.5 and fails.
  ASSERT_GE(progress.size(), 2u);
  EXPECT_GT(progress[progress.size() - 2], 0.5f);
}

TEST_F(JsonLoaderObjectTest, ActionsQueuedBeforeTheLoadAreDroppedAndNothingQueuesWhileNotPlaying) {
  bool early = false;
  // Queued before StartLoad, so it sits in a bucket that the load replaces or empties.
  JsonLoaderObject::AddLoadingObject(Bucket::DR, [&early] { early = true; });
  script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
  StartLoad();
  engine::Application::isPlaying(false);
  JsonLoaderObject::AddLoadingObject(Bucket::DR, {});
  // Zero covers both halves of the test: the early action is gone and the one queued while not
  // playing was not added.
  EXPECT_EQ(JsonLoaderObject::loadingBuckets()[Bucket::DR]->GetNumActions(), 0);
  engine::Application::isPlaying(true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_FALSE(early);
}

TEST_F(JsonLoaderObjectTest, AFailedSceneDescriptionDownloadOffersRetryAndWaits) {
  StartLoad();  // nothing scripted: the GET and its retry fail
  // The load stays at the alert until a button is pressed, so a short limit is enough to show that
  // it does not finish.
  EXPECT_FALSE(RunUntilLoaded(60));
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Download Error: Retry/Return Home"}));

  // The answer has to be scripted before Retry is pressed, since the press leads to a new request
  // for the same URL.
  script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
  for (auto* alert : engine::FindObjectsOfType<UI::DialogAlert>(true)) {
    if (alert->isShown()) alert->onAffirmativeButtonClicked();
  }
  EXPECT_TRUE(RunUntilLoaded());
}

TEST_F(JsonLoaderObjectTest, ASceneDescriptionThatFailsToParseIsFatal) {
  // It looks like an object, so only the worker's parse finds the fault.
  script->Always(HttpMethod::Get, kSceneUrl,
                 ScriptedResponse::Text(200, R"({"gameObjects": {"$values": [1, ]}})"));
  StartLoad();
  EXPECT_FALSE(RunUntilLoaded(60));
  // The empty text after the slash means there is no second button: a malformed description offers
  // Exit and no retry, unlike a failed download.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Return Home: Exit/"}));
}

TEST_F(JsonLoaderObjectTest, ScenarioParametersAreReadAndABadDocumentIsFatal) {
  script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
  resource->resource_data = {
      Received("ScenarioParameters", R"([{"id":"fault","value":"open door switch"}])")};
  StartLoad();
  ASSERT_TRUE(RunUntilLoaded());
  ASSERT_TRUE(resource->scenarioParameters);
  EXPECT_EQ(resource->scenarioParameters->ValueOf("fault"), "open door switch");

  // The flag still holds the result of the first load; clearing it keeps RunUntilLoaded from
  // taking that for the second one.
  JsonLoaderObject::finishedLoading() = false;
  // Destroyed at once, so that the first loader is gone before StartLoad creates the next.
  engine::Object::DestroyImmediate(JsonLoaderObject::Instance()->sceneObject());
  resource->resource_data = {Received("ScenarioParameters", "not json")};
  // Without this the parameters parsed by the first load would still be on the resource when the
  // bad document is read.
  resource->scenarioParameters.reset();
  StartLoad();
  EXPECT_FALSE(RunUntilLoaded(60));
  // The bad parameter document gets the alert with Retry, whereas a scene description that does
  // not parse gets Exit alone.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Download Error: Retry/Return Home"}));
}

TEST_F(JsonLoaderObjectTest, FatalErrorAlertsAndTheBotExit) {
  struct Case {
    bool retry;
    std::string alert;
  };
  for (const Case& c :
       {Case{true, "Download Error: Retry/Return Home"}, Case{false, "Return Home: Exit/"}}) {
    // Removes the alert of the previous case, so that the comparison below sees one alert and not
    // two.
    for (auto* alert : engine::FindObjectsOfType<UI::DialogAlert>(true)) {
      engine::Object::DestroyImmediate(alert->sceneObject());
    }
    // The retry delegate decides the alert: a callable one gives "Retry/Return Home", an empty one
    // leaves Exit alone.
    JsonLoaderObject::HandleFatalError("broken",
                                       c.retry ? engine::Delegate<>([] {}) : engine::Delegate<>());
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
  }

  // In a bot mode nobody can press a button, so the same error asks the process to quit with code
  // 50.
  ActivityController::botHands() = ActivityController::BothandsMode::Screenshots;
  JsonLoaderObject::HandleFatalError("broken");
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(engine::Application::exitCode(), 50);
  // The mode is static and would carry over into later tests.
  ActivityController::botHands() = ActivityController::BothandsMode::None;
}

TEST_F(JsonLoaderObjectTest, UnloadRunsExitCallbacksInOrderAndReturnsToTheMenu) {
  script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
  StartLoad();
  ASSERT_TRUE(RunUntilLoaded());
  std::vector<std::string> calls;
  JsonLoaderObject::RegisterSceneExitCallback([&calls] { calls.push_back("plain 1"); });
  // Placed between the others to show that a throwing callback is logged as an error and does not
  // keep "plain 2" from running.
  JsonLoaderObject::RegisterSceneExitCallback([] { throw std::runtime_error("callback broke"); });
  // Registered third but expected first: persistent callbacks run ahead of the plain ones, and
  // within the plain ones registration order holds.
  JsonLoaderObject::PersistentRegisterSceneExitCallback(
      [&calls] { calls.push_back("persistent"); });
  JsonLoaderObject::RegisterSceneExitCallback([&calls] { calls.push_back("plain 2"); });

  JsonLoaderObject::UnloadSim();
  JsonLoaderObject::UnloadSim();  // a second request while unloading does nothing
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "No host page: the attempt"), 1u)
      << "the attempt is pushed once, the load having finished";
  ASSERT_TRUE(engine::Player::RunUntil([] { return !JsonLoaderObject::unloading(); }, 100));

  EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "plain 1", "plain 2"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "callback broke"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), JsonLoaderObject::kTabletMenuScene);
  EXPECT_EQ(JsonLoaderObject::Instance(), nullptr);
  EXPECT_EQ(engine::SceneObject::Find("Lamp"), nullptr);
  EXPECT_TRUE(JsonLoaderObject::finishedLoading()) << "stays true until the next load";

  // Both lists were emptied: a later unload runs nothing registered before.
  calls.clear();
  StartLoad();
  ASSERT_TRUE(RunUntilLoaded());
  JsonLoaderObject::UnloadSim();
  engine::Player::RunUntil([] { return !JsonLoaderObject::unloading(); }, 100);
  EXPECT_TRUE(calls.empty());
}

TEST_F(JsonLoaderObjectTest, LeavingWhileLoadingStopsTheLoadAndSendsNothing) {
  for (bool vr : {false, true}) {
    // Each pass needs a fresh world. Reset drops the old one, SetUpWorld builds the fixture's part
    // again and Prepare adds the objects of this file, in that order.
    engine::Engine::Reset();
    SetUpWorld();
    Prepare();
    engine::Application::isVR(vr);
    StartLoad();  // the scene description never arrives
    engine::Player::Run(5);
    JsonLoaderObject::UnloadSim();
    ASSERT_TRUE(engine::Player::RunUntil([] { return !JsonLoaderObject::unloading(); }, 100));
    EXPECT_FALSE(JsonLoaderObject::finishedLoading());
    EXPECT_EQ(JsonLoaderObject::Instance(), nullptr);
    // The VR flag picks the menu scene to return to.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(),
              vr ? JsonLoaderObject::kQuestMenuScene : JsonLoaderObject::kTabletMenuScene);
    // An unload sends the attempt after a finished load, as the previous test counts; this load
    // never finished, so the count must stay zero.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "No host page: the attempt"), 0u);
    JsonLoaderObject::UnloadSim();  // no loader: nothing happens
    engine::Application::isVR(false);
  }
}

TEST_F(JsonLoaderObjectTest, BotModesStartAfterTheLoad) {
  // The bot reads and writes its recording in the working directory: a recording left
  // there by an earlier run would turn this run into a playback.
  qv::test::TempDir folder;
  // Declared after folder and therefore destroyed before it, so this object is gone by the time
  // the directory's own destructor runs.
  qv::test::WorkingDirectory inFolder(folder.path());
  struct Case {
    ActivityController::BothandsMode mode;
    std::string object;  // made by the loader for the run
  };
  for (const Case& c : {Case{ActivityController::BothandsMode::PlayScenario, "botHandsEmulator"},
                        Case{ActivityController::BothandsMode::Screenshots, ""}}) {
    engine::Engine::Reset();
    SetUpWorld();
    Prepare();
    script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
    // Set after Reset and before StartLoad, so that the mode is in place for the whole load.
    ActivityController::botHands() = c.mode;
    StartLoad();
    ASSERT_TRUE(RunUntilLoaded());
    // Stops as soon as quitting is requested. The result is not checked here because the
    // expectation below reports a timeout with its message.
    engine::Player::RunUntil([] { return engine::Application::quitRequested(); }, 200);
    EXPECT_EQ(JsonLoaderObject::botHandsMode(), c.mode);
    if (!c.object.empty()) {
      EXPECT_NE(engine::SceneObject::Find(c.object), nullptr);
    }
    EXPECT_TRUE(engine::Application::quitRequested()) << "a bot run ends the process";
    ActivityController::botHands() = ActivityController::BothandsMode::None;
  }
}

TEST_F(JsonLoaderObjectTest, TheLoadWaitsForEveryUIDataDocument) {
  script->Always(HttpMethod::Get, kSceneUrl, ScriptedResponse::Text(200, kSceneJson));
  // Its jsonDataReceived flag is left unset, unlike the two from Received, so the loader has to
  // fetch it.
  auto pending = std::make_shared<WebPlatform::ResourceData>("UIData", "");
  pending->id = "UIData-late";
  pending->app_id = "APP";
  scene->resource_data = {Received("UIData", "[]"), Received("UIData", "[]"), pending};
  // The request URL carries a random GUID. Seeding, drawing one GUID and seeding again with the
  // same number makes the next GUID drawn equal to the one in url.
  engine::Guid::SeedNewGuid(31);
  const std::string url = std::string(kRoot) + "/app/APP/resource_data/UIData-late?version=5" +
                          "&random=" + engine::Guid::NewGuid().ToString();
  engine::Guid::SeedNewGuid(31);
  // The eight download steps spread the answer over several frames, so that it is still under way
  // after the six frames run below.
  script->Always(HttpMethod::Get, url,
                 ScriptedResponse::Text(200, R"({"json_text":"[]"})")
                     .WithDownloadSteps({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}));
  StartLoad();
  bool assetsStarted = false;
  JsonLoaderObject::AddLoadingObject(Bucket::AssetBundle,
                                     [&assetsStarted] { assetsStarted = true; });
  engine::Player::Run(6);
  EXPECT_FALSE(assetsStarted) << "the third document is still on its way";
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(assetsStarted);
  // Waiting must not ask for the document again: one request over the whole load.
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, url), 1u);
  // Ends the repeatable sequence, which is global and would otherwise go on into later tests.
  engine::Guid::SeedNewGuid(std::nullopt);
}

}  // namespace
}  // namespace Quorvanta::Json
