/*
 * Loads the main UI scene by name and checks that the shell's managers exist, then that the report
 * describes the screen correctly as JSON and as text. The scene has to be registered before it is
 * loaded, and one frame runs before the managers are looked up.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/MainUIScene.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::Tests {
namespace {

class MainUISceneTest : public engine::testing::EngineTest {};

TEST_F(MainUISceneTest, BuiltSceneHoldsTheShellAndReportsTheScreen) {
  UI::MainUIScene::Register();
  ASSERT_TRUE(engine::SceneManager::LoadScene(Json::JsonLoaderObject::kMainUIScene,
                                              engine::LoadSceneMode::Additive));
  engine::Player::Run(1);
  // A fatal check, since the next line dereferences the pointer. The same holds for the window
  // manager below.
  ASSERT_NE(MainUIManager::Instance(), nullptr);
  EXPECT_EQ(MainUIManager::Instance()->sceneObject()->name(), "Main UI");
  ASSERT_NE(UI::WindowManager::Instance(), nullptr);
  EXPECT_NE(UI::WindowManager::Instance()->middleCenter.get(), nullptr);
  EXPECT_NE(UI::DialogManager::Instance(), nullptr);
  EXPECT_NE(UI::ResourceUI::UIRootLoader::Instance(), nullptr);

  const auto screen = UI::MainUIScene::Report();
  EXPECT_EQ(screen["width"], engine::Screen::width());
  EXPECT_EQ(screen["reference_resolution"], nlohmann::ordered_json::array({1200.0f, 562.5f}));
  EXPECT_EQ(screen["theme"].size(), 14u);
  // Theme colours are reported as strings that start with a hash sign.
  EXPECT_EQ(screen["theme"]["Primary 1"].get<std::string>().front(), '#');
  EXPECT_EQ(screen["regions"]["middle_center"], nlohmann::ordered_json::array({0.0f, 0.0f}));
  // VR is not switched on in this test, and the report then leaves the wrist entry out instead of
  // writing an empty one.
  EXPECT_FALSE(screen.contains("wrist_display"));

  std::ostringstream text;
  // The text is written from the JSON report and not from the scene, so both forms show the same
  // numbers, here with one decimal.
  UI::MainUIScene::WriteText(screen, text);
  EXPECT_NE(text.str().find("Screen: 1920 x 1080, UI reference 1200.0 x 562.5"), std::string::npos);
  EXPECT_NE(text.str().find("middle_left 0.0 x 0.0;"), std::string::npos);
}

}  // namespace
}  // namespace Quorvanta::Tests
