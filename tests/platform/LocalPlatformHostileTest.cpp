// The local platform's store under hostile and careless input: every refused write leaves
// the store exactly as it was, and no stored record can break what others are served.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/local/LocalPlatformStore.h"
#include "tests/platform/LocalStoreFixture.h"
#include "tests/support/SeedCorpus.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using WebPlatform::Local::LocalPlatformStore;
using WebPlatform::Local::LocalRequest;
using WebPlatform::Local::LocalResponse;
using Json = nlohmann::json;

// Deep(2) gives {"a":[[]]}: the arrays are properly closed, so only the depth, and not the syntax,
// can be the reason for a refusal.
std::string Deep(int depth) {
  return R"({"a":)" + std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']') + "}";
}

class LocalPlatformHostileTest : public LocalStoreFixture {
 protected:
  LocalPlatformHostileTest() : LocalStoreFixture("qv-hostile") {}
  // The added user has only the Read permission. The password hash comes from the store's own
  // function, so the normal login accepts it.
  void SetUp() override {
    LocalStoreFixture::SetUp();
    // A learner without the author's permission.
    std::ofstream(root() / "users/student.json")
        << Json{{"username", "student"},
                {"salt", "s"},
                {"password_sha256", LocalPlatformStore::HashPassword("s", "student-pass")},
                {"members", {{"Furnaces", {{"role", {{"permissions", Json::array({"Read"})}}}}}}}}
               .dump();
  }
  // The tests fetch the token before taking their first snapshot, so nothing a login writes can
  // show up as a difference.
  std::string Author() { return Login("learner", "learner-pass"); }
  // Every file of the store (links as their targets' names) with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    // Keys are paths relative to the root, so two equal maps mean the same names with the same
    // contents. Folders are not recorded, and the iterator does not enter linked folders, so
    // whatever lies behind such a link has to be checked separately.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
      const std::string name = std::filesystem::relative(entry.path(), root()).string();
      // Links must be tested first, because the check for a regular file follows them and would
      // record the target's bytes instead.
      if (entry.is_symlink()) {
        files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        files[name] = qv::test::ReadFile(entry.path().string());
      }
    }
    return files;
  }
};

TEST_F(LocalPlatformHostileTest, DeepBodiesAreRefusedAndTheStoreIsUnchanged) {
  const std::string token = Author();
  const auto before = Snapshot();
  struct Case {
    std::string method;
    std::string target;
  };
  for (const Case& c : std::vector<Case>{{"PUT", "/interaction_helper/rd-system"},
                                         {"POST", "/learning_resource"},
                                         {"PUT", "/learning_resource/lr-1"},
                                         {"POST", "/app/app-furnaces/resource_data"},
                                         {"POST", "/attempt"}}) {
    SCOPED_TRACE(c.method + " " + c.target);
    EXPECT_EQ(Call(c.method, c.target, Deep(100000), token).status, 400);
    // A depth of 200 is refused just as 100000 is, while 120 is accepted below, so the limit lies
    // between 120 and 200 arrays.
    EXPECT_EQ(Call(c.method, c.target, Deep(200), token).status, 400);
  }
  // Compared before the accepted write that follows, which is allowed to change the store.
  EXPECT_EQ(Snapshot(), before);
  // A body at the limit is taken.
  EXPECT_EQ(Call("PUT", "/interaction_helper/rd-system", Deep(120), token).status, 200);
}

// The files are planted directly, past the check on writing, so the reading side has to cope with
// them itself. Asked for by id they give 404, and the listing leaves them out without failing.
TEST_F(LocalPlatformHostileTest, ADeepStoredRecordIsNotServedAndTheOthersAre) {
  std::ofstream(root() / "learning_resources/lr-deep.json") << Deep(100000);
  std::ofstream(root() / "resource_data/rd-deep.json") << Deep(100000);
  EXPECT_EQ(Call("GET", "/learning_resource/lr-deep").status, 404);
  EXPECT_EQ(Call("GET", "/app/app-furnaces/resource_data/rd-deep").status, 404);
  const LocalResponse list = Call("GET", "/learning_resource");
  ASSERT_EQ(list.status, 200);
  EXPECT_EQ(Json::parse(list.body).size(), 1u);
}

TEST_F(LocalPlatformHostileTest, APlantedNonTextSceneIdBreaksNoListing) {
  std::ofstream(root() / "learning_resources/lr-bad.json")
      << R"({"id": "lr-bad", "scene_id": ["scene-1"]})";
  std::ofstream(root() / "apps/app-bad.json") << R"({"id": "app-bad", "name": 7})";
  // The planted scene_id is an array that contains "scene-1", yet it must neither match the filter
  // nor stop the listing.
  const LocalResponse byScene = Call("GET", "/learning_resource?scene_id=scene-1");
  ASSERT_EQ(byScene.status, 200);
  const Json list = Json::parse(byScene.body);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], "lr-1");
  // The lookup by name has to pass over the record whose name is the number 7.
  EXPECT_EQ(Call("GET", "/app/Furnaces").status, 200);

  // Written through the platform, the wrong type is refused.
  const std::string token = Author();
  const auto before = Snapshot();
  EXPECT_EQ(Call("POST", "/learning_resource", R"({"scene_id": {"x": 1}})", token).status, 400);
  EXPECT_EQ(Call("PUT", "/learning_resource/lr-1", R"({"scene_id": 5})", token).status, 400);
  EXPECT_EQ(Snapshot(), before);
}

