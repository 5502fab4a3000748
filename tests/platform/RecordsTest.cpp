/*
 * Checks the platform's record types: which JSON fields they write and in what order, how they
 * read dates, nested records and localized names, and which fields stay out of JSON. Most of the
 * tests work on records in memory through FieldJson. The list test goes through PlatformBridge
 * with scripted replies and needs the player to run before its callbacks arrive. A table of cases
 * at the end covers URL normalization.
 */
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/runtime/Player.h"
#include "engine/serial/FieldJson.h"
#include "platform/App.h"
#include "platform/LearningResource.h"
#include "platform/PlatformBridge.h"
#include "platform/Scene.h"
#include "platform/User.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using namespace WebPlatform;
using engine::FieldJson;

// Returns the top-level keys in the order they were written. ordered_json is needed for that,
// because the plain json type sorts its keys and would hide a change of order.
std::vector<std::string> Keys(const std::string& json) {
  std::vector<std::string> keys;
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json);
  for (auto it = parsed.begin(); it != parsed.end(); ++it)
    keys.push_back(it.key());
  return keys;
}

class RecordsTest : public PlatformCallbackTest {};

TEST_F(RecordsTest, RecordsWriteTheirSnakeCaseFieldsBaseFirst) {
  EXPECT_EQ(
      Keys(FieldJson::ToJson(LearningResource())),
      (std::vector<std::string>{
          "id", "created_at", "updated_at", "name", "name_localized", "description",
          "description_localized", "screenshot", "learning_resource_version_id", "meta_data",
          "level_mode", "version", "scene_id", "resource_data_ids", "resource_data", "loaded"}));
  EXPECT_EQ(Keys(FieldJson::ToJson(ResourceData())),
            (std::vector<std::string>{"id", "created_at", "updated_at", "entity_id", "app_id",
                                      "name", "resource_type", "is_override", "json_text",
                                      "json_url", "author", "language", "region", "version"}));
  EXPECT_EQ(Keys(FieldJson::ToJson(Attempt("v", 0.5f, 1.0f, "[]"))),
            (std::vector<std::string>{"id", "created_at", "updated_at",
                                      "learning_resource_version_id", "percent_complete", "score",
                                      "answers", "in_progress", "ignore", "progress_updates"}));
  const std::vector<std::string> sceneKeys = Keys(FieldJson::ToJson(Scene()));
  // For the larger records only the count or the last key is checked, so a field added at the end
  // of Scene breaks both of these lines.
  EXPECT_EQ(sceneKeys.size(), 19u);
  EXPECT_EQ(sceneKeys.back(), "scene_asset_id");
  EXPECT_EQ(Keys(FieldJson::ToJson(App())).back(), "scenes");
}

TEST_F(RecordsTest, TimesReadAndWriteInTheDatePattern) {
  using namespace std::chrono;
  EXPECT_EQ(WebPlatformDatum::DATE_FORMAT, "yyyy-MM-dd HH:mm:ss.ffffff");
  Scene scene;
  // A leap day two seconds before midnight: adding 2 s must carry through minute, hour and day
  // into March 1, with the 125 microseconds kept.
  scene.created_at = "2024-02-29 23:59:58.000125";
  const auto created = scene.createdAt();
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(*created, sys_days(2024y / February / 29) + 23h + 59min + 58s + 125us);
  scene.updatedAt(*created + 2s);
  EXPECT_EQ(scene.updated_at, "2024-03-01 00:00:00.000125");
  EXPECT_EQ(scene.updatedAt(), *created + 2s);

  struct Case {
    const char* text;
    bool reads;
  };
  // The fraction may be missing, but a bare dot or a seventh digit is refused. So are an empty
  // text, a T between date and time, hour 24, and February 29 in 2023, which is no leap year.
  for (const Case& c :
       {Case{"2024-01-05 07:08:09.5", true}, Case{"2024-01-05 07:08:09", true}, Case{"", false},
        Case{"2023-02-29 00:00:00.000000", false}, Case{"2024-01-05T07:08:09.000000", false},
        Case{"2024-01-05 07:08:09.", false}, Case{"2024-01-05 07:08:09.1234567", false},
        Case{"2024-01-05 24:00:00.000000", false}}) {
    scene.created_at = c.text;
    EXPECT_EQ(scene.createdAt().has_value(), c.reads) << c.text;
  }
  // The fraction is scaled by its position: .5 is 500 ms, not 5 microseconds.
  scene.created_at = "2024-01-05 07:08:09.5";
  EXPECT_EQ(*scene.createdAt(), sys_days(2024y / January / 5) + 7h + 8min + 9s + 500ms);
}

