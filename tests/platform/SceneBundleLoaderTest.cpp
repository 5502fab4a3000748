// Scene bundles: the size estimate, the download, the scene inside, and every failure
// offering a retry.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/LoadingBucket.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/SceneBundleLoader.h"
#include "tests/core/PlatformFixture.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using namespace WebPlatform;

// The address the loader must ask for: the content delivery root from the settings, the bundle
// folder, and the scene's assetbundle_url. Scripted replies are set for this exact text.
constexpr const char* kBundleUrl = "https://cdn.test/scene_bundles/Android/kitchen.bundle";

TEST(SceneBundleShareTest, TheBundleHoldsMoreOfTheBarTheLargerItIs) {
  // The share grows from 0.05 at zero bytes to 0.225 at 30 MiB. On the same slope 120 MiB would
  // give 0.75, but the result stops at 0.4, which is also the answer when the length is missing or
  // is not a number.
  const std::vector<std::pair<std::optional<std::string>, float>> cases = {
      {std::to_string(30 * 1024 * 1024), 0.225f},
      {"0", 0.05f},
      {std::to_string(120LL * 1024 * 1024), 0.4f},
      {std::nullopt, 0.4f},
      {"not a number", 0.4f},
  };
  for (const auto& [length, share] : cases)
    EXPECT_NEAR(SceneBundleLoader::ShareOfBar(length), share, 1e-6f) << length.value_or("none");
}

// Runs the loader against scripted replies, with bundles packed on the fly. Start begins a load,
// Frames moves it forward, and the members below record what the loader reported.
class SceneBundleLoaderTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    PlatformSettings::current() = PlatformSettings::Local();
    // The two roots have different hosts, so a request built from the wrong one would miss the
    // scripted replies.
    PlatformSettings::current().storage_bucket_root = "https://store.test";
    PlatformSettings::current().content_delivery_root = "https://cdn.test";
    // Stands in for the real scene reader: it ignores the text and creates one object whose name
    // shows that a bundle scene was read. Returning true means the scene was read.
    engine::Bundle::SetSceneReader([](const std::string&, engine::Scene, std::string*) {
      engine::SceneObject::Create("FromBundle");
      return true;
    });
    engine::SceneObject::Create("DialogManager")->AddComponent<UI::DialogManager>();
    scene = std::make_shared<Scene>();
    scene->id = "scene-b";
    scene->assetbundle_url = "kitchen.bundle";
    // Names the scene to open inside the bundle; the packed files are called Kitchen.json to match
    // it.
    scene->engine_scene_url = "Kitchen";
    loader = SceneBundleLoader::Instance();
  }
  void TearDown() override {
    PlatformFixture::TearDown();
    // The settings are shared by the process, so the test hosts must be replaced before other
    // tests use them.
    PlatformSettings::Reload();
  }
  // A packed bundle of the given files (path -> text).
  std::vector<std::uint8_t> Pack(const std::vector<std::pair<std::string, std::string>>& files) {
    // The counter gives each bundle its own source folder, so files from an earlier call do not
    // end up in a later bundle.
    const std::filesystem::path source = folder.path() / ("src" + std::to_string(++packed));
    for (const auto& [path, text] : files) {
      std::filesystem::create_directories((source / path).parent_path());
      std::ofstream(source / path) << text;
    }
    const std::filesystem::path file = folder.path() / ("b" + std::to_string(packed) + ".bundle");
    std::string error;
    EXPECT_TRUE(engine::BundleArchive::PackFolder(source, file, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file; the two iterators are the start and the end of the stream.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Start() {
    loader->LoadScene(
        scene, [this](float p) { progress.push_back(p); }, [this] { ++finished; });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }
  // Returns only the alerts on display, since a closed one may still exist as an object.
  static std::vector<UI::DialogAlert*> Alerts() {
    std::vector<UI::DialogAlert*> shown;
    for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>())
      if (alert->isShown()) shown.push_back(alert);
    return shown;
  }
  void ExpectRetryAlert() {
    const std::vector<UI::DialogAlert*> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->titleText, "Download Error");
    // Only the start of the message is fixed, because a reason may follow it.
    EXPECT_EQ(alerts[0]->bodyText.rfind(SceneBundleLoader::kDownloadError, 0), 0u)
        << alerts[0]->bodyText;
    EXPECT_EQ(alerts[0]->affirmativeButtonText, "Retry");
  }

  qv::test::TempDir folder{"qv-scenebundle"};
  int packed = 0;
  std::shared_ptr<Scene> scene;
  SceneBundleLoader* loader = nullptr;
  std::vector<float> progress;
  // A count instead of a flag, so that a second call of the finish callback would show.
  int finished = 0;
};

