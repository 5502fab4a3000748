/*
 * Exercises two loading paths against scripted downloads: texture descriptions that become
 * materials on renderers, and audio locations that become clips on a source. A description is
 * either built and applied directly, or queued by Initialize into a loading bucket that the test
 * drains by hand before running player frames to bring in the image. Audio loaders ask a shared
 * manager for clips, and frames move both the downloads and the clock forward. In both paths,
 * requests for the same address join one download. Buckets, scene textures and loader managers are
 * shared between tests, so the fixtures reset much of this state around a test.
 */
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "platform/assets/AudioLoader.h"
#include "platform/assets/AudioLoaderManager.h"
#include "platform/assets/MaterialHelper.h"
#include "platform/assets/S3Texture.h"
#include "platform/assets/S3TextureLoader.h"
#include "platform/assets/S3TextureLoaderManager.h"
#include "tests/platform/assets/AssetTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Json::JsonLoaderObject;
using Json::LoadingBucket;
using WebPlatform::S3Texture;

// Adds the loading buckets and the list of scene textures to the state that is reset. Both are
// cleared after the base SetUp and before the base TearDown.
class MaterialsAndAudioTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    JsonLoaderObject::loadingBuckets().clear();
    S3Texture::Clear();
  }
  void TearDown() override {
    S3Texture::Clear();
    JsonLoaderObject::loadingBuckets().clear();
    AssetTest::TearDown();
  }
  // Runs every action queued in the bucket, as the loader's stage does.
  static std::size_t RunBucket(LoadingBucket::Bucket key) {
    auto found = JsonLoaderObject::loadingBuckets().find(key);
    // A bucket that nothing was queued into may not exist, which counts as zero actions.
    if (found == JsonLoaderObject::loadingBuckets().end()) return 0;
    auto& actions = found->second->actions;
    // The size is read again on every pass, so actions added to this bucket while it runs are run
    // and counted too. Nothing here empties the bucket afterwards.
    for (std::size_t i = 0; i < actions.size(); ++i)
      actions[i].InvokeAction();
    return actions.size();
  }
  // Describes a red material with one texture property whose image lies at url. A property needs
  // its value in the map for its kind and its kind in types, both under the same key. The name is
  // what a loader's UseMaterial is matched against.
  static S3Texture Description(const std::string& name, const std::string& url) {
    S3Texture t;
    auto& d = t.serializedMaterial;
    d.name = name;
    d.Add("_Color", std::any(engine::Color(1, 0, 0, 1)));
    d.types.Add("_Color", WebPlatform::SerializedMaterial::Colour);
    d.textures.Add("_MainTex", url);
    d.types.Add("_MainTex", WebPlatform::SerializedMaterial::Texture);
    d.properties.push_back("_MainTex");
    return t;
  }
};

// Each row pairs a _Mode with the render state it must produce. Mode 2, for example, gives queue
// 3000, blend factors 5 and 10, no depth writing and the keyword _ALPHABLEND_ON. Mode 7 stands for
// a value outside the table and must give the same state as mode 0.
TEST_F(MaterialsAndAudioTest, StandardBlendModesFollowTheTableAndAreStoredBack) {
  struct Case {
    float mode;
    int32_t queue;
    float src, dst, zwrite;
    std::string tag;
    std::vector<std::string> keywords;
  };
  const std::vector<Case> cases = {
      {0, 2000, 1, 0, 1, "", {}},
      {1, 2450, 1, 0, 1, "TransparentCutout", {"_ALPHATEST_ON"}},
      {2, 3000, 5, 10, 0, "Transparent", {"_ALPHABLEND_ON"}},
      {3, 3000, 1, 10, 0, "Transparent", {"_ALPHAPREMULTIPLY_ON"}},
      {7, 2000, 1, 0, 1, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    S3Texture t = Description("m", "");
    t.serializedMaterial.floats.Add("_Mode", c.mode);
    t.BuildMaterials();
    // A null renderer is accepted here: the material can still be read from the description, so no
    // scene object is needed.
    t.ApplyToRenderer(nullptr, 0);
    engine::Material* m = t.instancedMaterial.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->renderQueue(), c.queue);
    EXPECT_EQ(m->GetTag("RenderType"), c.tag);
    EXPECT_EQ(m->shaderKeywords(), c.keywords);
    EXPECT_FLOAT_EQ(m->GetFloat("_SrcBlend"), c.src);
    EXPECT_FLOAT_EQ(m->GetFloat("_DstBlend"), c.dst);
    EXPECT_FLOAT_EQ(m->GetFloat("_ZWrite"), c.zwrite);
    // The test put only _Mode into these floats, so the three values found here were written back
    // while the material was made.
    EXPECT_FLOAT_EQ(t.serializedMaterial.floats.at("_SrcBlend"), c.src);
    EXPECT_FLOAT_EQ(t.serializedMaterial.floats.at("_DstBlend"), c.dst);
    EXPECT_FLOAT_EQ(t.serializedMaterial.floats.at("_ZWrite"), c.zwrite);
    EXPECT_TRUE(engine::HasFlag(m->hideFlags(), engine::HideFlags::DontSave));
  }
}

