/*
 * Follows an asset bundle from its download to the rebuilding of a placed object. The fixture
 * packs a real bundle with one template into memory and installs a reader that builds a fixed tree
 * for it. Requests then go through AssetBundlerSingleton, which joins them per URL and keeps the
 * loaded root. On the other side AssetBundleReference fills the empty parts of a placed shell from
 * the template parts with the same tag uid. The template reader, the loading buckets and the
 * parameter lookup are static, so they have to be reset between tests.
 */
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "platform/assets/AssetBundleReference.h"
#include "tests/platform/assets/AssetTestSupport.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Json::JsonLoaderObject;
using Json::LoadingBucket;
using WebPlatform::AssetBundleReference;
using WebPlatform::AssetBundlerSingleton;
using WebPlatform::AssetBundleTag;

// The bundle's template: a root with two tagged parts sharing the material "Steel"; the
// reader below builds it whatever the text says.
engine::SceneObject* ReadGalleryTemplate(const std::string&, const engine::BundleAssetEntry& entry,
                                         std::string*) {
  // The entry's name comes from the file packed in SetUp, so "Furnace.json" yields the root
  // "Furnace" that the journals show.
  auto* root = engine::SceneObject::Create(entry.name);
  engine::Material* steel = engine::Material::Create("Standard");
  steel->name("Steel");
  steel->EnableKeyword("_NORMALMAP");
  for (int32_t uid : {1, 2}) {
    auto* part = engine::SceneObject::Create("Part" + std::to_string(uid), root->transform());
    part->AddComponent<AssetBundleTag>()->uid = uid;
    // The uid in the mesh name lets a test see which template part a shell was filled from.
    engine::Mesh* mesh = engine::Mesh::Create("mesh" + std::to_string(uid));
    mesh->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->triangles({0, 1, 2});
    part->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
    part->AddComponent<engine::MeshRenderer>()->sharedMaterials(
        std::vector<engine::Material*>{steel});
  }
  return root;
}

class AssetBundleTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    engine::Bundle::SetTemplateReader(&ReadGalleryTemplate);
    // The buckets are static; actions left by an earlier test would spoil the count of queued
    // actions.
    JsonLoaderObject::loadingBuckets().clear();
    qv::test::TempDir source{"qv-bundle"};
    std::filesystem::create_directories(source.path() / "templates");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before FromFolder reads it.
    std::ofstream(source.path() / "templates" / "Furnace.json") << "{}";
    std::string error;
    auto archive = engine::BundleArchive::FromFolder(source.path(), &error);
    ASSERT_TRUE(archive) << error;
    // Packed into bytes while the temporary folder still exists; the folder object ends with
    // SetUp, the bytes stay for the tests.
    bundleBytes = archive->Write();
  }
  void TearDown() override {
    // Own static state is put back before the base class tears down the rest.
    engine::Bundle::SetTemplateReader(nullptr);
    JsonLoaderObject::loadingBuckets().clear();
    AssetTest::TearDown();
  }
  std::string Url(const std::string& relative) {
    return AssetBundlerSingleton::GetPlatformFolder() + relative;
  }
  void Request(const std::string& url, const std::string& who) {
    // The error callback comes before the success callback here, unlike in AssetBridge.
    AssetBundlerSingleton::Instance()->GetAssetBundleByURL(
        url, [this, who] { outcome.push_back(who + " error"); },
        [this, who](engine::SceneObject* root) { outcome.push_back(who + " " + root->name()); });
  }
  // A placed shell tree: top object with the reference, two tagged empty parts.
  AssetBundleReference* PlaceShell(const std::string& name) {
    auto* top = engine::SceneObject::Create(name);
    // Uids 1 and 2 have a partner in the template, 9 has none and shows what happens to an
    // unmatched part.
    for (int32_t uid : {1, 2, 9}) {
      auto* part = engine::SceneObject::Create("Shell" + std::to_string(uid), top->transform());
      part->AddComponent<AssetBundleTag>()->uid = uid;
      part->AddComponent<engine::MeshFilter>();
      part->AddComponent<engine::MeshRenderer>();
    }
    auto* reference = top->AddComponent<AssetBundleReference>();
    // Called only after the parts exist, since the list is built from the children present at that
    // moment.
    reference->buildChildList(top->transform());
    return reference;
  }
  std::vector<std::uint8_t> bundleBytes;
};