TEST_F(SceneBundleLoaderTest, TheBundleSceneIsLoadedNextToTheOthersAndMadeActive) {
  engine::HttpHeaders headers;
  // The length is what the HEAD reply claims, not the size of the small bundle sent below. It
  // decides the share of the bar, 0.225 for 30 MiB.
  headers.Set("Content-Length", std::to_string(30 * 1024 * 1024));
  script->Queue(HttpMethod::Head, kBundleUrl, ScriptedResponse::Text(200, "", headers));
  // The scene lies in a subfolder of scenes, so it has to be found by its file name and not by a
  // fixed path.
  script->Queue(HttpMethod::Get, kBundleUrl,
                ScriptedResponse::Bytes(200, Pack({{"scenes/levels/Kitchen.json", "{}"}}))
                    .WithDownloadSteps({0.5f}));
  // Taken before the load, to check later that this scene was not replaced.
  const engine::Scene before = engine::SceneManager::GetActiveScene();
  Start();
  // The load advances with the frames: size request, download, opening the bundle, then loading
  // its scene.
  Frames(10);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(Json::LoadingBucket::sceneBundleAmt(), 0.225f, 1e-6f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Kitchen");
  EXPECT_TRUE(before.isLoaded()) << "loaded additively";
  EXPECT_NE(engine::SceneObject::Find("FromBundle"), nullptr);
  ASSERT_NE(loader->bundle.get(), nullptr);
  EXPECT_FALSE(progress.empty());
  EXPECT_TRUE(Alerts().empty());

  loader->UnloadScene();
  Frames(1);
  EXPECT_EQ(loader->bundle.get(), nullptr);
}

TEST_F(SceneBundleLoaderTest, AFailedDownloadOffersARetryThatLoadsWithoutProgress) {
  // The HEAD answer stands for both loads, because the retry asks for the size again.
  script->Always(HttpMethod::Head, kBundleUrl, ScriptedResponse::Text(200, ""));
  // Two failures are needed: the download repeats itself once before the user is asked. With the
  // retry below that makes three GET requests in all.
  script->Queue(HttpMethod::Get, kBundleUrl, ScriptedResponse::Error("connection reset"));
  script->Queue(HttpMethod::Get, kBundleUrl, ScriptedResponse::Error("connection reset"));
  Start();
  Frames(10);
  EXPECT_EQ(finished, 0);
  EXPECT_FLOAT_EQ(Json::LoadingBucket::sceneBundleAmt(), 0.4f) << "no length: 0.4";
  ExpectRetryAlert();

  // The retry scripts steps at 0.3 and 0.6 that would add reports if progress were still passed
  // on, so an unchanged count proves that it is not.
  const std::size_t reports = progress.size();
  script->Queue(HttpMethod::Get, kBundleUrl,
                ScriptedResponse::Bytes(200, Pack({{"scenes/Kitchen.json", "{}"}}))
                    .WithDownloadSteps({0.3f, 0.6f}));
  Alerts()[0]->AffirmativeButtonClicked();
  Frames(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(progress.size(), reports) << "the retried download reports no progress";
  EXPECT_EQ(script->CountRequests(HttpMethod::Head, kBundleUrl), 2u);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, kBundleUrl), 3u);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Kitchen");
}

TEST_F(SceneBundleLoaderTest, ABundleWithoutASceneIsAFailureWithRetryNotAWait) {
  script->Always(HttpMethod::Head, kBundleUrl, ScriptedResponse::Text(200, ""));
  // One reply is enough here: the transfer succeeds and the automatic repeat is not used. The
  // archive is readable but has nothing under scenes, so the load must end in an alert instead of
  // waiting for a scene.
  script->Queue(HttpMethod::Get, kBundleUrl,
                ScriptedResponse::Bytes(200, Pack({{"templates/Chair.json", "{}"}})));
  Start();
  Frames(10);
  EXPECT_EQ(finished, 0);
  ExpectRetryAlert();

  script->Queue(HttpMethod::Get, kBundleUrl,
                ScriptedResponse::Bytes(200, Pack({{"scenes/Kitchen.json", "{}"}})));
  Alerts()[0]->AffirmativeButtonClicked();
  Frames(10);
  EXPECT_EQ(finished, 1);
}

