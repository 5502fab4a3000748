/*
 * Tests saving, listing and loading of JSON prefabs, first the id and text helpers alone, then the
 * library against an HTTP server in the same process. The fixture starts that server on a copied
 * store, sends the client to it and logs in, so a library test begins with a logged-in user.
 * Results of requests arrive through callbacks while the client and the frames run. A test
 * therefore starts an operation, lets the callback set a local variable and calls Pump until that
 * variable shows the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/format/JsonPrefabReference.h"
#include "core/format/JsonPrefabSerializer.h"
#include "engine/host/Host.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Player.h"
#include "platform/PlatformSettings.h"
#include "platform/ResourceData.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Tests {
namespace {

using namespace Json::Prefabs;
using WebPlatform::ResourceData;

TEST(JsonPrefabSerializerIdTest, OnlyPlatformIdsNameALocalCopy) {
  for (const char* good : {"abc", "A-b_9", "0f3c2d1e-aaaa-bbbb-cccc-0123456789ab"}) {
    EXPECT_TRUE(JsonPrefabSerializer::IsValidRecordId(good)) << good;
    EXPECT_TRUE(JsonPrefabSerializer::LocalCopyPath(good).has_value()) << good;
  }
  // An accepted id becomes a file name, id plus ".json", under Assets/Resources. Separators, dots,
  // spaces, percent signs and the empty text are refused, and then there is no path at all.
  for (const char* bad : {"", "..", "../escape", "a/b", "a\\b", "a.b", "name with space", "x%2F"}) {
    EXPECT_FALSE(JsonPrefabSerializer::IsValidRecordId(bad)) << bad;
    EXPECT_FALSE(JsonPrefabSerializer::LocalCopyPath(bad).has_value()) << bad;
  }
}

TEST(JsonPrefabSerializerIdTest, GetFirstInstanceGivesTheFirstPlainValue) {
  struct Case {
    const char* member;
    const char* json;
    const char* value;
  };
  // The search goes in document order and into nested values: in the first case the inner true
  // comes before the outer false, so the result is "true". Numbers and booleans come back as text.
  // A missing member, an object as the value and text that does not parse all give an empty
  // result.
  const Case cases[] = {
      {"shouldCopy", R"({"a": {"shouldCopy": true}, "shouldCopy": false})", "true"},
      {"shouldCopy", R"({"shouldCopy": false})", "false"},
      {"ImageURL", R"([{"x": 1}, {"ImageURL": "http://i/1.png"}, {"ImageURL": "2"}])",
       "http://i/1.png"},
      {"count", R"({"count": 12})", "12"},
      {"missing", R"({"other": "missing"})", ""},
      {"obj", R"({"obj": {"k": 1}})", ""},
      {"x", "not json", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonPrefabSerializer::GetFirstInstance(c.member, c.json), c.value) << c.json;
  }
  std::string error;
  // The empty result alone does not tell a failure from a missing member; the optional error text
  // does, here for a member that holds an array.
  JsonPrefabSerializer::GetFirstInstance("obj", R"({"obj": [1]})", &error);
  EXPECT_FALSE(error.empty());
}

// The library against the local platform over loopback.
class JsonPrefabLibraryTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // Skipping returns from SetUp but TearDown still runs, which is why TearDown tests the server
    // pointer before using it.
    if (!WebPlatform::Local::LocalPlatformServer::available())
      GTEST_SKIP() << "this build carries no HTTP server";
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store",
                          folder.path() / "store", std::filesystem::copy_options::recursive);
    // The server is given the copy in the temporary folder, not the test data folder itself.
    server = std::make_unique<WebPlatform::Local::LocalPlatformServer>(folder.path() / "store");
    std::string error;
    ASSERT_TRUE(server->Start(0, &error)) << error;
    // The root is read after Start has succeeded. It replaces the kRoot that the base SetUp
    // stored, so this line must come after that call; the staging root stays as it was.
    WebPlatform::PlatformBridge::productionEndpointRoot() = server->root();
    // This replaces the scripted transport that the base fixture installed, so tests of this class
    // must not use the inherited script pointer.
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
    bool in = false;
    WebPlatform::UserBridge::LogIn("learner", "learner-pass", "email",
                                   [&](std::shared_ptr<WebPlatform::User>) { in = true; }, {}, {});
    // Logging in is part of the set-up because the platform refuses to create or update records
    // when logged out. If no user arrives in time, the fatal assertion keeps the test body from
    // running.
    ASSERT_TRUE(Pump([&] { return in; }));
  }
  void TearDown() override {
    // The base goes first: it puts another transport in place of the curl one before the server is
    // stopped.
    PlatformFixture::TearDown();
    if (server) server->Stop();
  }
  // Alternates between the HTTP client and one engine frame until the condition holds. With 10 ms
  // for each wait, 500 rounds bound the waiting at about five seconds. The condition is tested
  // before the first round, so one that already holds costs no frame, and once more at the end, so
  // success in the last round counts.
  static bool Pump(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      engine::HttpClient::Main().Wait(std::chrono::milliseconds(10));
      engine::Player::Frame();
    }
    return done();
  }
  std::vector<std::shared_ptr<ResourceData>> Library() {
    std::vector<std::shared_ptr<ResourceData>> records;
    bool listed = false;
    // The callback writes to locals by reference, so the function has to pump until it has run.
    JsonPrefabSerializer::ListJsonPrefabs([&](std::vector<std::shared_ptr<ResourceData>> r) {
      records = std::move(r);
      listed = true;
    });
    // An ASSERT cannot be used in a function that returns a value. On a timeout the failure is
    // recorded and the caller gets an empty list.
    EXPECT_TRUE(Pump([&] { return listed; }));
    return records;
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are on disk, since the result is compared with the
    // exact text Save returned. A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<WebPlatform::Local::LocalPlatformServer> server;
};

TEST_F(JsonPrefabLibraryTest, SavingCreatesThenUpdatesTheRecordAndItsLocalCopy) {
  engine::SceneObject* root = engine::SceneObject::Create("Valve");
  auto* reference = root->AddComponent<JsonPrefabReference>();
  reference->Name = "Gas valve";

  std::vector<std::string> outcomes;
  // Save returns the template's text at once; the outcome follows through the callback, where an
  // empty string means success.
  const std::string first =
      JsonPrefabSerializer::Save(root, [&](std::string e) { outcomes.push_back(e); });
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
  ASSERT_EQ(outcomes, std::vector<std::string>{""});
  // A successful create stores the new record's id in the reference. With that id set, the next
  // Save is an update.
  const std::string id = reference->PrefabId;
  ASSERT_TRUE(JsonPrefabSerializer::IsValidRecordId(id)) << id;
  const auto copy = engine::Host::dataPath() / "Assets/Resources" / (id + ".json");
  EXPECT_EQ(ReadFile(copy), first);

  // Only the scene object is renamed. The record's name comes from the reference, so it stays "Gas
  // valve" below while the stored text contains "Valve v2".
  root->name("Valve v2");
  const std::string second =
      JsonPrefabSerializer::Save(root, [&](std::string e) { outcomes.push_back(e); });
  ASSERT_TRUE(Pump([&] { return outcomes.size() == 2; }));
  EXPECT_EQ(outcomes[1], "");
  EXPECT_EQ(reference->PrefabId, id);
  EXPECT_EQ(ReadFile(copy), second);

  const std::vector<std::shared_ptr<ResourceData>> records = Library();
  // One record after two saves shows that the second did not create another.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->id, id);
  EXPECT_EQ(records[0]->name, "Gas valve");
  EXPECT_EQ(records[0]->resource_type, "JsonPrefab");
  EXPECT_EQ(records[0]->author, "Lee Learner");
  EXPECT_NE(records[0]->json_text.find("Valve v2"), std::string::npos);
}

TEST_F(JsonPrefabLibraryTest, FailuresReachTheCallerAndRefusedIdsWriteNothing) {
  engine::SceneObject* root = engine::SceneObject::Create("Valve");
  auto* reference = root->AddComponent<JsonPrefabReference>();
  std::vector<std::string> outcomes;
  const auto sink = [&](std::string e) { outcomes.push_back(e); };

  // An id that would lead out of the folder is refused before anything is sent.
  reference->PrefabId = "../../escape";
  // The refusal is reported before Save returns, so no pumping is needed here, and the returned
  // text is empty.
  EXPECT_EQ(JsonPrefabSerializer::Save(root, sink), "");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_NE(outcomes[0].find("not a platform id"), std::string::npos) << outcomes[0];
  // From Assets/Resources the two ".." steps lead back to the data folder, so this is where the
  // file would have landed.
  EXPECT_FALSE(std::filesystem::exists(engine::Host::dataPath() / "escape.json"));

  // An update the platform refuses (logged out) is reported, and PrefabId stays.
  WebPlatform::UserBridge::LogOut();
  reference->PrefabId = "no-such-record";
  outcomes.clear();
  // The text is returned even though the request fails later: a non-empty result does not mean
  // that the record was saved.
  EXPECT_FALSE(JsonPrefabSerializer::Save(root, sink).empty());
  ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
  EXPECT_NE(outcomes[0], "");
  EXPECT_EQ(reference->PrefabId, "no-such-record");

  // So is a create.
  reference->PrefabId.clear();
  outcomes.clear();
  JsonPrefabSerializer::Save(root, sink);
  ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
  EXPECT_NE(outcomes[0], "");
  // A create that fails must not leave an id behind, or the next Save would be taken for an
  // update.
  EXPECT_EQ(reference->PrefabId, "");
  // Listing still answers when logged out, and none of the failed saves left a record.
  EXPECT_TRUE(Library().empty());
}

TEST_F(JsonPrefabLibraryTest, LoadingByIdAppliesTheTemplateAndNamesTheInstance) {
  engine::SceneObject* root = engine::SceneObject::Create("Valve");
  auto* reference = root->AddComponent<JsonPrefabReference>();
  reference->Name = "Gas valve";
  bool saved = false;
  JsonPrefabSerializer::Save(root, [&](std::string) { saved = true; });
  ASSERT_TRUE(Pump([&] { return saved; }));
  const std::string id = reference->PrefabId;

  engine::SceneObject* placeholder = engine::SceneObject::Create("Placeholder");
  JsonPrefabReference* finished = nullptr;
  // The record has to be fetched first, so the direct result is null and the finished reference
  // comes through the callback.
  EXPECT_EQ(JsonPrefabSerializer::LoadPrefab(
                id, placeholder, [&](JsonPrefabReference* r) { finished = r; }, true),
            nullptr);
  ASSERT_TRUE(Pump([&] { return finished != nullptr; }));
  // The template went onto the given placeholder; no second object took its place.
  EXPECT_EQ(finished->sceneObject(), placeholder);
  EXPECT_EQ(finished->PrefabId, id);
  EXPECT_EQ(finished->Name, "Gas valve");

  // A name no record has loads nothing.
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  JsonPrefabSerializer::LoadPrefabByName("No such template", other);
  // No callback signals that a name was not found, so the test gives the lookup a fixed number of
  // frames before checking that nothing was added.
  engine::Player::Run(20);
  EXPECT_EQ(other->GetComponent<JsonPrefabReference>(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