// Starts from a renderer with one slot and applies to index 2, so the list must grow to three:
// slot 0 keeps its material, slot 1 stays null and slot 2 gets the new one.
TEST_F(MaterialsAndAudioTest, ApplyToRendererGrowsTheSlotsAndKeepsTheOthers) {
  auto* object = engine::SceneObject::Create("Box");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  engine::Material* own = engine::Material::Create("Standard");
  renderer->sharedMaterials(std::vector<engine::Material*>{own});
  S3Texture t = Description("m", "");
  t.BuildMaterials();
  t.ApplyToRenderer(renderer, 2);
  const auto& slots = renderer->sharedMaterials();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].get(), own);
  EXPECT_EQ(slots[1].get(), nullptr);
  EXPECT_EQ(slots[2].get(), t.instancedMaterial.get());
  EXPECT_EQ(t.instancedMaterial->GetColor("_Color"), engine::Color(1, 0, 0, 1));
  // An image-less texture property still gets its tiling and offset defaults.
  EXPECT_EQ(t.serializedMaterial.scales.at("_MainTex"), engine::Vector3(1, 1, 1));
  EXPECT_EQ(t.serializedMaterial.offsets.at("_MainTex"), engine::Vector3());
  // With no image to wait for, the load counts as complete without running a frame.
  EXPECT_FLOAT_EQ(t.DownloadProgress(), 1.0f);
}

// Progress stays at 0 through Initialize and the build, and reaches 1 after the frames that
// deliver the image. Both descriptions wait for the same address, so one request must serve them
// and both materials must point to the same texture.
TEST_F(MaterialsAndAudioTest, TwoDescriptionsShareOneDownloadAndItsTexture) {
  engine::Application::isPlaying(true);
  const std::string url = std::string(kCdn) + "/images/wood.png";
  script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
  S3Texture a = Description("a", url);
  S3Texture b = Description("b", url);
  a.Initialize();
  b.Initialize();
  EXPECT_FLOAT_EQ(a.DownloadProgress(), 0.0f);
  // Each Initialize queued one action, hence two.
  EXPECT_EQ(RunBucket(LoadingBucket::Bucket::Material), 2u);
  EXPECT_FLOAT_EQ(a.DownloadProgress(), 0.0f);  // built, image pending
  engine::Player::Run(4);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, url), 1u);
  EXPECT_FLOAT_EQ(a.DownloadProgress(), 1.0f);
  EXPECT_FLOAT_EQ(b.DownloadProgress(), 1.0f);
  ASSERT_NE(a.instancedMaterial->mainTexture(), nullptr);
  EXPECT_EQ(a.instancedMaterial->mainTexture(), b.instancedMaterial->mainTexture());
  // This list counts descriptions, not images: two entries although they share one texture.
  EXPECT_EQ(S3Texture::texturesInScene().size(), 2u);
  S3Texture::Clear();
  EXPECT_TRUE(S3Texture::texturesInScene().empty());
}