TEST_F(RecordsTest, NestedRecordsAndListsRoundTrip) {
  const std::string text =
      R"({"id":"L","name_localized":{"en_us":"a","es_mx":"b","en_za":""},"version":3,)"
      R"("resource_data_ids":["d1"],"resource_data":[{"id":"d1","resource_type":"UIData"},)"
      R"({"id":"d2","resource_type":"ScenarioParameters"}],"loaded":true})";
  auto resource = std::make_shared<LearningResource>();
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(text, *resource));
  ASSERT_NE(resource->name_localized, nullptr);
  EXPECT_EQ(resource->name_localized->es_mx, "b");
  // A nested record that the text does not mention stays null instead of becoming an empty object.
  EXPECT_EQ(resource->description_localized, nullptr);
  // Of the two documents, d1 is UIData and d2 is ScenarioParameters, so the filter must pick the
  // second; a type with no match gives an empty list.
  ASSERT_EQ(resource->GetResourceDataOfType("ScenarioParameters").size(), 1u);
  EXPECT_EQ(resource->GetResourceDataOfType("ScenarioParameters")[0]->id, "d2");
  EXPECT_TRUE(resource->GetResourceDataOfType("Nothing").empty());

  auto again = std::make_shared<LearningResource>();
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(FieldJson::ToJson(*resource), *again));
  // Comparing the written texts covers the nested records too, without naming their fields one by
  // one.
  EXPECT_EQ(FieldJson::ToJson(*again), FieldJson::ToJson(*resource));
  EXPECT_TRUE(again->loaded);
  EXPECT_EQ(again->version, 3);
}

TEST_F(RecordsTest, LevelModeNamesMatchExactly) {
  struct Case {
    const char* text;
    LevelMode mode;
  };
  // The match is case-sensitive, and a text that names no mode, such as "Training" or an empty
  // one, gives none instead of an error.
  for (const Case& c : {Case{"training", LevelMode::training}, Case{"Training", LevelMode::none},
                        Case{"", LevelMode::none}, Case{"assessment", LevelMode::assessment},
                        Case{"challenge", LevelMode::challenge}}) {
    LearningResource resource;
    resource.level_mode = c.text;
    EXPECT_EQ(resource.level_mode_enum(), c.mode) << c.text;
  }
}

TEST_F(RecordsTest, LocalizedNamesUseOnlyTheOtherLanguagesWhenSet) {
  struct Case {
    const char* language;
    NameLocalizations names;
    std::string expected;
  };
  // The names stand in the order en_us, es_mx, en_za. For en_us the plain name wins even though
  // "english" is set, and for es_mx an empty translation falls back to the plain name, not to the
  // en_za one.
  const std::vector<Case> cases = {
      {"en_us", {"english", "", ""}, "plain"},
      {"es_mx", {"", "", "z"}, "plain"},
      {"es_mx", {"", "espanol", ""}, "espanol"},
      {"en_za", {"", "espanol", "za"}, "za"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ActivityController::language_str() = c.language;
    ActivityItem item;
    item.name = "plain";
    // Without a translations object the plain name must come back in every language tried here.
    EXPECT_EQ(item.GetLocalizedName(), "plain") << "no translations";
    item.name_localized = std::make_shared<NameLocalizations>(c.names);
    EXPECT_EQ(item.GetLocalizedName(), c.expected);
  }
}

TEST_F(RecordsTest, ContentIsReadAfreshFromTheMetadata) {
  auto resource = std::make_shared<LearningResource>();
  EXPECT_EQ(resource->content(), nullptr);
  LearningResourceContent content;
  content.launch_parameter = "door";
  // The overload with an argument writes the content into meta_data as JSON; the one without reads
  // it back from there. No content object is kept in between.
  resource->content(content);
  EXPECT_EQ(resource->meta_data, R"({"launch_parameter":"door"})");
  const auto first = resource->content();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->launch_parameter, "door");
  // The parent is a weak pointer, so a content object does not keep its resource alive.
  EXPECT_EQ(first->parent.lock(), resource);
  // Two reads give two objects, so callers must not compare them by pointer or expect a change in
  // one to show in the other.
  EXPECT_NE(resource->content(), first);
  // Metadata that is not JSON gives null, the same answer as for a resource without metadata.
  resource->meta_data = "encrypted text";
  EXPECT_EQ(resource->content(), nullptr);
}