TEST_F(AssetBundleTest, ThreeRequestsInAFrameShareOneDownloadJoinedOnesFirst) {
  const std::string url = Url("furnace.bundle");
  script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, bundleBytes));
  Request(url, "first");
  Request(url, "second");
  Request(url, "third");
  engine::Player::Run(4);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, url), 1u);
  // The requests that joined are answered first, in their own order, and the one that started the
  // download comes last.
  EXPECT_EQ(outcome,
            (std::vector<std::string>{"second Furnace", "third Furnace", "first Furnace"}));
  // A stored root answers inside the call.
  outcome.clear();
  Request(url, "later");
  EXPECT_EQ(outcome, (std::vector<std::string>{"later Furnace"}));
  // After UnloadSim the bundle is downloaded anew.
  AssetBundlerSingleton::Instance()->UnloadSim();
  Request(url, "again");
  engine::Player::Run(4);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, url), 2u);
}

TEST_F(AssetBundleTest, AFailedOrBundlelessDownloadIsReportedToEveryRequesterAndForgotten) {
  const std::string missing = Url("missing.bundle");
  const std::string text = Url("text.bundle");
  script->Always(HttpMethod::Get, missing, ScriptedResponse::Text(404, "no"));
  script->Always(HttpMethod::Get, text, ScriptedResponse::Text(200, "not a bundle"));
  Request(missing, "a");
  Request(missing, "b");
  Request(text, "c");
  engine::Player::Run(6);
  // The bundle-less reply fails at once; the 404 after its retry.
  EXPECT_EQ(outcome, (std::vector<std::string>{"c error", "b error", "a error"}));
  EXPECT_FALSE(AssetBundlerSingleton::Instance()->IsDownloading(missing));
  EXPECT_FALSE(AssetBundlerSingleton::Instance()->IsDownloading(text));
}

TEST_F(AssetBundleTest, UnloadBundlesAnswersRunningDownloadsWithAFailure) {
  const std::string url = Url("slow.bundle");
  script->Always(HttpMethod::Get, url,
                 ScriptedResponse::Bytes(200, bundleBytes).WithDownloadSteps({0.2f, 0.4f}));
  Request(url, "first");
  Request(url, "joined");
  AssetBundlerSingleton::Instance()->UnloadBundles();
  // Answered inside UnloadBundles, before any frame runs, in the usual order with the joined
  // request first.
  EXPECT_EQ(outcome, (std::vector<std::string>{"joined error", "first error"}));
  engine::Player::Run(6);  // the abandoned download's arrival answers nobody
  EXPECT_EQ(outcome.size(), 2u);
  EXPECT_EQ(AssetBundlerSingleton::Instance()->loadedAssetBundles.count(url), 0u);
}

TEST_F(AssetBundleTest, APlacedAssetIsRebuiltWithSharedMaterialsAndColliders) {
  // Must come before the shells are placed: adding the reference component while playing is what
  // queues its loading action.
  engine::Application::isPlaying(true);
  const std::string url = Url("furnace.bundle");
  script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, bundleBytes));
  AssetBundleReference* a = PlaceShell("FurnaceA");
  AssetBundleReference* b = PlaceShell("FurnaceB");
  // The url can still be set after placing, because it is read when the queued action runs, not
  // when the component is added.
  a->url = b->url = "furnace.bundle";
  // Marks only `a` as freshly placed from the gallery, which is what earns it colliders. The flag
  // is cleared once the rebuilding is done.
  a->AssetGalleryInitDL = true;
  // `at` throws if placing the shells did not create the bucket, so a missing queue fails here and
  // not further down.
  auto& actions =
      JsonLoaderObject::loadingBuckets().at(LoadingBucket::Bucket::AssetBundle)->actions;
  ASSERT_EQ(actions.size(), 2u);
  for (auto& action : actions)
    action.InvokeAction();
  engine::Player::Run(6);
  // Both references name the same bundle and start before a frame runs, so they share one
  // download.
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, url), 1u);
  EXPECT_TRUE(a->isResurrected());
  EXPECT_TRUE(b->isResurrected());
  EXPECT_TRUE(AssetBundleReference::AssetBundlesAreFinishedLoading());

  auto part = [](AssetBundleReference* r, int i) {
    return r->sceneObject()->transform()->GetChild(i)->sceneObject();
  };
  // Both shells of one reference share one material made from the best variant.
  engine::Material* m1 = part(a, 0)->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  engine::Material* m2 = part(a, 1)->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(m1->name(), "Steel");
  EXPECT_EQ(m1->shaderKeywords(), (std::vector<std::string>{"_NORMALMAP"}));
  // The material is made at run time and must not be written out with the scene.
  EXPECT_TRUE(engine::HasFlag(m1->hideFlags(), engine::HideFlags::DontSave));
  EXPECT_EQ(part(a, 0)->GetComponent<engine::MeshFilter>()->sharedMesh()->name(), "mesh1");
  // The freshly placed asset got colliders; the other did not; the untagged shell 9 kept
  // its empty components.
  EXPECT_NE(part(a, 0)->GetComponent<engine::MeshCollider>(), nullptr);
  EXPECT_EQ(part(b, 0)->GetComponent<engine::MeshCollider>(), nullptr);
  EXPECT_EQ(part(a, 2)->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  EXPECT_FALSE(a->AssetGalleryInitDL);
}

