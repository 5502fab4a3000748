/*
 * Drives the tablet menu from its app list through a choice of learning resource to the launch,
 * with scripted replies in place of the platform's server. Replies have to be scripted before the
 * frames that fetch them, since the menu fills its list only as frames run. Other tests call the
 * back button and the loading cover directly. The HTTP client and the platform settings are shared
 * by the process, so the fixture sets both up and resets both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/launcher/TabletMenu.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "platform/PlatformSettings.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Navigation::TabletMenu;

class TabletMenuTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The scripted addresses start with kRoot, so the menu has to use the local platform settings
    // to reach them.
    WebPlatform::PlatformSettings::current() = WebPlatform::PlatformSettings::Local();
    auto transport = std::make_unique<engine::ScriptedTransport>();
    // The client takes ownership of the transport below; this plain pointer is kept only to script
    // replies and is valid until TearDown replaces the transport.
    script = transport.get();
    engine::HttpClient::Main().SetTransport(std::move(transport));
  }
  void TearDown() override {
    // A fresh transport drops the replies scripted by this test, so the next one cannot be
    // answered by them. From here on script points to a destroyed object.
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::ScriptedTransport>());
    EngineTest::TearDown();
    WebPlatform::PlatformSettings::Reload();
  }
  // A started menu, its app list answered with `apps`.
  TabletMenu* StartedMenu(const std::string& apps = "[]") {
    script->Always(HttpMethod::Get, std::string(kRoot) + "/app", ScriptedResponse::Text(200, apps));
    TabletMenu* menu = engine::SceneObject::Create("Menu")->AddComponent<TabletMenu>();
    Frames();
    return menu;
  }
  // Fetching and listing take more than a call, so tests run a few frames before they look at the
  // menu.
  void Frames(int n = 5) {
    for (int i = 0; i < n; ++i)
      engine::Player::Frame();
  }

  static constexpr const char* kRoot = "http://127.0.0.1:8765";
  engine::ScriptedTransport* script = nullptr;
};

TEST_F(TabletMenuTest, AppsAreListedByNameWithoutNamelessOnes) {
  TabletMenu* menu = StartedMenu(
      R"([{"id":"b","name":"boilers"},{"id":"x","name":""},{"id":"a","name":"Furnaces"}])");
  // The order ignores case: a plain byte comparison would put "Furnaces" before "boilers", as
  // capitals sort first. The entry with the empty name is dropped.
  EXPECT_EQ(menu->OptionTexts(), (std::vector<std::string>{"boilers", "Furnaces"}));
  EXPECT_FALSE(menu->backButton->sceneObject()->activeSelf()) << "no back button on the apps";
}

TEST_F(TabletMenuTest, TrainingComesBeforeChallengeWhateverTheNamesAndTheBackLabelNamesTheApp) {
  TabletMenu* menu = StartedMenu();
  auto app = std::make_shared<WebPlatform::App>();
  app->id = "app-1";
  app->name = "Furnaces";
  // The names are chosen to contradict the level order: sorting by name would put the challenge
  // first and the training last.
  script->Always(HttpMethod::Get, std::string(kRoot) + "/learning_resource?scene_id=sc-1",
                 ScriptedResponse::Text(200, R"([
      {"id":"lr-c","name":"A first by name","level_mode":"challenge"},
      {"id":"lr-x","name":"Odd","level_mode":"practice"},
      {"id":"lr-t","name":"Z last by name","level_mode":"training"},
      {"id":"lr-a","name":"M","level_mode":"assessment"}])"));
  menu->ListLRs(app, {"sc-1", "Furnace room"});
  Frames();
  // Training comes first, then challenge, then assessment. The level "practice" is not recognised,
  // so its entry goes last and is labelled "(none)".
  EXPECT_EQ(menu->OptionTexts(),
            (std::vector<std::string>{"Z last by name (training)", "A first by name (challenge)",
                                      "M (assessment)", "Odd (none)"}));
  EXPECT_TRUE(menu->backButton->sceneObject()->activeSelf());
  EXPECT_EQ(menu->backButtonText->text(), "Back to Furnaces Scenes");
}

TEST_F(TabletMenuTest, ChoosingAResourceLaunchesItBesideTheMainUIAndDropsTheMenu) {
  engine::SceneManager::RegisterScene("TabletMenu");
  engine::SceneManager::RegisterScene("MainUI",
                                      [](engine::Scene) { ActivityController::Instance(); });
  engine::SceneManager::LoadScene("TabletMenu");
  // The menu is created while TabletMenu is the active scene, so it belongs to that scene and goes
  // when the scene is unloaded.
  TabletMenu* menu = StartedMenu();
  auto app = std::make_shared<WebPlatform::App>();
  app->id = "app-1";
  app->name = "Furnaces";
  script->Always(
      HttpMethod::Get, std::string(kRoot) + "/learning_resource?scene_id=sc-1",
      ScriptedResponse::Text(200, R"([{"id":"lr-t","name":"Light","level_mode":"training"}])"));
  menu->ListLRs(app, {"sc-1", "Furnace room"});
  Frames();
  // A choice is made by the text shown, so the level in brackets is part of the key.
  ASSERT_TRUE(menu->Choose("Light (training)"));
  EXPECT_TRUE(menu->OptionTexts().empty()) << "launching clears the list";
  Frames(10);
  // The record is read through the class because the menu object went away with its scene, and the
  // pointer must not be used after that.
  const auto record = nlohmann::json::parse(TabletMenu::lastLaunchRecord());
  EXPECT_EQ(record["app"], "Furnaces");
  EXPECT_EQ(record["activity_item_id"], "app-1");
  EXPECT_EQ(record["learning_resource_id"], "lr-t");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainUI");
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("TabletMenu").isLoaded());
}

TEST_F(TabletMenuTest, AReplyThatDoesNotReadListsNothingAndIsLogged) {
  // The capture has to exist before the menu starts, or the warning would be logged unseen.
  engine::LogCapture logs;
  TabletMenu* menu = StartedMenu("{not a list");
  EXPECT_TRUE(menu->OptionTexts().empty());
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "The apps are not listed"));
}

TEST_F(TabletMenuTest, TheBackButtonHasOnlyItsLatestAction) {
  TabletMenu* menu = StartedMenu();
  int first = 0, second = 0;
  menu->BackButton("Apps", [&first] { ++first; });
  // The second call replaces the action of the first instead of adding to it, so one press raises
  // only second.
  menu->BackButton("Furnaces Scenes", [&second] { ++second; });
  menu->backButton->onClick.Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // An empty label hides the button.
  menu->BackButton("", nullptr);
  EXPECT_FALSE(menu->backButton->sceneObject()->activeSelf());
}

TEST_F(TabletMenuTest, TheLoadingCoverStaysUntilDoneAtOne) {
  struct Case {
    float progress;
    bool done;
    bool shown;
    std::string text;
  };
  // The cover goes away only when the progress is 1 and done is true; either one alone leaves it
  // up. Not-a-number is shown as 0%, so it never reaches the text.
  const std::vector<Case> cases = {
      {0.5f, true, true, "Loading ... 50%"},
      {1.0f, true, false, "Loading ... 100%"},
      {1.0f, false, true, "Loading ... 100%"},
      {std::numeric_limits<float>::quiet_NaN(), false, true, "Loading ... 0%"},
  };
  TabletMenu* menu = StartedMenu();
  for (const Case& c : cases) {
    menu->Loading(c.progress, c.done);
    EXPECT_EQ(menu->loadingScreen->activeSelf(), c.shown) << c.progress << " " << c.done;
    EXPECT_EQ(menu->loadingText->text(), c.text);
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
