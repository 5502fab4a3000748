// The records that tie a saved scene and its objects to where they came from.
#include "core/ObjectGuidManager.h"
#include "core/RootSaver.h"
#include "core/SaveComponent.h"
#include "engine/core/Guid.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneManager.h"
#include "platform/SceneRegistry.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

using engine::SceneObject;
using Quorvanta::ObjectGuidManager;

using SaveRegistry = SceneTest;

// The opening check needs a world where no registry is set yet. Each registry sits in its own
// scene, and the second is expected to be gone only after a frame has run. Just the component
// goes: its holder stays alive, and the first registry still answers GetRegistry.
TEST_F(SaveRegistry, ASecondRegistryRemovesItself) {
  EXPECT_EQ(Quorvanta::SceneRegistry::GetRegistry(), nullptr);
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("First"));
  auto* first = SceneObject::Create("Registry")->AddComponent<Quorvanta::SceneRegistry>();
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Second"));
  SceneObject* holder = SceneObject::Create("Registry");
  holder->AddComponent<Quorvanta::SceneRegistry>();
  RunFrames(1);
  EXPECT_EQ(holder->GetComponent<Quorvanta::SceneRegistry>(), nullptr);
  EXPECT_TRUE(holder->alive());
  EXPECT_EQ(Quorvanta::SceneRegistry::GetRegistry(), first);
}

TEST_F(SaveRegistry, TheRegistryReadsItsSceneAsAFullSceneRecord) {
  SceneObject* object = SceneObject::Create("Registry");
  // The entry below refers to its object as "$ref":"1", so the object has to be known under id 1
  // before the entry is read.
  SD::RegisterSceneObject(1, *object);
  const engine::Ref<Quorvanta::SceneRegistry> registry = ReadEntry<Quorvanta::SceneRegistry>(
      R"({"$id":"2","$type":"SceneRegistry, Quorvanta","gameObject":{"$ref":"1"},)"
      R"("scene":{"id":"scene-9","name":"Kitchen","app_id":"app-1","scene_asset_id":"asset 7"}})");
  ASSERT_NE(registry.get(), nullptr);
  ASSERT_NE(registry->scene, nullptr);
  EXPECT_EQ(registry->scene->id, "scene-9");
  EXPECT_EQ(registry->scene->name, "Kitchen");
  EXPECT_EQ(registry->scene->scene_asset_id, "asset 7");
}

TEST_F(SaveRegistry, ValidateIdKeepsGuidsUniqueInTheOpenScene) {
  const std::string known = "0f8fad5b-d9cb-469f-a165-70867728950e";
  GuidHolder a, b;
  struct Case {
    const char* what;
    std::string id;
    const GuidHolder* holder;
    bool kept;
  };
  // The cases share one table of used GUIDs and depend on their order: the third gives the GUID to
  // a, the fourth asks again for a, and the fifth is refused because a already holds it.
  for (const Case& c : {
           Case{"empty", "", &a, false},
           Case{"not a GUID", "valve-1", &a, false},
           Case{"new GUID", known, &a, true},
           Case{"same holder again", known, &a, true},
           Case{"used by another holder", known, &b, false},
           Case{"other forms parse", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", &b, true},
       }) {
    // ValidateID may replace the id in place, so it gets a copy, and comparing that with the
    // case's text tells whether the id was kept.
    std::string id = c.id;
    ObjectGuidManager::ValidateID(id, c.holder);
    EXPECT_EQ(id == c.id, c.kept) << c.what;
    ASSERT_TRUE(engine::Guid::Parse(id).has_value()) << c.what;
    // A replacement has the hyphenated form, 32 digits and 4 hyphens, and is entered for the
    // holder that asked. The lookup is limited to replaced ids, as a kept one may be in another
    // form, such as the one in braces.
    if (!c.kept) {
      EXPECT_EQ(id.size(), 36u) << c.what;
      EXPECT_EQ(ObjectGuidManager::usedGuids()->at(id), c.holder) << c.what;
    }
  }
  EXPECT_EQ(ObjectGuidManager::usedGuids()->at(known), &a);  // the first holder keeps its own

  // Another scene by name starts afresh: the GUID is free again.
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Kitchen"));
  std::string id = known;
  ObjectGuidManager::ValidateID(id, &b);
  EXPECT_EQ(id, known);
  EXPECT_EQ(ObjectGuidManager::sceneName(), "Kitchen");
}

TEST_F(SaveRegistry, BundleTreeRecords) {
  SceneObject* valve = SceneObject::Create("Valve");
  valve->transform()->localPosition(engine::Vector3(1, 2, 3));
  valve->transform()->localScale(engine::Vector3(2, 2, 2));
  valve->transform()->localRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* record = valve->AddComponent<Quorvanta::SaveComponent>();
  EXPECT_TRUE(record->HasUniqueName());
  EXPECT_EQ(record->getId(), -1);
  // The record's scale stays zero until setTranformData copies the object's local pose into it,
  // which the checks further down rely on.
  EXPECT_EQ(record->LocalScale, engine::Vector3(0, 0, 0));
  // The number is appended to the object's name, so "Valve" becomes "Valve3", while OriginalName
  // keeps the name without it.
  record->setName(3);
  EXPECT_EQ(valve->name(), "Valve3");
  EXPECT_EQ(record->OriginalName, "Valve");
  record->setTranformData();
  EXPECT_EQ(record->LocalPosition, engine::Vector3(1, 2, 3));
  EXPECT_EQ(record->LocalScale, engine::Vector3(2, 2, 2));
  EXPECT_TRUE(record->localRotation == engine::Quaternion::Euler(0, 90, 0));
  record->setAssetBundle("assetbundles/valve");
  EXPECT_EQ(record->BundleName, "assetbundles/valve");

  auto* root = valve->AddComponent<Quorvanta::RootSaver>();
  EXPECT_TRUE(root->addSaveComponent(record));
  // A record that is already listed is refused, and the list stays at one entry.
  EXPECT_FALSE(root->addSaveComponent(record));
  EXPECT_EQ(root->objects().size(), 1u);
  root->setHighestID(12);
  EXPECT_EQ(root->getHighestID(), 12);
}

}  // namespace
}  // namespace scenetest
