// Loaded bundles: assets, scenes through the reader hooks, asynchronous loading, unload.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Reads a whole file as bytes. A file that cannot be opened gives an empty vector and reports
// nothing here.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stand-ins for the scene format: {"objects": ["name", ...]} makes root objects.
SceneObject* ReadTemplate(const std::string& json, const BundleAssetEntry& entry,
                          std::string* error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // can be reported through the error string.
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded()) {
    *error = "bad template " + entry.path;
    return nullptr;
  }
  // The object falls back to the manifest's name for the asset when the JSON has none.
  return SceneObject::Create(j.value("name", entry.name));
}

bool ReadScene(const std::string& json, Scene scene, std::string* error) {
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded()) {
    *error = "bad scene";
    return false;
  }
  (void)scene;  // objects made now go into the scene being built
  // Without an "objects" key this lookup yields null, over which the loop runs zero times, so the
  // scene is simply empty.
  for (const auto& name : j["objects"])
    SceneObject::Create(name.get<std::string>());
  return true;
}

// The two readers are hooks shared by all bundles, so they are installed for each test and removed
// after it. TearDown unloads the bundles with their assets first, while the world those assets
// live in still exists.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Bundle::SetTemplateReader(&ReadTemplate);
    Bundle::SetSceneReader(&ReadScene);
  }
  void TearDown() override {
    Bundle::UnloadAllBundles(true);
    Bundle::SetTemplateReader(nullptr);
    Bundle::SetSceneReader(nullptr);
    Engine::Reset();
  }

  // Builds a bundle with one asset of each kind and one scene. The tests rely on the manifest
  // order Chair, Wood, Tone when they index the loaded assets, and on the scene being known as
  // "Kitchen", the stem of its path.
  static std::vector<std::uint8_t> Pack() {
    BundleArchive a;
    a.manifest().name = "props";
    a.manifest().assets = {{"templates/Chair.json", BundleAssetType::Template, "Chair"},
                           {"textures/Wood.png", BundleAssetType::Texture, "Wood"},
                           {"audio/Tone.wav", BundleAssetType::Audio, "Tone"}};
    a.manifest().scenes = {"scenes/site/Kitchen.json"};
    a.Put("templates/Chair.json", R"({"name":"Chair"})");
    a.Put("textures/Wood.png", ReadFixture("pixels-4x2.png"));
    a.Put("audio/Tone.wav", ReadFixture("tone.wav"));
    a.Put("scenes/site/Kitchen.json", R"({"objects":["Sink","Stove"]})");
    return a.Write();
  }
};

TEST_F(BundleTest, LoadsAssetsInManifestOrderThroughTheHooks) {
  std::string error;
  Bundle* b = Bundle::LoadFromMemory(Pack(), &error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->name(), "props");
  EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"Chair", "Wood", "Tone"}));
  EXPECT_EQ(Bundle::GetAllLoadedBundles(), (std::vector<Bundle*>{b}));

  // The result follows the manifest, and the casts below check that each entry became the right
  // kind of object: a template through the hook, the picture as a texture and the sound as a clip.
  std::vector<Object*> assets = b->LoadAllAssets();
  ASSERT_EQ(assets.size(), 3u);
  auto* chair = dynamic_cast<SceneObject*>(assets[0]);
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->name(), "Chair");
  EXPECT_FALSE(chair->scene().isLoaded()) << "a template is an asset, out of every scene";
  // A template must not turn up in searches of the world, although it is a SceneObject like those
  // that do.
  EXPECT_EQ(SceneObject::Find("Chair"), nullptr);
  auto* wood = dynamic_cast<Texture2D*>(assets[1]);
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->name(), "Wood");
  EXPECT_EQ(wood->width(), 4);
  auto* tone = dynamic_cast<AudioClip*>(assets[2]);
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->samples(), 2205);
  // The vectors compare pointers, so equality means the second call returned the same objects and
  // not new copies.
  EXPECT_EQ(b->LoadAllAssets(), assets);  // loaded once
  EXPECT_EQ(b->LoadAsset("Wood"), wood);
  EXPECT_EQ(b->LoadAsset("Nothing"), nullptr);
}

// A request does no visible work until a frame runs, which gives the caller time to attach its
// handler. The completion is signalled once.
TEST_F(BundleTest, AsynchronousLoadCompletesInALaterFrame) {
  Bundle* b = Bundle::LoadFromMemory(Pack());
  ASSERT_NE(b, nullptr);
  auto request = b->LoadAllAssetsAsync();
  EXPECT_FALSE(request->isDone());
  int completions = 0;
  auto c = request->completed().Connect([&](AsyncOperation&) { ++completions; });
  Player::Frame();
  ASSERT_TRUE(request->isDone());
  EXPECT_FALSE(request->failed());
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(request->allAssets().size(), 3u);
  // For a request covering several assets, asset() is the first one in manifest order.
  EXPECT_EQ(request->asset()->name(), "Chair");

  auto late = b->LoadAllAssetsAsync();
  // The bundle goes away while a request is pending. The request still has to finish, marked as
  // failed, or code waiting for isDone would wait forever.
  b->Unload(false);
  Player::Frame();
  EXPECT_TRUE(late->isDone());
  EXPECT_TRUE(late->failed());
}

