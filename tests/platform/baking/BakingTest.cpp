/*
 * Checks how merged scenes are tracked, fetched and placed, and the rules deciding what may be
 * merged. The first group of tests drives MeshBakingManager directly: it compares the current
 * groups with a stored baseline and handles the finished and error callbacks. The load tests take
 * the whole route from OnJsonLoad through a scripted gallery record to a bundle built in SetUp.
 * The remaining tests cover swapping materials by index, which objects can be combined, batch
 * membership and blend mode set-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "house/HouseModel.h"
#include "instruments/Tool.h"
#include "platform/baking/AssetBundleOptimizer.h"
#include "platform/baking/BundledTextureSwapper.h"
#include "platform/baking/MeshBakingGroup.h"
#include "platform/baking/MeshBakingManager.h"
#include "platform/baking/OcclusionCullingLod.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/platform/assets/AssetTestSupport.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using namespace WebPlatform;

// Holds factories that put each component on an object of its own, so a test states only the
// groups and houses it needs.
class BakingTest : public engine::testing::EngineTest {
 protected:
  static MeshBakingManager* Manager() {
    return engine::SceneObject::Create("baking")->AddComponent<MeshBakingManager>();
  }
  static MeshBakingGroup* Group(const std::string& name) {
    return engine::SceneObject::Create(name)->AddComponent<MeshBakingGroup>();
  }
  // A manager whose baseline is the current groups (as after a bake).
  static MeshBakingManager* Baseline() {
    MeshBakingManager* manager = Manager();
    manager->asset = std::make_shared<AssetGallery::Asset>();
    manager->asset->id = "merged-1";
    // With an asset id set and the groups grabbed once, later calls have something to compare
    // against. Groups must therefore be created before Baseline() is called; no callback is needed
    // for this first grab.
    manager->GrabMeshGroups({});
    return manager;
  }
};

// CheckForRebuild adds the group component itself: the house flagged for merging receives one with
// number 99, while the unflagged shed stays without. The new group alone is reason enough to ask
// for a rebuild.
TEST_F(BakingTest, AMergingHouseGetsGroup99AndNeedsARebuild) {
  auto* house = engine::SceneObject::Create("House")->AddComponent<House::HouseModel>();
  house->includeInMerging = true;
  engine::SceneObject::Create("Shed")->AddComponent<House::HouseModel>();
  MeshBakingManager* manager = Manager();
  EXPECT_TRUE(manager->CheckForRebuild());
  ASSERT_NE(house->GetComponent<MeshBakingGroup>(), nullptr);
  EXPECT_EQ(house->GetComponent<MeshBakingGroup>()->meshBakingGroup, 99);
  EXPECT_EQ(engine::SceneObject::Find("Shed")->GetComponent<MeshBakingGroup>(), nullptr);
  EXPECT_EQ(manager->newMeshGroup.size(), 1u);
}

TEST_F(BakingTest, NoGroupsAndNoHousesDestroysTheManager) {
  MeshBakingManager* manager = Manager();
  // The reference is taken first because CheckForRebuild destroys the manager's object. Afterwards
  // the raw manager pointer must not be used, while the Ref tests false.
  engine::Ref<engine::SceneObject> object(manager->sceneObject());
  EXPECT_FALSE(manager->CheckForRebuild());
  EXPECT_FALSE(object);
}

TEST_F(BakingTest, MovedObjectsOfTheBaselineNeedARebuild) {
  // B is created before A on purpose, so that finding A at index 0 shows the groups are ordered by
  // name and not by creation.
  MeshBakingGroup* b = Group("B");
  Group("A");
  engine::SceneObject* part = engine::SceneObject::Create("Part", b->transform());
  MeshBakingManager* manager = Baseline();
  ASSERT_EQ(manager->MeshGroups.size(), 2u);
  EXPECT_EQ(manager->MeshGroups[0]->name(), "A");
  // Two groups give only one resolution entry, so entries are not kept per group object. 1024 is
  // the value it gets without the test setting any.
  EXPECT_EQ(manager->groupResolutions.size(), 1u);
  EXPECT_EQ(manager->groupResolutions[0].compressedResolution, 1024);

  // Nothing has moved since the baseline, so no rebuild is asked for and grabbing again leaves the
  // callback uncalled.
  EXPECT_FALSE(manager->CheckForRebuild());
  int called = 0;
  manager->GrabMeshGroups([&](std::string) { ++called; });
  EXPECT_EQ(called, 0);

  // Moves a child of group B, not the group itself: the comparison has to reach the objects below
  // a group.
  part->transform()->position(engine::Vector3(0, 1, 0));
  EXPECT_TRUE(manager->CheckForRebuild());
  // After a change the callback runs exactly once, with an empty text, taking the counter from 0
  // to 1.
  manager->GrabMeshGroups([&](std::string text) {
    ++called;
    EXPECT_EQ(text, "");
  });
  EXPECT_EQ(called, 1);
}

TEST_F(BakingTest, AMergedSceneDeliveredTwiceIsPlacedOnce) {
  engine::SceneObject* merged = engine::SceneObject::Create("Merged");
  engine::SceneObject* piece = engine::SceneObject::Create("Piece", merged->transform());
  // The piece needs a renderer, since the culling component counted below is attached per merged
  // renderer.
  piece->AddComponent<engine::MeshRenderer>()->sharedMaterial(engine::Material::Create("Standard"));
  MeshBakingManager* manager = Manager();
  manager->OnFinishedCallback(merged);
  manager->OnFinishedCallback(merged);
  EXPECT_TRUE(manager->finishedLoading);
  ASSERT_TRUE(manager->mergedScene);
  // One renderer, one culling component. A second delivery that was processed again would raise
  // the count.
  EXPECT_EQ(engine::FindObjectsOfType<OcclusionCullingLod>().size(), 1u);
}

// The error callback gets two texts in a deliberate order. An empty text marks loading as finished
// but leaves the group's renderers hidden; a text such as "404" turns them on again. Reversed, the
// first check would no longer prove anything.
TEST_F(BakingTest, AFailedFetchShowsWhatTheGroupsHid) {
  MeshBakingGroup* group = Group("G");
  auto* renderer = group->sceneObject()->AddComponent<engine::MeshRenderer>();
  group->DisableMeshRenderers();
  EXPECT_FALSE(renderer->enabled());
  MeshBakingManager* manager = Manager();
  manager->OnCallbackError(std::string());
  EXPECT_FALSE(renderer->enabled());
  EXPECT_TRUE(manager->finishedLoading);
  manager->OnCallbackError("404");
  EXPECT_TRUE(renderer->enabled());
}

// The merged scene as its bundle holds it: a root at (5, 0, 0) with two merged pieces.
engine::SceneObject* ReadMergedScene(const std::string&, const engine::BundleAssetEntry& entry,
                                     std::string*) {
  // Builds the scene in code and ignores both string arguments, so only the entry's name matters
  // and the stored template can be an empty object.
  auto* root = engine::SceneObject::Create(entry.name);
  // Away from the origin, so a placement that reset the root's position would be noticed.
  root->transform()->position(engine::Vector3(5, 0, 0));
  for (const char* name : {"Walls", "Floor"}) {
    auto* piece = engine::SceneObject::Create(name, root->transform());
    piece->AddComponent<engine::MeshRenderer>()->sharedMaterial(
        engine::Material::Create("Standard"));
  }
  return root;
}

// The run-time road: gallery record, bundle by id, one placed merged scene.
class BakingLoadTest : public AssetTest {
 protected:
  // Must carry the same id as the manager's asset and the record in SetUp, because scripted
  // answers are found by address.
  static constexpr const char* kRecordUrl = "https://gallery.test/asset/merged-1?qa=1&particles=1";

  // Builds a real bundle in memory: a folder with one template is read into an archive and written
  // out as bytes. Only the gallery record is scripted here; each test decides how the bundle
  // address answers.
  void SetUp() override {
    AssetTest::SetUp();
    engine::Bundle::SetTemplateReader(&ReadMergedScene);
    qv::test::TempDir source{"qv-merged"};
    std::filesystem::create_directories(source.path() / "templates");
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // FromFolder reads it.
    std::ofstream(source.path() / "templates" / "MergedScene.json") << "{}";
    std::string error;
    auto archive = engine::BundleArchive::FromFolder(source.path(), &error);
    // A fatal failure in SetUp keeps the test body from running with an empty bundle.
    ASSERT_TRUE(archive) << error;
    bundle = archive->Write();
    engine::Application::isPlaying(true);
    // Created with nothing but an id on its asset; the bundle's address has to come from the
    // record.
    manager = engine::SceneObject::Create("baking")->AddComponent<MeshBakingManager>();
    manager->asset = std::make_shared<AssetGallery::Asset>();
    manager->asset->id = "merged-1";
    script->Always(
        engine::HttpMethod::Get, kRecordUrl,
        engine::ScriptedResponse::Text(
            200, R"({"id":"merged-1","name":"Merged","assetbundle_url":"merged.bundle"})"));
  }
  void TearDown() override {
    engine::Bundle::SetTemplateReader(nullptr);
    AssetTest::TearDown();
  }
  // The record holds only the relative name "merged.bundle"; the request goes to that name below
  // the platform folder.
  static std::string BundleUrl() {
    return AssetBundlerSingleton::GetPlatformFolder() + "merged.bundle";
  }

  std::vector<std::uint8_t> bundle;
  MeshBakingManager* manager = nullptr;
};

TEST_F(BakingLoadTest, TheMergedSceneIsFetchedByItsRecordAndPlacedOnceWithCulling) {
  script->Always(engine::HttpMethod::Get, BundleUrl(),
                 engine::ScriptedResponse::Bytes(200, bundle));
  manager->OnJsonLoad();
  engine::Player::Run(8);
  // Once by the manager, once by the store's lookup by id.
  EXPECT_EQ(script->CountRequests(engine::HttpMethod::Get, kRecordUrl), 2u);
  EXPECT_EQ(script->CountRequests(engine::HttpMethod::Get, BundleUrl()), 1u);
  // Was empty of any address in SetUp, so this value was copied over from the fetched record.
  EXPECT_EQ(manager->asset->assetbundle_url, "merged.bundle");
  EXPECT_TRUE(manager->finishedLoading);
  ASSERT_TRUE(manager->mergedScene);
  EXPECT_EQ(manager->mergedScene->transform()->position(), engine::Vector3(5, 0, 0));
  ASSERT_EQ(manager->mergedScene->transform()->childCount(), 2);
  for (engine::MeshRenderer* renderer :
       manager->mergedScene->GetComponentsInChildren<engine::MeshRenderer>()) {
    // Each merged piece, Walls and Floor, carries its own culling component.
    EXPECT_NE(renderer->GetComponent<OcclusionCullingLod>(), nullptr) << renderer->name();
  }

  // Loading again places nothing more.
  manager->OnJsonLoad();
  engine::Player::Run(8);
  // Two pieces, two components. Placing the scene a second time would make it four.
  EXPECT_EQ(engine::FindObjectsOfType<OcclusionCullingLod>().size(), 2u);
}

// A failed bundle request still ends with finishedLoading set, so anything waiting on that flag
// goes on. No merged scene exists then, and the renderers hidden in its favour are enabled again.
TEST_F(BakingLoadTest, WithoutItsBundleTheGroupsShowTheirOwnObjectsAgain) {
  script->Always(engine::HttpMethod::Get, BundleUrl(), engine::ScriptedResponse::Text(404, "no"));
  auto* group = engine::SceneObject::Create("G")->AddComponent<MeshBakingGroup>();
  auto* renderer = group->sceneObject()->AddComponent<engine::MeshRenderer>();
  group->DisableMeshRenderers();
  ASSERT_FALSE(renderer->enabled());
  manager->OnJsonLoad();
  engine::Player::Run(8);
  EXPECT_TRUE(manager->finishedLoading);
  EXPECT_FALSE(manager->mergedScene);
  EXPECT_TRUE(renderer->enabled());
}

TEST_F(BakingLoadTest, OutsidePlayNothingIsFetched) {
  // SetUp switched play on; with it off, OnJsonLoad sends no request and leaves finishedLoading
  // false.
  engine::Application::isPlaying(false);
  manager->OnJsonLoad();
  engine::Player::Run(2);
  EXPECT_TRUE(script->requests().empty());
  EXPECT_FALSE(manager->finishedLoading);
}

// Five separate materials are told apart by pointer. The renderer starts with mats[0] and mats[1]
// in its two slots, leaving mats[2] to mats[4] as alternatives.
class SwapperTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 5; ++i)
      mats.push_back(engine::Material::Create("Standard"));
    object = engine::SceneObject::Create("Label");
    renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->sharedMaterials(std::vector<engine::Material*>{mats[0], mats[1]});
    swapper = object->AddComponent<BundledTextureSwapper>();
  }
  // Unwraps the renderer's references into raw pointers so a whole slot list can be compared at
  // once.
  std::vector<engine::Material*> Shown() const {
    std::vector<engine::Material*> shown;
    for (const auto& m : renderer->sharedMaterials())
      shown.push_back(m.get());
    return shown;
  }
  std::vector<engine::Material*> mats;
  engine::SceneObject* object = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  BundledTextureSwapper* swapper = nullptr;
};

TEST_F(SwapperTest, SwapTextureToIndexChangesTheNamedSlotsOnly) {
  // A group names a slot and its alternatives. Index 1 puts mats[3] into slot 0, and slot 1 keeps
  // mats[1] because no group names it.
  swapper->materials = {MaterialGroup{0, {mats[2], mats[3]}}};
  swapper->SwapTextureToIndex(1);
  EXPECT_EQ(Shown(), (std::vector<engine::Material*>{mats[3], mats[1]}));

  // Two groups now name slot 0. For index 0 the first offers mats[2] and the second mats[4]; the
  // later group wins.
  swapper->materials.push_back(MaterialGroup{0, {mats[4], mats[4]}});
  swapper->SwapTextureToIndex(0);
  EXPECT_EQ(Shown(), (std::vector<engine::Material*>{mats[4], mats[1]}));

  // Beyond a group's alternatives nothing is swapped.
  swapper->SwapTextureToIndex(2);
  EXPECT_EQ(Shown(), (std::vector<engine::Material*>{mats[4], mats[1]}));
}

TEST_F(BakingTest, CanBeCombinedRules) {
  // Makes an object that passes unless something about it is changed afterwards; with 0 vertices
  // it already fails. Only the vertex count matters, not the positions.
  const auto meshObject = [](const std::string& name, int vertices) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->AddComponent<engine::MeshRenderer>();
    engine::Mesh* mesh = engine::Mesh::Create();
    mesh->vertices(std::vector<engine::Vector3>(static_cast<size_t>(vertices)));
    o->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
    return o;
  };
  engine::SceneObject* plain = meshObject("plain", 3);
  engine::SceneObject* empty = meshObject("empty", 0);
  engine::SceneObject* unreadable = meshObject("unreadable", 3);
  unreadable->GetComponent<engine::MeshFilter>()->sharedMesh()->isReadable = false;
  engine::SceneObject* disabled = meshObject("disabled", 3);
  disabled->GetComponent<engine::MeshRenderer>()->enabled(false);
  engine::SceneObject* toolParent = engine::SceneObject::Create("tool");
  toolParent->AddComponent<Tool>();
  engine::SceneObject* underTool = meshObject("underTool", 3);
  // The Tool sits on the parent, so the rule must look above the object and not just at it.
  underTool->transform()->SetParent(toolParent->transform());
  engine::SceneObject* house = engine::SceneObject::Create("house");
  house->AddComponent<House::HouseModel>()->includeInMerging = true;
  engine::SceneObject* hiddenHouse = engine::SceneObject::Create("hiddenHouse");
  hiddenHouse->AddComponent<House::HouseModel>()->includeInMerging = true;
  hiddenHouse->SetActive(false);
  engine::SceneObject* bare = engine::SceneObject::Create("bare");

  // Each refused object differs from an accepted one in one respect. The house is accepted without
  // a mesh of its own because its model is flagged for merging, but the same flag does not help
  // once the object is inactive.
  const std::vector<std::pair<engine::SceneObject*, bool>> cases = {
      {plain, true},      {empty, false}, {unreadable, false},  {disabled, false},
      {underTool, false}, {house, true},  {hiddenHouse, false}, {bare, false},
  };
  for (const auto& [object, expected] : cases)
    EXPECT_EQ(AssetBundleOptimizer::CanBeCombined(object), expected) << object->name();
}

TEST_F(BakingTest, ABatchListsAnObjectOnce) {
  engine::SceneObject* o = engine::SceneObject::Create("o");
  AssetBatch batch;
  batch.AddToBatch(o);
  batch.AddToBatch(o);
  EXPECT_EQ(batch.objectsInBatch.size(), 1u);
  // Adding to a batch also records the object in the optimizer's shared instance, and that record
  // holds it once as well.
  EXPECT_EQ(AssetBundleOptimizer::Instance()->includedInBatches.size(), 1u);
}

// Both modes are applied to the same material in turn, which shows that a new mode also clears
// what the previous one left: _ALPHABLEND_ON is on after Fade and off after Cutout.
TEST_F(BakingTest, BlendModesSetTheirQueueAndKeywords) {
  engine::Material* m = engine::Material::Create("Standard");
  AssetBundleOptimizer::SetupMaterialWithBlendMode(*m, S3Texture::BlendMode::Fade);
  EXPECT_EQ(m->renderQueue(), 3000);
  EXPECT_EQ(m->GetInt("_SrcBlend"), 5);
  EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_TRUE(m->IsKeywordEnabled("_SUNDISK_HIGH_QUALITY"));
  AssetBundleOptimizer::SetupMaterialWithBlendMode(*m, S3Texture::BlendMode::Cutout);
  EXPECT_EQ(m->renderQueue(), 2450);
  EXPECT_FALSE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_TRUE(m->IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(m->GetTag("RenderType"), "TransparentCutout");
}

}  // namespace
}  // namespace Quorvanta::Tests