// Covers three places where bytes can arrive undecodable: a form field, the path and the query.
// All are refused before anything is written.
TEST_F(LocalPlatformHostileTest, NonUtf8TextIsA400WithAPlainReasonAndLeavesNoFile) {
  const std::string token = Author();
  const auto before = Snapshot();
  LocalRequest login = *LocalRequest::FromTarget("POST", "/auth");
  // The user name and password are valid, so the provider field alone causes the refusal. The
  // request is built by hand because it needs form fields.
  login.form = {{"username", "learner"}, {"password", "learner-pass"}, {"provider", "\xff\xfe"}};
  const LocalResponse refused = store.Handle(login);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(Json::parse(refused.body)["error"], "the request is not valid UTF-8");
  // In %C3%28 the first byte opens a two-byte sequence and the second, an opening parenthesis,
  // cannot continue it. It stands in the query, so an otherwise valid path does not help.
  for (const char* target : {"/app/%FF%FE/scene", "/app/app-furnaces/resource_data?x=%C3%28",
                             "/learning_resource/%FF"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Call("POST", target, "{}", token).status, 400);
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(LocalPlatformHostileTest, RecordRoutesFollowNoLinkOutOfTheirFolder) {
  // Two kinds of link are set up: a record that points to a user's file inside the store, and a
  // whole record folder that points outside it.
  std::filesystem::create_symlink(root() / "users/learner.json",
                                  root() / "learning_resources/lr-link.json");
  std::filesystem::create_directories(folder.path() / "elsewhere");
  std::ofstream(folder.path() / "elsewhere/rd-out.json") << R"({"id": "rd-out"})";
  std::filesystem::create_symlink(folder.path() / "elsewhere", root() / "scene_versions");
  const std::string token = Author();
  // Taken after the links exist, so they belong to the expected state and must themselves survive
  // the refused calls.
  const auto before = Snapshot();

  EXPECT_EQ(Call("GET", "/learning_resource/lr-link").status, 404);
  const std::string list = Call("GET", "/learning_resource").body;
  // A user's file contains this field, so finding it in the listing would mean that the linked
  // record was read.
  EXPECT_EQ(list.find("salt"), std::string::npos) << list;
  EXPECT_EQ(Call("PUT", "/learning_resource/lr-link", R"({"x": 1})", token).status, 404);
  EXPECT_EQ(Call("DELETE", "/learning_resource/lr-link", {}, token).status, 404);
  EXPECT_EQ(Call("GET", "/scene_version/rd-out").status, 404);
  // A linked folder lists as empty instead of failing the request.
  EXPECT_EQ(Call("GET", "/scene_version").body, "[]");
  EXPECT_EQ(Call("PUT", "/scene_version/rd-out", R"({"x": 1})", token).status, 404);
  EXPECT_EQ(Snapshot(), before);
  // Progress is not written through a linked folder either.
  std::filesystem::create_symlink(folder.path() / "elsewhere", root() / "interaction_helper");
  // The new link changes the store, so a fresh snapshot is needed to compare with.
  const auto linked = Snapshot();
  EXPECT_EQ(Call("PUT", "/interaction_helper/rd-system", R"({"x": 1})", token).status, 500);
  EXPECT_EQ(Snapshot(), linked);
  // Progress is kept under the user's name; a folder with that name here would mean the write had
  // followed the link.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "elsewhere/learner"));
  // The snapshot does not look behind linked folders, so the outside file is compared directly.
  EXPECT_EQ(qv::test::ReadFile((folder.path() / "elsewhere/rd-out.json").string()),
            R"({"id": "rd-out"})");
}

TEST_F(LocalPlatformHostileTest, OnlyAuthorsWriteAppContentLearnersTheirOwnProgress) {
  const std::string learner = Login("student", "student-pass");
  // Without a real session the refusals below would not say anything about permissions.
  ASSERT_FALSE(learner.empty());
  const auto before = Snapshot();
  struct Case {
    std::string method;
    std::string target;
  };
  // The cases span creating, changing and deleting across several kinds of record, with an empty
  // object as the body, so that the 403 reflects who is asking and not what is sent.
  for (const Case& c : std::vector<Case>{{"POST", "/learning_resource"},
                                         {"PUT", "/learning_resource/lr-1"},
                                         {"DELETE", "/learning_resource/lr-1"},
                                         {"POST", "/app/app-furnaces/resource_data"},
                                         {"PUT", "/app/app-furnaces/resource_data/rd-system"},
                                         {"DELETE", "/app/app-furnaces/scene/scene-1"},
                                         {"PUT", "/scene_asset_version/sav-1"}}) {
    SCOPED_TRACE(c.method + " " + c.target);
    EXPECT_EQ(Call(c.method, c.target, "{}", learner).status, 403);
  }
  // Checked before the permitted writes below, which do change the store.
  EXPECT_EQ(Snapshot(), before);
  // Reading stays open; the learner's own attempts and progress are written.
  EXPECT_EQ(Call("GET", "/learning_resource/lr-1", {}, learner).status, 200);
  // The same session that was refused above succeeds here, because attempts and progress belong to
  // the learner and need no author's permission.
  EXPECT_EQ(Call("POST", "/attempt", R"({"score": 1})", learner).status, 200);
  EXPECT_EQ(
      Call("PUT", "/interaction_helper/rd-system", R"({"percent_complete": 0.5})", learner).status,
      200);
  // An author writes content.
  EXPECT_EQ(Call("PUT", "/learning_resource/lr-1", R"({"scene_id": "scene-1"})", Author()).status,
            200);
}

}  // namespace
}  // namespace Quorvanta::Tests
