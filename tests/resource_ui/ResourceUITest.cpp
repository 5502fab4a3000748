/*
 * Checks two pieces of shared UI state: the loader's ready flag over a language change, and the
 * reset of the single resource bar. The first test sets the flag by hand, loads a level and lets
 * frames run until the flag comes back. The second calls the reset once before a bar exists and
 * once after, so its order of calls matters.
 */
#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Tests {
namespace {

using Globalization::GlobalizationController;
using UI::ResourceUI::ResourceBar;
using UI::ResourceUI::UIRootLoader;

class ResourceUITest : public engine::testing::EngineTest {
 protected:
  // The language and the translations address are static, so they would carry over into later
  // tests. They are put back before the base class tears down.
  void TearDown() override {
    ActivityController::language_str() = "en_us";
    GlobalizationController::translationsBaseUrl().clear();
    EngineTest::TearDown();
  }
};

TEST_F(ResourceUITest, LevelLoadWithoutDocumentsIsReadyOnceTheTranslationsAre) {
  auto* loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
  // Another language: the translations are loaded again (no translations host here, so
  // they are ready at once); the loader reports ready in a later frame.
  ActivityController::language_str() = "es_mx";
  // Set to true by hand, so that finding it false after OnLevelLoad() shows that the call itself
  // cleared it.
  loader->init = true;
  loader->OnLevelLoad();
  EXPECT_FALSE(loader->init);
  engine::Player::Run(3);
  EXPECT_TRUE(GlobalizationController::Instance()->init);
  EXPECT_TRUE(loader->init);
  EXPECT_EQ(loader->sceneUIDataLoading, 0);
}

TEST_F(ResourceUITest, ResourceBarResetActsOnAnExistingBarOnly) {
  // This has to come before Instance(), which returns a bar and would make the check for no bar
  // pointless.
  ResourceBar::Reset();
  EXPECT_EQ(engine::SceneObject::Find("Quorvanta.UI.ResourceUI.ResourceBar"), nullptr)
      << "resetting creates no bar";
  ResourceBar* bar = ResourceBar::Instance();
  ASSERT_NE(bar, nullptr);
  ResourceBar::Reset();
  EXPECT_FALSE(bar->resourceElement);
}

}  // namespace
}  // namespace Quorvanta::Tests
