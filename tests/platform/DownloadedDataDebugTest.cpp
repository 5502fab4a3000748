// The download report of a recorded launch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "platform/DownloadedDataDebug.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/SceneRegistry.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using namespace WebPlatform;

// Gives each test a recorder in the state in which it accepts entries: loading not finished and
// the launch marked as coming from the activity controller.
class DownloadedDataDebugTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    PlatformSettings::current() = PlatformSettings::Local();
    PlatformSettings::current().diagnostics_root = "https://diag.test";
    // The flag is static, so a value left by an earlier test would make the recorder refuse every
    // entry.
    Json::JsonLoaderObject::finishedLoading() = false;
    recorder =
        engine::SceneObject::Create("DownloadDataDebug")->AddComponent<DownloadedDataDebug>();
    recorder->fromActivityController = true;
  }
  void TearDown() override {
    PlatformFixture::TearDown();
    // Drops the settings changed in SetUp, which are shared by the whole process.
    PlatformSettings::Reload();
  }
  // The body of the one report posted to that URL.
  nlohmann::json Posted(const std::string& url) {
    // The post leaves while frames run, so the script is searched only after a few of them.
    for (int i = 0; i < 3; ++i)
      engine::Player::Frame();
    const engine::HttpRequest* request = script->LastRequest(HttpMethod::Post, url);
    // Gives a null JSON value, which the callers catch by asserting that the body is an object.
    if (request == nullptr) return nullptr;
    EXPECT_EQ(request->headers.Get("Content-Type").value_or(""), "application/json");
    return nlohmann::json::parse(request->bodyText());
  }

  DownloadedDataDebug* recorder = nullptr;
};

// The kind is what follows "DownloadHandler" in the handler's name, with or without a namespace
// before it: "Engine.Networking.DownloadHandlerTexture" is filed under "Texture". Either condition
// alone, loading finished or a launch not marked, makes AddEntry return false and store nothing.
TEST_F(DownloadedDataDebugTest, EntriesAreKeptByKindOnlyWhileARecordedLaunchLoads) {
  ASSERT_TRUE(recorder->AddEntry("u1", "Engine.Networking.DownloadHandlerTexture", 1, 2, 10));
  ASSERT_TRUE(recorder->AddEntry("u2", "DownloadHandlerAssetBundle", 1, 2, 10));
  EXPECT_EQ(recorder->entries.at("Texture").size(), 1u);
  EXPECT_EQ(recorder->entries.at("AssetBundle").size(), 1u);

  Json::JsonLoaderObject::finishedLoading() = true;
  EXPECT_FALSE(recorder->AddEntry("u3", "DownloadHandlerTexture", 1, 2, 10));
  Json::JsonLoaderObject::finishedLoading() = false;
  recorder->fromActivityController = false;
  EXPECT_FALSE(recorder->AddEntry("u4", "DownloadHandlerTexture", 1, 2, 10));
  EXPECT_EQ(recorder->entries.at("Texture").size(), 1u);
}

// The numbers given to AddEntry are start, load duration and bytes. The textures start at 5, 2 and
// 2, so the category starts at 2, and the two equal starts keep the order in which they were
// added.
TEST_F(DownloadedDataDebugTest, CategoriesSpanTheirEntriesSortedByStart) {
  recorder->AddEntry("https://cdn.test/b.png", "DownloadHandlerTexture", 5, 1, 100);
  recorder->AddEntry("https://cdn.test/a.png", "DownloadHandlerTexture", 2, 4, 200);
  recorder->AddEntry("https://cdn.test/c.png", "DownloadHandlerTexture", 2, 1, 300);
  recorder->AddEntry("https://cdn.test/clip.ogg", "DownloadHandlerAudioClip", 3, 0.5f, 50);
  // Entries stay in arrival order until the report is built, so index 0 is b. Its end is start
  // plus processing, 5 + 9 = 14; the load time of 1 is not added on top.
  recorder->entries.at("Texture")[0]->processDuration = 9;  // b ends at 14
  recorder->BuildReport();

  const auto& categories = recorder->results.dataCategories;
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].name, "Texture");
  EXPECT_FLOAT_EQ(categories[0].earliestStartTime, 2);
  EXPECT_FLOAT_EQ(categories[0].latestEndTime, 14);
  ASSERT_EQ(categories[0].dataEntries.size(), 3u);
  EXPECT_EQ(categories[0].dataEntries[0].dataURL, "https://cdn.test/a.png") << "stable order";
  EXPECT_EQ(categories[0].dataEntries[1].dataURL, "https://cdn.test/c.png");
  EXPECT_EQ(categories[0].dataEntries[2].dataURL, "https://cdn.test/b.png");
  EXPECT_EQ(categories[1].name, "AudioClip");
  EXPECT_FLOAT_EQ(categories[1].latestEndTime, 3.5f) << "no processing: start + load";
}

