/*
 * Runs the client's bridges against a local platform server that works on a copy of the test
 * store. Each test starts requests over the real transport and pumps frames until the callbacks
 * have filled its variables or outcome. The first test is one long session in which later steps
 * use what earlier ones returned: the login gives the session, the resource gives the scene id,
 * and its version id goes into the attempt. The second fetches one served file and then an address
 * that points outside the served folder.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Player.h"
#include "platform/ActivityBridge.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/UserBridge.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using namespace WebPlatform;
using Local::LocalPlatformServer;

// The client against the local platform over loopback, on the real transport.
class LocalPlatformEndToEndTest : public PlatformCallbackTest {
 protected:
  // The order matters: the base sets up its folder first, the server starts next, and its root is
  // read only after a successful start because the port is not fixed. The transport is set last,
  // so it replaces whatever the base installed.
  void SetUp() override {
    PlatformCallbackTest::SetUp();
    if (!LocalPlatformServer::available()) GTEST_SKIP() << "this build carries no HTTP server";
    // The server gets a copy, so the attempts written by a test leave the checked-in data as it
    // was.
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store",
                          folder.path() / "store", std::filesystem::copy_options::recursive);
    server = std::make_unique<LocalPlatformServer>(folder.path() / "store");
    std::string error;
    ASSERT_TRUE(server->Start(0, &error)) << error;
    PlatformBridge::productionEndpointRoot() = server->root();
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
  }
  void TearDown() override {
    PlatformCallbackTest::TearDown();
    // The pointer is null when SetUp skipped the test, since TearDown runs even then.
    if (server) server->Stop();
  }
  // Runs frames, waiting for the network between them, until `done` holds.
  static bool Pump(const std::function<bool()>& done) {
    // The condition is checked before each round, so one that already holds costs no frame. Waits
    // of up to 10 ms over 500 rounds bound a failing test to roughly five seconds plus the frames.
    for (int i = 0; i < 500 && !done(); ++i) {
      engine::HttpClient::Main().Wait(std::chrono::milliseconds(10));
      engine::Player::Frame();
    }
    return done();
  }
  std::unique_ptr<LocalPlatformServer> server;
};

TEST_F(LocalPlatformEndToEndTest, LoginResourceSceneDocumentsAndAnAttempt) {
  // Login, with the membership of the current app.
  std::shared_ptr<User> user;
  // No progress callback is passed, so outcome holds a single entry and its arrival means the
  // login has ended.
  UserBridge::LogIn(
      "learner", "learner-pass", "email", [&](std::shared_ptr<User> u) { user = u; }, {}, Error());
  ASSERT_TRUE(Pump([&] { return !outcome.empty(); }));
  ASSERT_EQ(outcome, (std::vector<std::string>{"error ''"}));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->name, "Lee Learner");
  EXPECT_EQ(user->token.size(), 64u);
  ActivityController::currentAppName("Furnaces");
  // The membership arrives later than the login itself, and the check for an admin needs it, so
  // the test waits for it here.
  ASSERT_TRUE(Pump([&] { return user->member != nullptr; }));
  EXPECT_TRUE(UserBridge::userIsAdmin());

  // The learning resource, its scene and their documents.
  auto resource = std::make_shared<LearningResource>();
  resource->id = "lr-1";
  outcome.clear();
  // Fills the object passed in: only its id is set beforehand, and scene id, mode and version id
  // are read from the same object afterwards.
  ActivityBridge::GetLearningResourceOverwrite(resource, Progress(), Error());
  // Two entries, the error text and the closing report, mark the end of the request.
  ASSERT_TRUE(Pump([&] { return outcome.size() == 2; }));
  EXPECT_EQ(outcome[0], "error ''");
  EXPECT_EQ(resource->scene_id, "scene-1");
  EXPECT_EQ(resource->level_mode_enum(), LevelMode::training);

  auto wanted = std::make_shared<Scene>();
  wanted->app_id = "app-furnaces";
  wanted->id = resource->scene_id;
  std::shared_ptr<Scene> scene;
  ActivityBridge::GetScene<Scene>(wanted, [&](std::shared_ptr<Scene> s) { scene = s; });
  ASSERT_TRUE(Pump([&] { return scene != nullptr; }));
  ASSERT_EQ(scene->GetResourceDataOfType("SystemDefinition").size(), 1u);

  // Both fetches run at once and may end in either order.
  std::optional<std::string> definition;
  std::optional<std::string> parameters;
  ResourceDataExtensions::GetJsonData(scene->resource_data.at(0),
                                      [&](std::string t) { definition = std::move(t); });
  ResourceDataExtensions::GetJsonData(resource->GetResourceDataOfType("ScenarioParameters").at(0),
                                      [&](std::string t) { parameters = std::move(t); });
  // Waits for both texts, so it does not matter which fetch ends first.
  ASSERT_TRUE(Pump([&] { return definition && parameters; }));
  EXPECT_EQ(*definition, R"({"nodes":[]})");
  EXPECT_EQ(*parameters, R"([{"key":"fault","value":"none"}])");

  // An attempt is stored for the session's user; without a session it is refused.
  auto attempt =
      std::make_shared<Attempt>(resource->learning_resource_version_id, 1.0f, 0.75f, "[]");
  std::shared_ptr<Attempt> stored;
  UserBridge::CreateAttempt<Attempt>(attempt, [&](std::shared_ptr<Attempt> a) { stored = a; });
  ASSERT_TRUE(Pump([&] { return stored != nullptr; }));
  EXPECT_EQ(stored->score, 0.75f);
  EXPECT_EQ(stored->learning_resource_version_id, "lrv-1");
  EXPECT_EQ(stored->id.size(), 36u);

  // The same attempt is sent again, so the lost session is the only difference; the refusal names
  // the header that carried it.
  UserBridge::LogOut();
  outcome.clear();
  UserBridge::CreateAttempt<Attempt>(attempt, {}, Progress(), Error());
  ASSERT_TRUE(Pump([&] { return outcome.size() == 2; }));
  EXPECT_NE(outcome[0].find("X-Session-Token"), std::string::npos) << outcome[0];
}

TEST_F(LocalPlatformEndToEndTest, ContentDeliveryServesFilesAndNothingOutside) {
  std::vector<std::uint8_t> bytes;
  Bridge::SendRequestByte(
      engine::HttpRequest::Get(server->root() + "/images/Thumb_ChallengeMode.jpg"), {},
      [&](std::vector<std::uint8_t> b) { bytes = b; }, {}, {});
  ASSERT_TRUE(Pump([&] { return !bytes.empty(); }));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PNGDATA");

  // The encoded part decodes to "../../users/learner.json", which lies outside the served folder.
  Bridge::Get(server->root() + "/images/..%2F..%2Fusers%2Flearner.json", {}, Finished(), Progress(),
              Error());
  ASSERT_TRUE(Pump([&] { return outcome.size() == 2; }));
  // The prefix alone would also match the empty text of a success, so the next check rules that
  // out.
  EXPECT_EQ(outcome[0].rfind("error '", 0), 0u);
  EXPECT_NE(outcome[0], "error ''");
}

}  // namespace
}  // namespace Quorvanta::Tests
