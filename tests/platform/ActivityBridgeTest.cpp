/*
 * Drives ActivityBridge and UserBridge against scripted HTTP replies and checks the requests they
 * send and the callbacks they make. A large table pins method and URL for the endpoints; the
 * remaining tests follow single calls through to the parsed reply, the progress and the error
 * callback. Reads of single records carry a random GUID, so tests that compare such URLs seed the
 * GUID generator first to know the value. The product version is shared static state, which a test
 * sets before the call that depends on it.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/runtime/Player.h"
#include "engine/serial/FieldJson.h"
#include "platform/ActivityBridge.h"
#include "platform/UserBridge.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using namespace WebPlatform;

// Adds builders for the records the bridges take, each filling just the ids that end up in a URL,
// and control over the GUID sequence. The request script and the callback log come from the base
// class.
class ActivityBridgeTest : public PlatformCallbackTest {
 protected:
  void TearDown() override {
    // The seed is shared by the whole process; dropping it here keeps later tests from drawing the
    // repeatable sequence.
    engine::Guid::SeedNewGuid(std::nullopt);
    PlatformCallbackTest::TearDown();
  }
  // The GUID the next cache-busted read will carry, made repeatable.
  static std::string NextGuid() {
    engine::Guid::SeedNewGuid(11);
    const std::string guid = engine::Guid::NewGuid().ToString();
    // Drawing the GUID used up the first value of the sequence. Seeding again rewinds it, so the
    // next request draws the same GUID; without this the request would carry the second one and
    // the URL would not match.
    engine::Guid::SeedNewGuid(11);
    return guid;
  }
  static std::shared_ptr<App> AppNamed(std::string name, std::string id) {
    auto app = std::make_shared<App>();
    app->name = std::move(name);
    app->id = std::move(id);
    return app;
  }
  static std::shared_ptr<Scene> SceneOf(std::string app, std::string id) {
    auto scene = std::make_shared<Scene>();
    scene->app_id = std::move(app);
    scene->id = std::move(id);
    // The two version ids differ from each other and from the scene id, so a path built from the
    // wrong one shows up in the table: "/scene_version/SV" against "/scene_asset_version/SAV".
    scene->scene_version_id = "SV";
    scene->scene_asset_version_id = "SAV";
    return scene;
  }
  static std::shared_ptr<ResourceData> Document(std::string app, std::string id) {
    auto document = std::make_shared<ResourceData>();
    document->app_id = std::move(app);
    document->id = std::move(id);
    return document;
  }
  static std::shared_ptr<LearningResource> Resource(std::string id) {
    auto resource = std::make_shared<LearningResource>();
    resource->id = std::move(id);
    return resource;
  }
};

// One row of the endpoint table: the product version in force, the call to make, and the method
// and path it must produce. Version -1 is the QA case, in which reads leave out the version
// parameter.
struct EndpointCase {
  const char* name;
  int32_t version;
  std::function<void()> call;
  HttpMethod method;
  // The path after the root; "{random}" stands for "random=<the next GUID>".
  std::string path;
};

// The rows also fix which id goes where and how it is escaped. GetApp uses the name of the app, so
// "A&B/C" becomes "A%26B%2FC", while the lists below an app use its id. Lists and writes carry
// neither version nor GUID. Of the single reads, some add the version, such as
// "?version=5&random=...", and others only the GUID, whatever the version is.
TEST_F(ActivityBridgeTest, EveryEndpointRequestsItsExactPathAndQuery) {
  const std::vector<EndpointCase> cases = {
      {"list apps", 5, [] { ActivityBridge::ListApps<App>({}); }, HttpMethod::Get, "/app"},
      {"app by name", 5, [] { ActivityBridge::GetApp<App>(AppNamed("A&B/C", "id"), {}); },
       HttpMethod::Get, "/app/A%26B%2FC?version=5&{random}"},
      {"app overwrite", -1, [] { ActivityBridge::GetAppOverwrite<App>(AppNamed("A", "id")); },
       HttpMethod::Get, "/app/A?{random}"},
      {"document v5", 5,
       [] { ActivityBridge::GetResourceData<ResourceData>(Document("A", "D"), {}); },
       HttpMethod::Get, "/app/A/resource_data/D?version=5&{random}"},
      {"document QA", -1,
       [] { ActivityBridge::GetResourceData<ResourceData>(Document("A", "D"), {}); },
       HttpMethod::Get, "/app/A/resource_data/D?{random}"},
      {"document overwrite", 7,
       [] { ActivityBridge::GetResourceDataOverwrite<ResourceData>(Document("A", "D#1")); },
       HttpMethod::Get, "/app/A/resource_data/D%231?version=7&{random}"},
      {"list documents", 5, [] { ActivityBridge::ListResourceData<ResourceData>("A?x", {}); },
       HttpMethod::Get, "/app/A%3Fx/resource_data"},
      {"list documents of app", 5,
       [] { ActivityBridge::ListResourceData<ResourceData>(AppNamed("n", "AI"), {}); },
       HttpMethod::Get, "/app/AI/resource_data"},
      {"create document", 5,
       [] { ActivityBridge::CreateResourceData<ResourceData>(Document("A", "D"), {}); },
       HttpMethod::Post, "/app/A/resource_data"},
      {"update document", 5,
       [] { ActivityBridge::UpdateResourceData<ResourceData>(Document("A", "D"), {}); },
       HttpMethod::Put, "/app/A/resource_data/D"},
      {"delete document", 5,
       [] { ActivityBridge::DeleteResourceData<ResourceData>(Document("A", "D")); },
       HttpMethod::Delete, "/app/A/resource_data/D"},
      {"learning resource", 5,
       [] { ActivityBridge::GetLearningResourceOverwrite<LearningResource>(Resource("L")); },
       HttpMethod::Get, "/learning_resource/L?{random}"},
      {"metadata", 5,
       [] { ActivityBridge::GetLearningResourceMetaData<LearningResource>(Resource("L")); },
       HttpMethod::Get, "/learning_resource/L?version=5&{random}"},
      {"metadata unencrypted", 5,
       [] {
         // The failsafe parameter stands between the version and the GUID; the URL is compared as
         // plain text, so the order of the parameters counts.
         ActivityBridge::GetLearningResourceMetaDataUnencrypted<LearningResource>(Resource("L"));
       },
       HttpMethod::Get, "/learning_resource/L?version=5&failsafe=1&{random}"},
      {"metadata unencrypted QA", -1,
       [] {
         // With version -1 the version parameter disappears but failsafe stays, and so becomes the
         // first one after the question mark.
         ActivityBridge::GetLearningResourceMetaDataUnencrypted<LearningResource>(Resource("L"));
       },
       HttpMethod::Get, "/learning_resource/L?failsafe=1&{random}"},
      {"create resource", 5,
       [] { ActivityBridge::CreateLearningResource<LearningResource>(Resource("L"), {}); },
       HttpMethod::Post, "/learning_resource"},
      {"update resource", 5,
       [] { ActivityBridge::UpdateLearningResource<LearningResource>(Resource("L"), {}); },
       HttpMethod::Put, "/learning_resource/L"},
      {"delete resource", 5,
       [] { ActivityBridge::DeleteLearningResource<LearningResource>(Resource("L")); },
       HttpMethod::Delete, "/learning_resource/L"},
      {"resources of scene", 5,
       [] { ActivityBridge::ListLearningResourcesForScene<LearningResource>("S 1", {}); },
       HttpMethod::Get, "/learning_resource?scene_id=S%201"},
      {"list scenes", 5, [] { ActivityBridge::ListScenes<Scene>(AppNamed("n", "AI"), {}); },
       HttpMethod::Get, "/app/AI/scene"},
      {"scene versions", 5, [] { ActivityBridge::ListSceneVersions<Scene>({}); }, HttpMethod::Get,
       "/scene_version"},
      {"scene", 5, [] { ActivityBridge::GetScene<Scene>(SceneOf("A", "S"), {}); }, HttpMethod::Get,
       "/app/A/scene/S?version=5&{random}"},
      {"scene overwrite QA", -1,
       [] { ActivityBridge::GetSceneOverwrite<Scene>(SceneOf("A", "S")); }, HttpMethod::Get,
       "/app/A/scene/S?{random}"},
      {"create scene", 5, [] { ActivityBridge::CreateScene<Scene>(SceneOf("A", "S"), {}); },
       HttpMethod::Post, "/app/A/scene"},
      {"update scene", 5, [] { ActivityBridge::UpdateScene<Scene>(SceneOf("A", "S"), {}); },
       HttpMethod::Put, "/app/A/scene/S"},
      {"update scene version", 5,
       [] { ActivityBridge::UpdateSceneVersion<Scene>(SceneOf("A", "S"), {}); }, HttpMethod::Put,
       "/scene_version/SV"},
      {"update scene asset version", 5,
       [] { ActivityBridge::UpdateSceneAssetVersion<Scene>(SceneOf("A", "S"), {}); },
       HttpMethod::Put, "/scene_asset_version/SAV"},
      {"delete scene", 5, [] { ActivityBridge::DeleteScene<Scene>(SceneOf("A", "S")); },
       HttpMethod::Delete, "/app/A/scene/S"},
      {"attempts", 5, [] { UserBridge::ListAttempts<Attempt>({}); }, HttpMethod::Get, "/attempt"},
      {"attempt", 5,
       [] {
         auto attempt = std::make_shared<Attempt>();
         // The slash in the id must be escaped to "%2F", or it would split the id into two path
         // segments.
         attempt->id = "T/1";
         UserBridge::GetAttempt<Attempt>(attempt, {});
       },
       HttpMethod::Get, "/attempt/T%2F1?{random}"},
      {"tour progress", 5,
       [] {
         auto progress = std::make_shared<InteractionHelperProgress>();
         // The path is built from resource_data_id, the only field set here, so a progress record
         // is addressed by the document it belongs to.
         progress->resource_data_id = "R";
         UserBridge::UpdateInteractionHelperComplete<InteractionHelperProgress>(progress, {});
       },
       HttpMethod::Put, "/interaction_helper/R"},
  };
  for (const EndpointCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each row, because the value is static and would otherwise carry over from the row
    // before.
    ActivityBridge::productAppVersion() = c.version;
    std::string path = c.path;
    // The GUID is fixed directly before the call, so the first one the bridge draws is the one
    // expected. "/app/A?{random}" turns into "/app/A?random=" plus that GUID; the placeholder is 8
    // characters long. Rows without a placeholder leave the generator alone.
    if (const auto at = path.find("{random}"); at != std::string::npos) {
      path.replace(at, 8, "random=" + NextGuid());
    }
    // The script keeps the requests of all rows, so the row is judged by growth: exactly one more
    // than before. This is asserted, since otherwise back() could be the request of an earlier
    // row. No frame is run, so the request must be recorded during the call itself.
    const std::size_t before = script->requests().size();
    c.call();
    ASSERT_EQ(script->requests().size(), before + 1);
    const engine::HttpRequest& request = script->requests().back();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.url, std::string(kRoot) + path);
  }
}

// Reads drop the version when it is -1, but writes put it into the body even then. Documents carry
// it as "version", scenes as "appversion".
TEST_F(ActivityBridgeTest, WritesStampTheVersionEvenForQa) {
  ActivityBridge::productAppVersion() = -1;
  auto document = Document("A", "D");
  ActivityBridge::UpdateResourceData<ResourceData>(document, {});
  const auto sent = engine::FieldJson::FromJson<ResourceData>(script->requests().back().bodyText());
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->version, -1);
  // The bridge sets no Content-Type header of its own on the request.
  EXPECT_FALSE(script->requests().back().headers.Has("Content-Type"));

  ActivityBridge::productAppVersion() = 5;
  auto scene = SceneOf("A", "S");
  ActivityBridge::UpdateSceneVersion<Scene>(scene, {});
  // The stamp is written into the caller's own scene, not just into the text that is sent.
  EXPECT_EQ(scene->appversion, 5);
  EXPECT_NE(script->requests().back().bodyText().find("\"appversion\":5"), std::string::npos);
}

TEST_F(ActivityBridgeTest, CreateParsesTheReplyAsANewRecord) {
  script->Always(HttpMethod::Post, std::string(kRoot) + "/app/A/resource_data",
                 ScriptedResponse::Text(200, R"({"id":"NEW","json_text":"{}"})"));
  // The id is left empty, as for a record not stored yet, so "NEW" can only have come from the
  // reply.
  auto document = Document("A", "");
  std::shared_ptr<ResourceData> stored;
  ActivityBridge::CreateResourceData<ResourceData>(
      document, [&](std::shared_ptr<ResourceData> reply) { stored = reply; }, Progress(), Error());
  engine::Player::Run(2);
  ASSERT_NE(stored, nullptr);
  // The reply is parsed into a separate object. The caller's document keeps its empty id, so code
  // that needs the new id must take it from the callback's argument.
  EXPECT_NE(stored, document);
  EXPECT_EQ(stored->id, "NEW");
  EXPECT_EQ(document->id, "");
  // The error callback also runs on success, with an empty text, and here before the final
  // progress. Callers must test the text and not take the call itself as a failure.
  EXPECT_EQ(outcome, (std::vector<std::string>{"error ''", "progress 1.000000 done"}));
}

// GetAllScenes first lists the apps and then the scenes of each app, calling back once per app
// instead of once with everything. With three apps the progress rises by a third each time,
// 0.333333, 0.666667 and 1, and only the last report is marked done. The four lists, one of apps
// and three of scenes, account for the four empty error texts.
TEST_F(ActivityBridgeTest, AllScenesReportEachAppAndProgressByShare) {
  script->Always(HttpMethod::Get, std::string(kRoot) + "/app",
                 ScriptedResponse::Text(200, R"([{"id":"a"},{"id":"b"},{"id":"c"}])"));
  for (const char* id : {"a", "b", "c"}) {
    // Each app answers with one scene named after the app, so the completions show which list
    // arrived and in what order.
    script->Always(HttpMethod::Get, std::string(kRoot) + "/app/" + id + "/scene",
                   ScriptedResponse::Text(200, std::string(R"([{"name":")") + id + "\"}]"));
  }
  std::vector<std::string> completions;
  withRunning = true;
  ActivityBridge::GetAllScenes<Scene>(
      [&](std::shared_ptr<DatumCollection<Scene>> scenes) {
        completions.push_back(scenes->Data.at(0)->name);
      },
      Progress(), Error());
  engine::Player::Run(4);
  EXPECT_EQ(completions, (std::vector<std::string>{"a", "b", "c"}));
  // The caller's error callback serves every list, so each success adds its empty text.
  EXPECT_EQ(outcome, (std::vector<std::string>{"error ''", "progress 0.333333", "error ''",
                                               "progress 0.666667", "error ''",
                                               "progress 1.000000 done", "error ''"}));
}

TEST_F(ActivityBridgeTest, BundlingStatusReadsTheAssetVersionOfTheScene) {
  // Two chained reads draw two GUIDs. Both are drawn in advance, then the generator is rewound, so
  // the scene read carries g1 and the asset version read g2. Swapping the order of the reads, or
  // drawing an extra GUID, would miss the scripted URLs.
  engine::Guid::SeedNewGuid(5);
  const std::string g1 = engine::Guid::NewGuid().ToString();
  const std::string g2 = engine::Guid::NewGuid().ToString();
  engine::Guid::SeedNewGuid(5);
  // The scene passed in already holds the asset version "SAV", but the second URL uses the "V 2"
  // of this reply: the id comes from the fresh read. Its space must be escaped to "%20".
  script->Always(HttpMethod::Get, std::string(kRoot) + "/app/A/scene/S?random=" + g1,
                 ScriptedResponse::Text(200, R"({"scene_asset_version_id":"V 2"})"));
  script->Always(HttpMethod::Get, std::string(kRoot) + "/scene_asset_version/V%202?random=" + g2,
                 ScriptedResponse::Text(200, R"({"bundling_status":"done"})"));
  std::string status;
  ActivityBridge::GetSceneBundlingStatus<Scene>(SceneOf("A", "S"),
                                                [&](std::string s) { status = s; });
  engine::Player::Run(3);
  EXPECT_EQ(status, "done");
  EXPECT_EQ(script->requests().size(), 2u);
}

}  // namespace
}  // namespace Quorvanta::Tests