TEST_F(DownloadedDataDebugTest, StopProcessingMarksEveryEntryEndingWithTheUrl) {
  // Started a second before now.
  const float start = engine::Time::realtimeSinceStartup() - 1.0f;
  recorder->AddEntry("https://cdn.test/x/a.bundle", "DownloadHandlerAssetBundle", start, 1, 1);
  recorder->AddEntry("https://cdn.test/y/a.bundle", "DownloadHandlerAssetBundle", start, 1, 1);
  recorder->AddEntry("https://cdn.test/b.bundle", "DownloadHandlerAssetBundle", start, 1, 1);
  // The text is compared with the end of each address, so "/a.bundle" marks the entries under both
  // x and y but not b.bundle. The duration stored is the time since the entry's start, here about
  // one second.
  recorder->StopProcessingForAsset("/a.bundle");
  const auto& list = recorder->entries.at("AssetBundle");
  EXPECT_NEAR(list[0]->processDuration, 1.0f, 1e-3f);
  EXPECT_NEAR(list[1]->processDuration, 1.0f, 1e-3f);
  // An entry that was not marked keeps 0, which the report takes as no processing and ends at
  // start plus load.
  EXPECT_EQ(list[2]->processDuration, 0.0f);
}

// The scene asset id names the posted file and is percent-encoded on the way: "asset 7" becomes
// "asset%207". With no downloads recorded, the categories must be an empty array and not null.
TEST_F(DownloadedDataDebugTest, AnEmptyReportIsPostedUnderTheRegistrySceneAsset) {
  auto* registry = engine::SceneObject::Create("Registry")->AddComponent<SceneRegistry>();
  auto scene = std::make_shared<Scene>();
  scene->name = "Kitchen";
  scene->scene_asset_id = "asset 7";
  registry->scene = scene;
  recorder->BeginRecording();
  recorder->Report();
  const nlohmann::json body = Posted("https://diag.test/development/DownloadData/asset%207.json");
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(body["sceneName"], "Kitchen");
  EXPECT_FALSE(body["dateTime"].get<std::string>().empty());
  EXPECT_EQ(body["dataCategories"], nlohmann::json::array());
}

// The activity's scene id is the fallback both for the file name and for the scene name in the
// body.
TEST_F(DownloadedDataDebugTest, WithoutARegistryTheSceneIdOfTheActivityNamesTheReport) {
  ActivityController::currentSceneId("scene-1");
  recorder->Report();
  const nlohmann::json body = Posted("https://diag.test/development/DownloadData/scene-1.json");
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(body["sceneName"], "SceneID: scene-1");

  ActivityController::currentSceneId("");
  // Building is enough here, since the text is read from the results and not from a posted body.
  recorder->BuildReport();
  EXPECT_EQ(recorder->results.sceneName, "Scene name not found. ");
}

TEST_F(DownloadedDataDebugTest, TheHttpLayerRecordsItsDownloads) {
  script->Always(HttpMethod::Get, "https://cdn.test/file.txt",
                 engine::ScriptedResponse::Text(200, "twelve bytes"));
  // The recorder is not handed to the request, so an entry can only come from the HTTP layer
  // itself. A plain GET is filed under "Buffer", and "twelve bytes" is exactly 12 characters long.
  Bridge::Get("https://cdn.test/file.txt", {}, {}, {}, {});
  for (int i = 0; i < 3; ++i)
    engine::Player::Frame();
  ASSERT_EQ(recorder->entries.count("Buffer"), 1u);
  EXPECT_EQ(recorder->entries.at("Buffer")[0]->loadBytes, 12);
}

}  // namespace
}  // namespace Quorvanta::Tests