// The description's own download is already under way when GrabTexture asks for the same address,
// so the second request joins it. On failure its error callback runs once and its texture callback
// not at all. The message is the bridge's general one, not the response body "gone".
TEST_F(MaterialsAndAudioTest, AFailedImageEndsTheLoadAndEveryJoinedRequestHearsOfIt) {
  engine::Application::isPlaying(true);
  const std::string url = std::string(kCdn) + "/images/missing.png";
  script->Always(HttpMethod::Get, url, ScriptedResponse::Text(404, "gone"));
  S3Texture a = Description("a", url);
  a.Initialize();
  RunBucket(LoadingBucket::Bucket::Material);
  std::vector<std::string> joined;
  WebPlatform::S3TextureLoaderManager::Instance()->GrabTexture(
      url, [&](engine::Texture2D*) { joined.push_back("texture"); },
      [&](std::string e) { joined.push_back("error " + e); });
  engine::Player::Run(6);
  EXPECT_EQ(joined,
            (std::vector<std::string>{std::string("error ") + WebPlatform::Bridge::kNonTextError}));
  // Two requests were waiting on this download, yet the failure is logged once.
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "Fatal load error: There was a problem downloading a texture."),
            1u);
  // The URL is not kept as failed: a later request downloads again.
  EXPECT_FALSE(WebPlatform::S3TextureLoaderManager::Instance()->IsDownloading(url));
  // Empty callbacks are accepted, and being listed as downloading again is enough to show that the
  // failure was forgotten.
  WebPlatform::S3TextureLoaderManager::Instance()->GrabTexture(url, {}, {});
  EXPECT_TRUE(WebPlatform::S3TextureLoaderManager::Instance()->IsDownloading(url));
}

// The loader on Dome has no description of its own set up; it names "Night" and must show the
// material built by the loader on Sky.
TEST_F(MaterialsAndAudioTest, ATextureLoaderFollowsItsUseMaterialName) {
  engine::Application::isPlaying(true);
  auto* owner = engine::SceneObject::Create("Sky");
  auto* shared = owner->AddComponent<WebPlatform::S3TextureLoader>();
  shared->texture = Description("Night", "");
  auto* target = engine::SceneObject::Create("Dome");
  target->AddComponent<engine::MeshRenderer>();
  auto* loader = target->AddComponent<WebPlatform::S3TextureLoader>();
  loader->UseMaterial = "Night";
  // New components start during this frame, so the buckets are drained after it. Material goes
  // first, so the descriptions are built by the time the Texture actions run.
  engine::Player::Run(1);
  RunBucket(LoadingBucket::Bucket::Material);
  RunBucket(LoadingBucket::Bucket::Texture);
  auto* renderer = target->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(loader->loaded);
  EXPECT_EQ(renderer->sharedMaterial(), shared->texture.instancedMaterial.get());
  // A name no description carries applies nothing; a change is followed next frame.
  loader->UseMaterial = "Nowhere";
  engine::Player::Run(1);
  EXPECT_EQ(renderer->sharedMaterial(), shared->texture.instancedMaterial.get());
  loader->UseMaterial = "";
  engine::Player::Run(1);
  EXPECT_EQ(renderer->sharedMaterial(), loader->texture.instancedMaterial.get());
}

TEST_F(MaterialsAndAudioTest, BestMatchKeepsTheFirstOfTheLowestScores) {
  // The variants share a shader and differ in keywords alone, so nothing else can decide the
  // match.
  auto variant = [](std::vector<std::string> keywords) {
    engine::Material* m = engine::Material::Create("Standard");
    m->shaderKeywords(std::move(keywords));
    return m;
  };
  using H = WebPlatform::MaterialHelper;
  // Scores against {A}: 2, 1, 1.
  engine::Material* v0 = variant({"B", "C"});
  engine::Material* v1 = variant({});
  engine::Material* v2 = variant({"A", "B"});
  // v1 and v2 tie at 1, so their order in the list decides.
  EXPECT_EQ(H::BestMatch({"A"}, {v0, v1, v2}), v1);
  // Every score at 100 or more: the first.
  std::vector<std::string> many(120, "X");
  EXPECT_EQ(H::BestMatch(many, {v1, v2}), v1);
  // Repeats count separately: A is missing twice and B is present, which gives 2. For the same
  // reason the 120 equal entries above push the scores past 100.
  EXPECT_EQ(H::FindNumStringsInAMissingFromB({"A", "A", "B"}, {"B"}), 2);
}

