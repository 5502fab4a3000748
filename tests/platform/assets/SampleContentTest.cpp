/*
 * Runs one end-to-end load of the sample assets on disk: a textured material, an audio clip and a
 * gallery asset with two shells. SetUp registers the files below the sample folder as scripted
 * HTTP answers, so the loaders go through their usual requests without a network. The test builds
 * the scene objects, then alternates Player::Run with draining the shared loading buckets by hand,
 * and finally checks what arrived on the renderers, the audio loader and the shells. Buckets,
 * caches and the bundle template reader are static state, so they are reset around the test.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "platform/assets/AssetBundleReference.h"
#include "platform/assets/AudioLoader.h"
#include "platform/assets/AudioLoaderManager.h"
#include "platform/assets/JsonAssetBundleReader.h"
#include "platform/assets/S3Texture.h"
#include "platform/assets/S3TextureLoader.h"
#include "tests/platform/assets/AssetTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Json::JsonLoaderObject;
using Json::LoadingBucket;

const std::filesystem::path kSample = std::filesystem::path(QV_TEST_DATA_DIR) / "assets/sample";

// Binary mode keeps images and audio byte for byte. A file that cannot be opened gives an empty
// vector rather than an error, so a wrong path shows up later as a failed load.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample content, served as the content delivery network and the gallery serve it:
// "<cdn>/<path below cdn/>" and "<gallery>/asset/<id>?qa=1&particles=1".
class SampleContentTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    engine::Bundle::SetTemplateReader(JsonAssetBundle::JsonAssetBundleReader::Chain({}));
    // Buckets are static, so actions queued by an earlier test would otherwise be run by RunBucket
    // here.
    JsonLoaderObject::loadingBuckets().clear();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSample / "cdn")) {
      if (!entry.is_regular_file()) continue;
      // The path relative to cdn/ becomes the tail of the address: cdn/images/sample-wood.png
      // answers at kCdn + "/images/sample-wood.png", which the test's material names.
      const std::string path = std::filesystem::relative(entry.path(), kSample / "cdn").string();
      script->Always(HttpMethod::Get, std::string(kCdn) + "/" + path,
                     ScriptedResponse::Bytes(200, Bytes(entry.path())));
    }
    const auto record = Bytes(kSample / "gallery/asset/asset-sample-furnace.json");
    script->Always(HttpMethod::Get,
                   std::string(kGallery) + "/asset/asset-sample-furnace?qa=1&particles=1",
                   ScriptedResponse::Text(200, std::string(record.begin(), record.end())));
    engine::Application::isPlaying(true);
  }
  // Static state is cleared before the base class tears down its own part.
  void TearDown() override {
    engine::Bundle::SetTemplateReader(nullptr);
    WebPlatform::S3Texture::Clear();
    WebPlatform::AudioLoaderManager::Instance()->Clear();
    JsonLoaderObject::loadingBuckets().clear();
    AssetTest::TearDown();
  }
  // Runs the actions queued under one key, or does nothing when the key has no bucket. The actions
  // stay in the bucket, so a second call with the same key would run them again.
  static void RunBucket(LoadingBucket::Bucket key) {
    auto found = JsonLoaderObject::loadingBuckets().find(key);
    if (found == JsonLoaderObject::loadingBuckets().end()) return;
    auto& actions = found->second->actions;
    // The size is read again on each pass, so an action appended while the loop runs is run too.
    for (std::size_t i = 0; i < actions.size(); ++i)
      actions[i].InvokeAction();
  }
};

TEST_F(SampleContentTest, TheSampleLoadsItsTextureAudioAndGalleryAsset) {
  // A textured material on a box.
  auto* box = engine::SceneObject::Create("Box");
  box->AddComponent<engine::MeshRenderer>();
  auto* textured = box->AddComponent<WebPlatform::S3TextureLoader>();
  auto& d = textured->texture.serializedMaterial;
  d.name = "SampleWood";
  // One property is described in three places under the same name: its value, its type and its
  // entry in the property list.
  d.textures.Add("_MainTex", std::string(kCdn) + "/images/sample-wood.png");
  d.types.Add("_MainTex", WebPlatform::SerializedMaterial::Texture);
  d.properties.push_back("_MainTex");
  // An audio loader.
  auto* speaker = engine::SceneObject::Create("Speaker")->AddComponent<WebPlatform::AudioLoader>();
  speaker->locations = {"sample-hum.wav"};
  // The gallery asset: two tagged shells.
  auto* furnace = engine::SceneObject::Create("Furnace");
  for (int32_t uid : {1, 2}) {
    auto* shell = engine::SceneObject::Create("Shell", furnace->transform());
    // The uid tags tell the two shells apart. Filter and renderer start without mesh or material,
    // so whatever they hold at the end came from the load.
    shell->AddComponent<WebPlatform::AssetBundleTag>()->uid = uid;
    shell->AddComponent<engine::MeshFilter>();
    shell->AddComponent<engine::MeshRenderer>();
  }
  auto* reference = furnace->AddComponent<WebPlatform::AssetBundleReference>();
  reference->asset_id = "asset-sample-furnace";
  // Called once both shells exist, because the list is built from the furnace's transform.
  reference->buildChildList(furnace->transform());

  engine::Player::Run(1);
  // A bucket that is still empty is skipped silently, so a step moved too early fails only in the
  // checks below.
  RunBucket(LoadingBucket::Bucket::AssetBundle);
  speaker->GetAudioClips();
  RunBucket(LoadingBucket::Bucket::Material);
  engine::Player::Run(10);
  RunBucket(LoadingBucket::Bucket::Texture);

  engine::Material* wood = box->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  ASSERT_NE(wood, nullptr);
  ASSERT_NE(wood->mainTexture(), nullptr);
  EXPECT_EQ(wood->mainTexture()->width(), 4);
  EXPECT_TRUE(speaker->initialized);
  ASSERT_NE(speaker->clips[0].get(), nullptr);
  EXPECT_TRUE(reference->isResurrected());
  auto* cabinet = furnace->transform()->GetChild(0)->sceneObject();
  EXPECT_EQ(cabinet->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 3);
  engine::Material* steel = cabinet->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ(steel->name(), "SampleSteel");
  EXPECT_NE(steel->mainTexture(), nullptr);
  // Compares pointers: both shells must share one material instance, not two equal copies.
  EXPECT_EQ(steel, furnace->transform()
                       ->GetChild(1)
                       ->sceneObject()
                       ->GetComponent<engine::MeshRenderer>()
                       ->sharedMaterial());
}

}  // namespace
}  // namespace Quorvanta::Tests