TEST_F(BundleTest, ItsScenesLoadAdditivelyByNameWhileItIsLoaded) {
  // A scene that is loaded beforehand shows that the additive load leaves it in place.
  SceneManager::RegisterScene("Base");
  SceneManager::LoadScene("Base");
  Bundle* b = Bundle::LoadFromMemory(Pack());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"scenes/site/Kitchen.json"}));
  EXPECT_EQ(b->SceneText("scenes/site/Kitchen.json"), R"({"objects":["Sink","Stove"]})");
  // Loading the bundle registered its scene under the file's stem, without folders or extension,
  // so the program can load it like one of its own.
  EXPECT_TRUE(SceneManager::IsRegistered("Kitchen"));

  auto op = SceneManager::LoadSceneAsync("Kitchen", LoadSceneMode::Additive);
  // Waits for at most 5 frames, so a load that never finishes fails the test instead of hanging
  // it.
  ASSERT_TRUE(Player::RunUntil([&] { return op->isDone(); }, 5));
  Scene kitchen = SceneManager::GetSceneByName("Kitchen");
  ASSERT_TRUE(kitchen.isLoaded());
  // The two roots are Sink and Stove, made by ReadScene while the new scene was being built.
  EXPECT_EQ(kitchen.rootCount(), 2);
  EXPECT_TRUE(SceneManager::GetSceneByName("Base").isLoaded());
  SceneManager::SetActiveScene(kitchen);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Kitchen");

  b->Unload(false);
  // Unloading takes the name back, so the scene cannot be loaded again, while the copy already in
  // the world stays.
  EXPECT_FALSE(SceneManager::IsRegistered("Kitchen"));
  EXPECT_TRUE(kitchen.isLoaded());  // what was loaded stays
}

// A Ref compares equal to null once its object is destroyed, which lets the test see what an
// unload removed. Passing false ends only the bundle, and passing true also destroys the assets
// loaded from it. The raw bundle pointers must not be used after either call.
TEST_F(BundleTest, UnloadEndsTheBundleAndOptionallyWhatItLoaded) {
  Bundle* keep = Bundle::LoadFromMemory(Pack());
  Ref<Object> chair(keep->LoadAsset("Chair"));
  Ref<Object> wood(keep->LoadAsset("Wood"));
  Ref<Bundle> keepRef(keep);
  keep->Unload(false);
  EXPECT_EQ(keepRef, nullptr);
  EXPECT_NE(chair, nullptr);
  EXPECT_NE(wood, nullptr);

  Bundle* drop = Bundle::LoadFromMemory(Pack());
  Ref<Object> chair2(drop->LoadAsset("Chair"));
  Ref<Object> wood2(drop->LoadAsset("Wood"));
  Bundle::UnloadAllBundles(true);
  EXPECT_EQ(chair2, nullptr);
  EXPECT_EQ(wood2, nullptr);
  EXPECT_TRUE(Bundle::GetAllLoadedBundles().empty());
}

TEST_F(BundleTest, BrokenBundlesAndMissingHooksAreReportedNotFatal) {
  std::string error;
  EXPECT_EQ(Bundle::LoadFromMemory(std::vector<std::uint8_t>{1, 2, 3}, &error), nullptr);
  EXPECT_FALSE(error.empty());

  // Both hooks are removed before loading, and the bundle must still load, since they are needed
  // only when a template or scene is read.
  Bundle::SetTemplateReader(nullptr);
  Bundle::SetSceneReader(nullptr);
  Bundle* b = Bundle::LoadFromMemory(Pack());
  LogCapture log;
  // The texture and the sound need no hook. The unreadable template is left out of the list, so
  // there is no null entry in its place.
  EXPECT_EQ(b->LoadAllAssets().size(), 2u);  // the template cannot be read
  EXPECT_EQ(log.Count(LogLevel::Error, "no template reader"), 1u);
  // The load succeeds even though nothing can fill the scene. The result is a loaded scene with no
  // roots and one logged error.
  EXPECT_TRUE(SceneManager::LoadScene("Kitchen", LoadSceneMode::Additive));
  EXPECT_EQ(log.Count(LogLevel::Error, "no scene reader"), 1u);
  EXPECT_EQ(SceneManager::GetSceneByName("Kitchen").rootCount(), 0);
}

TEST_F(BundleTest, ASceneNameTakenByTheProgramIsNotReplaced) {
  // The program takes the name before the bundle is loaded, so the bundle must give way with a
  // warning and register nothing.
  SceneManager::RegisterScene("Kitchen", [](Scene) { SceneObject::Create("Original"); });
  LogCapture log;
  Bundle* b = Bundle::LoadFromMemory(Pack());
  EXPECT_TRUE(b->registeredScenes().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "exists already"), 1u);
  b->Unload(true);
  // Unloading may remove only the names the bundle registered itself, so the program's scene
  // survives it.
  EXPECT_TRUE(SceneManager::IsRegistered("Kitchen"));
  SceneManager::UnregisterScene("Kitchen");
}

TEST_F(BundleTest, ANewWorldForgetsTheBundlesAndTheirScenes) {
  ASSERT_NE(Bundle::LoadFromMemory(Pack()), nullptr);
  EXPECT_TRUE(SceneManager::IsRegistered("Kitchen"));
  // No unload call comes before this, so the reset alone has to clear both the list of bundles and
  // the scene names they added.
  Engine::Reset();
  EXPECT_TRUE(Bundle::GetAllLoadedBundles().empty());
  EXPECT_FALSE(SceneManager::IsRegistered("Kitchen"));
}

}  // namespace
}  // namespace engine