// The bundle material's name is looked up among the JSON ids, not the JSON names: "Glass" finds
// the entry, and the result then takes the entry's own name. The final check renames the bundle
// material to one that no id matches and expects null.
TEST_F(MaterialsAndAudioTest, JsonMaterialsRebuildWithByteColoursClamped) {
  AssetPublish::JsonSceneHierarchy hierarchy;
  AssetPublish::JsonMaterial fade;
  fade.id = "Glass";
  fade.name = "Glass (rebuilt)";
  fade.color = AssetPublish::JsonColor{1.0f, 0.5f, 2.0f};  // blue above 1
  fade.transparent = "fade";
  fade.opacity = 0.5f;
  fade.textures = {{"_BumpMap", "n.png"}};
  hierarchy.materials = {fade};
  engine::Material* bundleMat = engine::Material::Create(engine::Shader::Find("Missing"));
  bundleMat->name("Glass");
  engine::Material* made =
      WebPlatform::MaterialHelper::ResurrectMaterialFromJson(hierarchy, *bundleMat);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Glass (rebuilt)");
  const engine::Color32 c = made->color();
  // Channels are cut to whole bytes, not rounded: 0.5 times 255 is 127.5 and becomes 127, for
  // green and for the opacity in alpha. The blue value 2.0 is limited to 255.
  EXPECT_EQ(c, engine::Color32(255, 127, 255, 127));
  EXPECT_FLOAT_EQ(made->GetFloat("_Mode"), 2.0f);
  EXPECT_EQ(made->renderQueue(), 3000);
  EXPECT_FLOAT_EQ(made->GetFloat("_ZWrite"), 0.0f);
  // The comparison includes order, so the keyword for the _BumpMap texture must be added before
  // the one for the fade mode.
  EXPECT_EQ(made->shaderKeywords(), (std::vector<std::string>{"_NORMALMAP", "_ALPHABLEND_ON"}));
  EXPECT_TRUE(engine::HasFlag(made->hideFlags(), engine::HideFlags::DontSave));
  bundleMat->name("Other");
  EXPECT_EQ(WebPlatform::MaterialHelper::ResurrectMaterialFromJson(hierarchy, *bundleMat), nullptr);
}

// --- Audio loaders.

class AudioLoaderTest : public MaterialsAndAudioTest {
 protected:
  // The virtual clock ties time to frames, 60 to the second, so delays and clip lengths can be
  // tested by counting frames. The manager remembers clips and failed addresses, so it is cleared
  // to keep one test's results out of the next.
  void SetUp() override {
    MaterialsAndAudioTest::SetUp();
    engine::Time::UseVirtualClock();
    engine::Application::isPlaying(true);
    WebPlatform::AudioLoaderManager::Instance()->Clear();
  }
  void TearDown() override {
    WebPlatform::AudioLoaderManager::Instance()->Clear();
    MaterialsAndAudioTest::TearDown();
  }
  // Returns a started loader that has its audio source but has not asked for its clips; that takes
  // a call to GetAudioClips. The frame run here also advances any loader created earlier.
  WebPlatform::AudioLoader* Loader(const std::string& name, std::vector<std::string> locations) {
    auto* loader = engine::SceneObject::Create(name)->AddComponent<WebPlatform::AudioLoader>();
    loader->locations = std::move(locations);
    engine::Player::Run(1);  // Start: takes an audio source
    return loader;
  }
  // The path is relative to BaseUrl, as in a loader's locations, while file names a sample in the
  // media directory. The answer can be given repeatedly, so a second request would show up in the
  // count instead of failing.
  void Serve(const std::string& path, const std::string& file) {
    script->Always(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + path,
                   ScriptedResponse::Bytes(200, Media(file)));
  }
};

