/*
 * Checks a folder-backed platform store by sending it requests and comparing the statuses, bodies
 * and files it answers with. Login yields a session token, which Call then passes along with a
 * method, a target and a body; requests that need a session answer 401 without one. Several tests
 * also go behind the store's back, writing or reading files in its folder, to compare what is on
 * disk with what is served. The content root is state held by the store: it has to be set before a
 * read that should show an address.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/local/LocalPlatformStore.h"
#include "tests/platform/LocalStoreFixture.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using WebPlatform::Local::LocalPlatformStore;
using WebPlatform::Local::LocalRequest;
using WebPlatform::Local::LocalResponse;
using Json = nlohmann::json;

// The fixture store, beside a secret that no path may reach.
class LocalPlatformStoreTest : public LocalStoreFixture {
 protected:
  LocalPlatformStoreTest() : LocalStoreFixture("qv-store") {}
  void SetUp() override {
    LocalStoreFixture::SetUp();
    // The file lies one level above the store folder and is the target of the symlink made in the
    // content test. It has to exist, or that link could be answered 404 merely for dangling.
    std::ofstream(folder.path() / "secret.txt") << "outside";
  }
  using LocalStoreFixture::Login;
  // Declaring a Login here would hide the inherited ones by name, so the using-declaration above
  // is what keeps the two-argument form this one forwards to callable.
  std::string Login(const std::string& password = "learner-pass") {
    return Login("learner", password);
  }
};

// The path is split at its slashes before escapes are decoded, so A%2FB stays one segment, "A/B",
// and the path gives three segments instead of four. A target without a leading slash, with a
// cut-off escape (%2) or with digits that are not hex (%zz) gives no request at all.
TEST_F(LocalPlatformStoreTest, TargetsSplitIntoDecodedSegmentsAndQueries) {
  const auto request = LocalRequest::FromTarget("GET", "/app/A%2FB/scene?version=5&random=x%20y");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->segments, (std::vector<std::string>{"app", "A/B", "scene"}));
  EXPECT_EQ(request->query.at("version"), "5");
  EXPECT_EQ(request->query.at("random"), "x y");
  EXPECT_FALSE(LocalRequest::FromTarget("GET", "app").has_value());
  EXPECT_FALSE(LocalRequest::FromTarget("GET", "/a%2").has_value());
  EXPECT_FALSE(LocalRequest::FromTarget("GET", "/a%zz").has_value());
}

TEST_F(LocalPlatformStoreTest, LoginIssuesASessionForTheRightPasswordOnly) {
  EXPECT_TRUE(Login("wrong").empty());
  const std::string token = Login();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(Login(), token) << "every login a new session";
  const LocalResponse members = Call("GET", "/member?app=Furnaces", {}, token);
  ASSERT_EQ(members.status, 200);
  EXPECT_EQ(Json::parse(members.body).at(0).at("role").at("permissions").at(1), "SceneCreate");
  // With a valid session, an app that lists no membership for the user is an empty list, not an
  // error.
  EXPECT_EQ(Call("GET", "/member?app=Other", {}, token).body, "[]");
  EXPECT_EQ(Call("GET", "/member?app=Furnaces").status, 401);
  EXPECT_EQ(Call("GET", "/member?app=Furnaces", {}, "forged").status, 401);
}

TEST_F(LocalPlatformStoreTest, WritesNeedAValidSession) {
  const std::vector<std::pair<std::string, std::string>> writes = {
      {"POST", "/attempt"},
      {"PUT", "/app/app-furnaces/resource_data/rd-system"},
      {"POST", "/app/app-furnaces/scene"},
      {"DELETE", "/app/app-furnaces/scene/scene-1"},
      {"PUT", "/learning_resource/lr-1"},
  };
  for (const auto& [method, target] : writes) {
    // The body is valid JSON, so a 401 here cannot be a complaint about its syntax.
    EXPECT_EQ(Call(method, target, "{}").status, 401) << method << " " << target;
    EXPECT_EQ(Call(method, target, "{}", "forged").status, 401) << method << " " << target;
  }
  // A status alone would not show that the refused DELETE requests left the record in place.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "store/scenes/scene-1.json"));
  const std::string token = Login();
  const LocalResponse created = Call("POST", "/attempt", R"({"score":0.5})", token);
  ASSERT_EQ(created.status, 200) << created.body;
  const Json attempt = Json::parse(created.body);
  EXPECT_EQ(attempt.at("score"), 0.5);
  EXPECT_EQ(attempt.at("id").get<std::string>().size(), 36u);
  EXPECT_EQ(Json::parse(Call("GET", "/attempt", {}, token).body).size(), 1u);
}

TEST_F(LocalPlatformStoreTest, RecordsAreReadOnTheirPaths) {
  struct Case {
    std::string target;
    int status;
    std::string id;  // of the record, or of the first entry of a list
  };
  // An app itself is looked up by name, so /app/Furnaces is found and /app/app-furnaces is not,
  // while the paths below an app take its id. A scene is found only under its own app. The escaped
  // slashes in ..%2Fusers%2Flearner decode into a single record id, "../users/learner", which must
  // not be followed as a path.
  const std::vector<Case> cases = {
      {"/app", 200, "app-furnaces"},
      {"/app/Furnaces?version=5&random=1", 200, "app-furnaces"},
      {"/app/app-furnaces", 404, ""},
      {"/app/app-furnaces/scene/scene-1?version=5", 200, "scene-1"},
      {"/app/other/scene/scene-1", 404, ""},
      {"/app/app-furnaces/resource_data", 200, "rd-params"},
      {"/app/app-furnaces/resource_data/rd-system", 200, "rd-system"},
      {"/learning_resource/lr-1?random=1", 200, "lr-1"},
      {"/learning_resource?scene_id=scene-1", 200, "lr-1"},
      {"/scene_asset_version/sav-1", 200, "sav-1"},
      {"/learning_resource/..%2Fusers%2Flearner", 404, ""},
      {"/learning_resource/.hidden", 404, ""},
      {"/nowhere", 404, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const LocalResponse response = Call("GET", c.target);
    EXPECT_EQ(response.status, c.status);
    // The rows expecting 404 carry no id, and their bodies are not parsed.
    if (c.id.empty()) continue;
    const Json json = Json::parse(response.body);
    EXPECT_EQ((json.is_array() ? json.at(0) : json).at("id"), c.id);
  }
}

TEST_F(LocalPlatformStoreTest, ContentNeverLeavesItsFolder) {
  const LocalResponse image = Call("GET", "/images/Thumb_ChallengeMode.jpg");
  ASSERT_EQ(image.status, 200);
  EXPECT_EQ(image.file.filename(), "Thumb_ChallengeMode.jpg");
  // The link's own path is inside the images folder, so only resolving it reveals that it leads
  // out.
  std::filesystem::create_symlink(folder.path() / "secret.txt",
                                  folder.path() / "store/cdn/images/link.txt");
  for (const char* target : {"/images/../../secret.txt", "/images/..%2F..%2Fsecret.txt",
                             "/images/%2E%2E/users/learner.json", "/images/link.txt",
                             "/images/missing.png", "/users/learner.json", "/images/a%5C..%5Cb"}) {
    // Paths that lead outside get the same 404 as the plainly absent missing.png, so the answer
    // does not tell whether something exists there.
    EXPECT_EQ(Call("GET", target).status, 404) << target;
  }
  // No token is sent, yet the answer is 405 and not 401: the method is turned down ahead of any
  // session check.
  EXPECT_EQ(Call("PUT", "/images/Thumb_ChallengeMode.jpg", "x").status, 405);
}

TEST_F(LocalPlatformStoreTest, RecordsAndSceneDescriptionsNameTheStoresOwnRoot) {
  const std::filesystem::path root = folder.path() / "store";
  std::ofstream(root / "scenes/scene-rooted.json")
      << R"({"id": "scene-rooted", "app_id": "app-furnaces",
            "scene_json": "{{content_root}}/scene_json/rooted.json"})";
  std::filesystem::create_directories(root / "cdn/scene_json");
  std::ofstream(root / "cdn/scene_json/rooted.json")
      << R"({"url": "{{content_root}}/images/a.png", "again": "{{content_root}}"})";

  // Without a root the token stays as it is stored.
  EXPECT_EQ(Json::parse(Call("GET", "/app/app-furnaces/scene/scene-rooted").body)["scene_json"],
            "{{content_root}}/scene_json/rooted.json");

  // The same record was just read without a root, so this also shows that the address is filled in
  // when reading and not fixed by the first read.
  store.contentRoot("http://127.0.0.1:9");
  EXPECT_EQ(Json::parse(Call("GET", "/app/app-furnaces/scene/scene-rooted").body)["scene_json"],
            "http://127.0.0.1:9/scene_json/rooted.json");
  const LocalResponse description = Call("GET", "/scene_json/rooted.json");
  ASSERT_EQ(description.status, 200);
  EXPECT_EQ(
      Json::parse(description.body),
      Json::parse(R"({"url": "http://127.0.0.1:9/images/a.png", "again": "http://127.0.0.1:9"})"));
}

// A record saved with the store's address in it (as it was read) is stored with the token,
// so that the next run, on another port, still finds its files; another address stays.
TEST_F(LocalPlatformStoreTest, ASavedRecordKeepsTheTokenInPlaceOfTheStoresAddress) {
  store.contentRoot("http://127.0.0.1:9");
  const std::string token = Login();
  // Port 90 begins with the store's own port 9. Replacing the bare prefix would turn the second
  // address into {{content_root}}0/b.png; the first and third are the store's, once followed by a
  // path and once ending the text.
  const std::string answers =
      "http://127.0.0.1:9/images/a.png http://127.0.0.1:90/b.png http://127.0.0.1:9";
  const LocalResponse created = Call("POST", "/attempt", Json{{"answers", answers}}.dump(), token);
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string id = Json::parse(created.body).at("id");
  std::ifstream file(folder.path() / "store/attempts" / (id + ".json"));
  ASSERT_TRUE(file) << "the attempt is stored";
  const Json stored = Json::parse(file);
  EXPECT_EQ(stored.at("answers"),
            "{{content_root}}/images/a.png http://127.0.0.1:90/b.png {{content_root}}");
  // Read back, it names this run's address again.
  EXPECT_EQ(Json::parse(Call("GET", "/attempt", {}, token).body).at(0).at("answers"), answers);
}

// Records are kept parsed between requests: each read must still give what the file holds
// now, after the store's own writes (replace, delete), a change of the address it fills
// in, and a file replaced beside the store.
TEST_F(LocalPlatformStoreTest, AKeptRecordIsReadFreshAfterEveryChange) {
  const std::string token = Login();
  // Gives the score, -1 when the record has none, or the negated status when the read fails, so a
  // 404 becomes -404 and cannot pass for a score. The scores used are exact in binary, which lets
  // them be compared with EXPECT_EQ.
  const auto score = [&](const std::string& id) {
    const LocalResponse read = Call("GET", "/attempt/" + id, {}, token);
    return read.status == 200 ? Json::parse(read.body).value("score", -1.0) : -read.status;
  };
  const LocalResponse created = Call("POST", "/attempt", R"({"score":0.25})", token);
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string id = Json::parse(created.body).at("id");
  EXPECT_EQ(score(id), 0.25);
  EXPECT_EQ(score(id), 0.25) << "read again from the kept record";

  ASSERT_EQ(Call("PUT", "/attempt/" + id, R"({"score":0.5})", token).status, 200);
  EXPECT_EQ(score(id), 0.5) << "a replaced record";
  EXPECT_EQ(Json::parse(Call("GET", "/attempt", {}, token).body).at(0).at("score"), 0.5)
      << "a listing after the write";

  // Replaced beside the store, the way an editor saves (a new file moved over the old).
  const std::filesystem::path file = root() / "attempts" / (id + ".json");
  Json outside = Json::parse(std::ifstream(file));
  outside["score"] = 0.75;
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // rename. Writing in the same folder keeps the rename within one file system, where it replaces
  // the old file in one step.
  std::ofstream(root() / "attempts" / "edited.tmp") << outside.dump();
  std::filesystem::rename(root() / "attempts" / "edited.tmp", file);
  EXPECT_EQ(score(id), 0.75) << "a file replaced beside the store";
  // Rewritten in place to another length.
  outside["score"] = 0.125;
  // Truncating keeps the same file, unlike the rename above, so only its contents, length and
  // write time can give the change away.
  std::ofstream(file, std::ios::trunc) << outside.dump(2);
  EXPECT_EQ(score(id), 0.125) << "a file rewritten in place";

  outside["note"] = "{{content_root}}/a.png";
  std::ofstream(file, std::ios::trunc) << outside.dump(4);
  store.contentRoot("http://127.0.0.1:9");
  EXPECT_EQ(Json::parse(Call("GET", "/attempt/" + id, {}, token).body).at("note"),
            "http://127.0.0.1:9/a.png");
  // Nothing is written between the two reads; only the root changes. A kept record with the first
  // address already filled in would still answer with port 9.
  store.contentRoot("http://127.0.0.1:10");
  EXPECT_EQ(Json::parse(Call("GET", "/attempt/" + id, {}, token).body).at("note"),
            "http://127.0.0.1:10/a.png")
      << "the address filled in is this run's";

  ASSERT_EQ(Call("DELETE", "/attempt/" + id, {}, token).status, 200);
  EXPECT_EQ(score(id), -404) << "a removed record";
  // The listing must forget the record too, not only the read by id; it was the single attempt, so
  // the list is empty.
  EXPECT_TRUE(Json::parse(Call("GET", "/attempt", {}, token).body).empty());
}

}  // namespace
}  // namespace Quorvanta::Tests