TEST_F(AssetBundleTest, TheGateParameterSkipsOnlyOnAnEmptyValue) {
  engine::Application::isPlaying(true);
  const std::string url = Url("furnace.bundle");
  script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, bundleBytes));
  // "ShowFurnace" has the value "false", a text that is not empty, so the asset still loads: the
  // content is not read as a yes or no. "Absent" gives an empty string and is skipped.
  AssetBundleReference::scenarioParameterValue() = [](const std::string& name) {
    return name == "ShowFurnace" ? std::string("false") : std::string();
  };
  struct Case {
    std::string parameter;
    bool downloads;
  };
  for (const Case& c : {Case{"Absent", false}, Case{"ShowFurnace", true}}) {
    SCOPED_TRACE(c.parameter);
    AssetBundleReference* r = PlaceShell("Furnace");
    r->url = "furnace.bundle";
    r->loadControlScenarioParameterName = c.parameter;
    // The count is taken per case, so each case is judged by its own requests and not by those of
    // the one before.
    const std::size_t before = script->CountRequests(HttpMethod::Get, url);
    r->Resurrect();
    // A skipped asset reports full progress at once, inside Resurrect; one that downloads is not
    // finished yet at this point.
    EXPECT_EQ(r->progress == 1.0f, !c.downloads);
    engine::Player::Run(6);
    EXPECT_EQ(script->CountRequests(HttpMethod::Get, url) > before, c.downloads);
    // Skipped or loaded, the reference ends up resurrected, so a gated asset does not hold up
    // whatever waits for loading to finish.
    EXPECT_TRUE(r->isResurrected());
  }
  // The lookup is static and would outlive this test, so it is set back to one that knows no
  // parameter.
  AssetBundleReference::scenarioParameterValue() = [](const std::string&) { return std::string(); };
}

TEST_F(AssetBundleTest, ADownloadFailureInTheStageIsTheFatalAssetError) {
  engine::Application::isPlaying(true);
  script->Always(HttpMethod::Get, Url("gone.bundle"), ScriptedResponse::Text(404, "no"));
  AssetBundleReference* r = PlaceShell("Furnace");
  r->url = "gone.bundle";
  for (auto& action :
       JsonLoaderObject::loadingBuckets().at(LoadingBucket::Bucket::AssetBundle)->actions)
    action.InvokeAction();
  engine::Player::Run(6);
  // The text is matched exactly and must be logged once, although the HTTP layer retries the
  // download.
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "Fatal load error: There was a problem downloading an asset."),
            1u);
  // The stage must stay unfinished after the failure; full progress would let loading go on
  // without the asset.
  EXPECT_LT(r->progress, 1.0f);
}

TEST_F(AssetBundleTest, CopyComponentAddsTheSameKindWithItsPublicFields) {
  engine::Application::isPlaying(false);  // nothing queued for loading
  auto* source = engine::SceneObject::Create("Source")->AddComponent<AssetBundleReference>();
  source->asset_id = "asset-7";
  source->url = "furnace.bundle";
  source->AssetGalleryInitDL = true;
  auto* destination = engine::SceneObject::Create("Destination");
  // The template argument is the type of the returned pointer; what gets created follows the
  // source object.
  auto* copy = AssetBundleReference::CopyComponent<AssetBundleReference>(*source, *destination);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->sceneObject(), destination);
  EXPECT_EQ(copy->asset_id, "asset-7") << "a field of the base class";
  EXPECT_EQ(copy->url, "furnace.bundle");
  EXPECT_TRUE(copy->AssetGalleryInitDL);
  // The copy is of the source's kind; asked as another kind it answers null.
  EXPECT_EQ(AssetBundleReference::CopyComponent<AssetBundleTag>(*source, *destination), nullptr);
  // Two, because the mismatched call above also adds its copy to the destination before it answers
  // null. A null result does not mean that nothing was added.
  EXPECT_EQ(destination->GetComponents<AssetBundleReference>().size(), 2u);
}

}  // namespace
}  // namespace Quorvanta::Tests