// A loader counts as initialized when all its locations have ended, well or badly, so the 404 must
// not hold First back. With no locations at all this holds at once, before any frame has run.
TEST_F(AudioLoaderTest, LoadersShareOneDownloadAndFailuresStillCountAsEnded) {
  Serve("a.wav", "tone.wav");
  script->Always(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + "gone.wav",
                 ScriptedResponse::Text(404, "no"));
  auto* first = Loader("First", {"a.wav", "", "gone.wav"});
  auto* second = Loader("Second", {"a.wav"});
  auto* empty = Loader("Empty", {});
  empty->GetAudioClips();
  EXPECT_TRUE(empty->initialized);
  first->GetAudioClips();
  second->GetAudioClips();
  EXPECT_FALSE(first->initialized);
  engine::Player::Run(6);
  EXPECT_TRUE(first->initialized);
  EXPECT_TRUE(second->initialized);
  EXPECT_FALSE(first->loading);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + "a.wav"),
            1u);
  // Clips keep the index of their location: 0 is the shared a.wav, and 2 belongs to the failed
  // gone.wav and stays null.
  ASSERT_NE(first->clips[0].get(), nullptr);
  EXPECT_EQ(first->clips[0].get(), second->clips[0].get());
  EXPECT_EQ(first->clips[2].get(), nullptr);
  // The failed URL maps to no clip for the scenario: answered at once, no download.
  bool answered = false;
  WebPlatform::AudioLoaderManager::Instance()->GrabAudioClip(
      WebPlatform::AudioLoader::BaseUrl() + "gone.wav", engine::AudioType::Wav,
      [&](engine::AudioClip* clip) { answered = clip == nullptr; });
  // No frame has run since the call, so the callback must have come from inside it; the flag is
  // also false if a clip was passed.
  EXPECT_TRUE(answered);
}

// The first caller gave an error callback and hears the message there, without its clip callback
// being run. The joined caller gave none, so a null clip is how it learns of the failure. The
// comparison also fixes the order: joined callers are answered first.
TEST_F(AudioLoaderTest, JoinedRequestsOfAFailedDownloadAreAnsweredWithNoClip) {
  const std::string url = WebPlatform::AudioLoader::BaseUrl() + "gone.ogg";
  script->Always(HttpMethod::Get, url, ScriptedResponse::Text(500, "down"));
  std::vector<std::string> answers;
  auto* manager = WebPlatform::AudioLoaderManager::Instance();
  manager->GrabAudioClip(
      url, engine::AudioType::OggVorbis, [&](engine::AudioClip*) { answers.push_back("first"); },
      [&](std::string e) { answers.push_back("first error " + e); });
  manager->GrabAudioClip(url, engine::AudioType::OggVorbis, [&](engine::AudioClip* c) {
    answers.push_back(c == nullptr ? "joined none" : "joined clip");
  });
  engine::Player::Run(6);
  EXPECT_EQ(answers,
            (std::vector<std::string>{
                "joined none", std::string("first error ") + WebPlatform::Bridge::kNonTextError}));
}

// The two kinds of play leave different traces: an immediate one adds a one-shot and leaves the
// source's clip alone, a delayed one sets the clip when its time comes. The source's clip
// therefore shows whether the delayed play happened.
TEST_F(AudioLoaderTest, ADelayedPlayIsCancelledByAnImmediateOne) {
  Serve("a.wav", "tone.wav");
  Serve("b.wav", "tone.wav");
  auto* loader = Loader("Speaker", {"a.wav", "b.wav"});
  loader->GetAudioClips();
  engine::Player::Run(4);
  ASSERT_TRUE(loader->initialized);
  auto* source = loader->audioSource.get();
  ASSERT_NE(source, nullptr);
  loader->SetDelayForNextClip(2.0f);
  loader->LoadClipAndPlay(0);
  // The delay applies to one play: starting clip 0 uses it up, so the later play of clip 1 is
  // immediate.
  EXPECT_FLOAT_EQ(loader->delay, 0.0f);
  engine::Player::Run(60);  // one second
  EXPECT_EQ(source->clip(), nullptr);
  loader->LoadClipAndPlay(1);  // at once, over whatever plays
  EXPECT_EQ(source->oneShots().size(), 1u);
  // With the 60 frames before, this makes 180 frames or 3 seconds, well past the 2 seconds clip 0
  // was waiting for.
  engine::Player::Run(120);
  EXPECT_EQ(source->clip(), nullptr);  // the delayed play of clip 0 never came

  // Half a second is 30 frames, so the clip must still be absent after 20 and present after 40.
  loader->SetDelayForNextClip(0.5f);
  loader->LoadClipAndPlay(0);
  engine::Player::Run(20);
  EXPECT_EQ(source->clip(), nullptr);
  engine::Player::Run(20);
  EXPECT_EQ(source->clip(), loader->clips[0].get());
  EXPECT_FALSE(source->loop());
}

