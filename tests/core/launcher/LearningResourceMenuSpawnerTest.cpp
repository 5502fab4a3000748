/*
 * Runs the menu spawner on a scene list written to a temporary resources folder, then checks the
 * buttons it makes and the launch record it leaves. The fixture points the engine's resources root
 * at that folder, so a test writes its list and names it on the spawner before it runs the first
 * frame. The list parser is also called directly on malformed text, with no scene object involved.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/launcher/LearningResourceMenuSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Navigation::LearningResourceMenuSpawner;

class LearningResourceMenuSpawnerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The resources root outlives the fixture, so the old value is kept for TearDown; otherwise
    // later tests would go on looking in this test's folder.
    savedRoot = engine::Resources::root();
    engine::Resources::root(folder.path());
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Resources::root(savedRoot);
  }
  qv::test::TempDir folder{"qv-spawner"};
  std::filesystem::path savedRoot;
};

TEST_F(LearningResourceMenuSpawnerTest, OnlyTrainingIsListedAndTwoPressesLaunchOnce) {
  std::ofstream(folder.path() / "Scenarios.json") << R"({"scenes":[
      {"name":"Light","sceneName":"Furnace room","activityItemId":"app-1",
       "learningResourceId":"lr-1","levelMode":0},
      {"name":"Fault","sceneName":"Furnace room","activityItemId":"app-1",
       "learningResourceId":"lr-2","levelMode":1},
      {"name":"Closet","sceneName":"Furnace closet","activityItemId":"app-1",
       "learningResourceId":"lr-3","levelMode":0}]})";
  int loads = 0;
  engine::SceneManager::RegisterScene(LearningResourceMenuSpawner::kMainUIScenePath,
                                      [&loads](engine::Scene) { ++loads; });
  auto* spawner =
      engine::SceneObject::Create("Spawner")->AddComponent<LearningResourceMenuSpawner>();
  spawner->file = "Scenarios";
  engine::Player::Frame();
  // Three entries give two buttons: levelMode 0 is listed and levelMode 1 (lr-2) is left out. The
  // list order is kept, so index 1 is Closet with lr-3.
  ASSERT_EQ(spawner->buttons().size(), 2u);
  EXPECT_EQ(spawner->buttons()[0]->GetComponentInChildren<engine::Text>()->text(),
            "Light\nFurnace room");
  EXPECT_FALSE(spawner->buttonTemplate->activeSelf());

  auto* button = spawner->buttons()[1]->GetComponent<engine::Button>();
  // Both presses come before another frame runs, so the second arrives while the first launch is
  // still pending.
  button->onClick.Invoke();
  button->onClick.Invoke();
  for (int i = 0; i < 5; ++i)
    engine::Player::Frame();
  EXPECT_EQ(loads, 1);
  const auto record = nlohmann::json::parse(spawner->launchRecord());
  EXPECT_EQ(record["app"], "Pelvandorikes");
  EXPECT_EQ(record["learning_resource_id"], "lr-3");
  EXPECT_EQ(record["activity_item_id"], "app-1");
}

TEST_F(LearningResourceMenuSpawnerTest, AListThatDoesNotReadListsNothing) {
  // Text that is no JSON, JSON whose top level is an array, and an object whose scenes value is
  // not an array.
  for (const std::string text : {"not json", "[]", R"({"scenes":{}})"})
    EXPECT_TRUE(LearningResourceMenuSpawner::ReadList(text).empty()) << text;
}

}  // namespace
}  // namespace Quorvanta::Tests