TEST_F(SceneBundleLoaderTest, BytesThatAreNoBundleAreAFailureWithRetry) {
  script->Always(HttpMethod::Head, kBundleUrl, ScriptedResponse::Text(200, ""));
  // The status is 200, so the failure can come only from reading the four bytes as a bundle.
  script->Always(HttpMethod::Get, kBundleUrl,
                 ScriptedResponse::Bytes(200, std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}));
  Start();
  Frames(10);
  EXPECT_EQ(finished, 0);
  ExpectRetryAlert();
}

// Bytes the bundle reader refuses fail the load with the reader's own reason, in the log
// and in the message.
TEST_F(SceneBundleLoaderTest, TheBundleReadersReasonReachesTheLogAndTheMessage) {
  // Packed correctly first and altered afterwards, so the fault lies within the data. XOR with a
  // value other than zero changes each byte it touches.
  std::vector<std::uint8_t> damaged = Pack({{"scenes/Kitchen.json", std::string(4000, 'k')}});
  // Inside the first entry's data, past its local header.
  for (std::size_t i = 60; i < 80 && i < damaged.size(); ++i)
    damaged[i] ^= 0x5a;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // The reasons are searched for as parts of the message. For the damaged entry only the reader's
  // prefix is checked, while an empty reply has a text without that prefix.
  const Case cases[] = {
      {"not a bundle", {'n', 'o', 'p', 'e'}, "Bundle: not a readable zip archive"},
      {"a damaged entry", damaged, "Bundle: "},
      {"an empty reply", {}, "The response has no body"},
  };
  script->Always(HttpMethod::Head, kBundleUrl, ScriptedResponse::Text(200, ""));
  UI::DialogAlert* shown = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the "Bundle: " of the second case would also be found in the log line left by
    // the first.
    log.Clear();
    script->Queue(HttpMethod::Get, kBundleUrl, ScriptedResponse::Bytes(200, c.bytes));
    // The first case starts the load, each next one is its retry.
    if (shown == nullptr) {
      Start();
    } else {
      shown->AffirmativeButtonClicked();
    }
    Frames(10);
    EXPECT_EQ(finished, 0);
    ExpectRetryAlert();
    const std::vector<UI::DialogAlert*> alerts = Alerts();
    // The ASSERT in ExpectRetryAlert ends that helper but not this test, so the list is checked
    // again before its first entry is used.
    if (alerts.empty()) return;
    shown = alerts[0];
    const std::string body = shown->bodyText;
    EXPECT_NE(body.find(c.reason), std::string::npos) << body;
    // The general message must not take the place of the specific reason.
    EXPECT_EQ(body.find("ended without a bundle"), std::string::npos) << body;
    EXPECT_GE(log.Count(engine::LogLevel::Error, c.reason), 1u);
  }
}

// A bundle scene that does not read fails the load like a scene description that does
// not, with Retry, and the reader's reason in the message.
TEST_F(SceneBundleLoaderTest, ASceneThatDoesNotReadIsAFailureWithRetryAndItsReason) {
  // Replaces the reader from SetUp with one that accepts only an empty object and otherwise gives
  // a reason. The error pointer may be null, so it is checked before it is written.
  engine::Bundle::SetSceneReader([](const std::string& text, engine::Scene, std::string* error) {
    if (text == "{}") return true;
    if (error) *error = "the scene document does not parse";
    return false;
  });
  script->Always(HttpMethod::Head, kBundleUrl, ScriptedResponse::Text(200, ""));
  script->Queue(HttpMethod::Get, kBundleUrl,
                ScriptedResponse::Bytes(200, Pack({{"scenes/Kitchen.json", "{\"broken\": ["}})));
  Start();
  Frames(10);
  EXPECT_EQ(finished, 0);
  ExpectRetryAlert();
  EXPECT_NE(Alerts()[0]->bodyText.find("the scene document does not parse"), std::string::npos)
      << Alerts()[0]->bodyText;
  // A scene whose reading failed must not stay behind as loaded under the name the retry is going
  // to use.
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("Kitchen").isLoaded());

  // The retry downloads the bundle again, so a corrected one on the server is picked up.
  script->Queue(HttpMethod::Get, kBundleUrl,
                ScriptedResponse::Bytes(200, Pack({{"scenes/Kitchen.json", "{}"}})));
  Alerts()[0]->AffirmativeButtonClicked();
  Frames(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Kitchen");
}

}  // namespace
}  // namespace Quorvanta::Tests