// The loop is queued before any clip has been requested, so it has to be held until GetAudioClips
// has brought the clip in, and then start with looping on.
TEST_F(AudioLoaderTest, QueuedPlaysWaitForSilenceAndOneShotsReportTheirEnd) {
  Serve("a.wav", "tone.wav");  // 0.1 s
  auto* loader = Loader("Speaker", {"a.wav"});
  EXPECT_FALSE(loader->IsPlaying("a.wav"));
  loader->LoadClipAndQueueLoop(0);  // waits for the downloads
  loader->GetAudioClips();
  engine::Player::Run(4);
  auto* source = loader->audioSource.get();
  EXPECT_EQ(source->clip(), loader->clips[0].get());
  EXPECT_TRUE(source->loop());

  // The loop plays the same a.wav, so it is stopped first; otherwise it could be what IsPlaying
  // reports below.
  source->Stop();
  bool done = false;
  loader->LoadClipAndPlayOneShot("a.wav", [&] { done = true; });
  engine::Player::Run(1);
  EXPECT_TRUE(loader->IsPlaying("a.wav"));
  // Twelve frames are 0.2 seconds, twice the length of the clip.
  engine::Player::Run(12);  // the 0.1 s clip has ended
  EXPECT_TRUE(done);
  EXPECT_FALSE(loader->IsPlaying("a.wav"));
}

TEST_F(AudioLoaderTest, TheMuteReachesEveryRegisteredLoaderAndLaterOnes) {
  using WebPlatform::AudioLoaderController;
  Serve("a.wav", "tone.wav");
  auto* first = Loader("First", {"a.wav"});
  auto* second = Loader("Second", {});
  first->GetAudioClips();
  engine::Player::Run(4);
  first->LoadClipAndLoop(0);
  // Makes sure that sound is playing, as the later check that muting stops it would otherwise
  // prove nothing.
  ASSERT_TRUE(first->audioSource->isPlaying());

  AudioLoaderController::RegisterAudioLoader(first);
  AudioLoaderController::RegisterAudioLoader(first);  // listed once
  AudioLoaderController::RegisterAudioLoader(second);
  // First was registered twice but is held once, so the count is first and second.
  ASSERT_EQ(AudioLoaderController::audioLoaders().size(), 2u);
  AudioLoaderController::Mute(true);
  EXPECT_TRUE(AudioLoaderController::mute());
  EXPECT_TRUE(first->audioSource->mute);
  EXPECT_TRUE(second->audioSource->mute);
  EXPECT_FALSE(first->audioSource->isPlaying()) << "muting stops the loader";

  // A loader registered while muted is muted at once; a removed one hears no more.
  auto* late = Loader("Late", {});
  AudioLoaderController::RegisterAudioLoader(late);
  EXPECT_TRUE(late->audioSource->mute);
  AudioLoaderController::DeregisterAudioLoader(second);
  AudioLoaderController::Mute(false);
  EXPECT_FALSE(first->audioSource->mute);
  EXPECT_FALSE(late->audioSource->mute);
  // Second was taken off the list while muted, so the unmute no longer reaches it and its source
  // stays muted.
  EXPECT_TRUE(second->audioSource->mute);
  EXPECT_EQ(AudioLoaderController::audioLoaders().size(), 2u);
  // The list is static and holds loaders made by this test, so they are taken out again before it
  // ends.
  AudioLoaderController::DeregisterAudioLoader(first);
  AudioLoaderController::DeregisterAudioLoader(late);
  EXPECT_TRUE(AudioLoaderController::audioLoaders().empty());
}

}  // namespace
}  // namespace Quorvanta::Tests