TEST_F(RecordsTest, PasswordNeverTravelsAsJson) {
  User user("ana", "secret", "email");
  const std::string json = FieldJson::ToJson(user);
  EXPECT_EQ(json.find("secret"), std::string::npos);
  EXPECT_EQ(json.find("password"), std::string::npos);
  User read;
  // The password is also ignored on reading, while the name next to it shows that the rest of the
  // text was applied.
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(R"({"password":"p","name":"n"})", read));
  EXPECT_TRUE(read.password.empty());
  EXPECT_EQ(read.name, "n");
}

TEST_F(RecordsTest, ResourceDataResetForgetsTheFetchedText) {
  // Set before the document is made, because the constructor copies the current app id.
  ActivityController::currentAppId("APP");
  auto document = std::make_shared<ResourceData>("UIData", "{}");
  EXPECT_EQ(document->app_id, "APP");
  document->json_url = "u";
  document->jsonDataReceived = true;
  // An entry without any handlers is enough to show that Reset empties the queue.
  document->callbacks.emplace_back(nullptr, nullptr, nullptr);
  document->Reset();
  EXPECT_TRUE(document->json_text.empty());
  EXPECT_TRUE(document->json_url.empty());
  EXPECT_TRUE(document->callbacks.empty());
  EXPECT_FALSE(document->jsonDataReceived);
}

TEST_F(RecordsTest, EmptyListAndBadReplies) {
  script->Always(engine::HttpMethod::Get, std::string(kRoot) + "/app",
                 engine::ScriptedResponse::Text(200, "[]"));
  std::shared_ptr<DatumCollection<App>> apps;
  PlatformBridge::List<App>(
      "/app", [&](std::shared_ptr<DatumCollection<App>> r) { apps = r; }, Progress(), Error());
  engine::Player::Run(2);
  // An empty array is a valid reply: the caller gets a collection with no entries, not null.
  ASSERT_NE(apps, nullptr);
  EXPECT_TRUE(apps->Data.empty());
  EXPECT_EQ(script->requests().back().url, std::string(kRoot) + "/app") << "no cache busting";

  // A list whose second entry has a wrong kind delivers nothing.
  outcome.clear();
  // The collection starts with one entry, so the size shows the outcome: still 1 means that the
  // bad reply neither cleared it nor added the readable first record.
  auto kept = std::make_shared<DatumCollection<App>>();
  kept->Data.push_back(std::make_shared<App>());
  // This answer takes the place of the empty list for the same URL.
  script->Always(engine::HttpMethod::Get, std::string(kRoot) + "/app",
                 engine::ScriptedResponse::Text(200, R"([{"name":"a"},{"name":5}])"));
  PlatformBridge::ListOverwrite<App>("/app", kept, Progress(), Error());
  engine::Player::Run(2);
  EXPECT_EQ(kept->Data.size(), 1u);
  ASSERT_EQ(outcome.size(), 2u);
  EXPECT_NE(outcome[0], "error ''");
}

TEST(NormalizeUrlTest, DropsDefaultPortsAndFoldsSchemeAndHost) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A port is dropped only where it is the default of its scheme, 443 for https and 80 for http,
  // so 8765 stays. Scheme and host are lowered while path and query keep their case, a missing
  // path becomes a slash, and a relative target comes back unchanged.
  for (const Case& c :
       {Case{"HTTPS://Platform.Test:443/a/B?x=Y", "https://platform.test/a/B?x=Y"},
        Case{"http://h:80/p", "http://h/p"}, Case{"http://h:8765/p", "http://h:8765/p"},
        Case{"https://h?q=1", "https://h/?q=1"}, Case{"/relative", "/relative"}}) {
    EXPECT_EQ(PlatformBridge::NormalizeUrl(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
