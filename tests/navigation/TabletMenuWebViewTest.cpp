/*
 * Checks the tablet's home page object: one instance survives, its settings come from a JSON text
 * resource, and ending a simulation shows the page again and runs a script in it. The fixture
 * points the shared resource root at a temporary folder, so each test decides whether the settings
 * file exists and what it holds. A headless web view records visibility changes and scripts in
 * place of a real page.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "navigation/TabletMenuWebView.h"
#include "platform/PlatformSettings.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Navigation::TabletMenuWebView;

class TabletMenuWebViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The root is shared by the whole process, so the old one is saved before it is replaced.
    savedRoot = engine::Resources::root();
    engine::Resources::root(folder.path());
    WebPlatform::PlatformSettings::current() = WebPlatform::PlatformSettings::Local();
  }
  void TearDown() override {
    // The base tears down while the root still points at the temporary folder; only then are the
    // shared root and platform settings put back.
    EngineTest::TearDown();
    engine::Resources::root(savedRoot);
    WebPlatform::PlatformSettings::Reload();
  }
  TabletMenuWebView* MakeHome(const std::string& name = "Home") {
    return engine::SceneObject::Create(name)->AddComponent<TabletMenuWebView>();
  }
  void WriteSettings(const std::string& json) {
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    // Opening it also discards what an earlier call wrote.
    std::ofstream(folder.path() / "TabletAppDetails.json") << json;
  }

  // A member, so the folder exists before SetUp uses its path and lasts until after TearDown has
  // put the root back.
  qv::test::TempDir folder{"qv-webview"};
  std::filesystem::path savedRoot;
};

TEST_F(TabletMenuWebViewTest, TheFirstHomeIsFoundKeptAcrossLoadsAndASecondRemovesItself) {
  // With no home in the scene the lookup gives null and does not create one.
  EXPECT_EQ(TabletMenuWebView::Instance(), nullptr);
  TabletMenuWebView* first = MakeHome("First");
  EXPECT_EQ(TabletMenuWebView::Instance(), first);
  // A Ref reads as null once its object is destroyed, which a raw pointer could not show.
  engine::Ref<TabletMenuWebView> second(MakeHome("Second"));
  engine::Player::Frame();
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_EQ(TabletMenuWebView::Instance(), first);

  engine::SceneManager::RegisterScene("Other");
  engine::SceneManager::LoadScene("Other");
  EXPECT_TRUE(first->alive()) << "survives a replacing load";
  EXPECT_EQ(TabletMenuWebView::Instance(), first);
}

TEST_F(TabletMenuWebViewTest, SettingsComeFromTheTextResourceOrAreAbsent) {
  TabletMenuWebView* home = MakeHome();
  // No file has been written yet: the details are null and the path is empty, with no failure.
  EXPECT_EQ(home->tabletAppDetails(), nullptr);
  EXPECT_EQ(home->scormAttemptPath(), "");

  WriteSettings(R"({"startUrl":"https://lms.test/home","qa":true,"scormAttemptPath":"top"})");
  TabletMenuWebView* other =
      engine::SceneObject::Create("Fresh")->AddComponent<TabletMenuWebView>();
  // The second home removed itself; its settings are read all the same.
  const auto details = other->tabletAppDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->startUrl, "https://lms.test/home");
  EXPECT_TRUE(details->qa);
  EXPECT_EQ(details->scormAttemptPath, "top");
  EXPECT_EQ(details->appName, "") << "absent keys keep their defaults";

  WriteSettings("not json");
  // Text that does not parse gives the same null as a missing file.
  EXPECT_EQ(MakeHome("Third")->tabletAppDetails(), nullptr);
}

TEST_F(TabletMenuWebViewTest, UnloadSimulationShowsThePageAllowsLaunchesAndTellsThePage) {
  struct Case {
    std::string settings;
    std::string script;
  };
  // Without settings the script submits through the page's own card. With an attempt path it posts
  // to that window instead, and the EndSim object is stringified twice, so its receiver has to
  // parse twice.
  const std::vector<Case> cases = {
      {"", "if(currentAttempt) currentResourceCard.SubmitAttempt(currentAttempt);"},
      {R"({"scormAttemptPath":"window.parent"})",
       "window.parent.postMessage(JSON.stringify(JSON.stringify({\"action\":\"EndSim\"})), "
       "\"http://127.0.0.1:8765\");"},
  };
  for (const Case& c : cases) {
    // Clears the file of the previous case; removing a file that is not there is no error.
    std::filesystem::remove(folder.path() / "TabletAppDetails.json");
    if (!c.settings.empty()) WriteSettings(c.settings);
    TabletMenuWebView* home = MakeHome();
    auto view = std::make_unique<engine::HeadlessWebView>();
    // Taken before the view is moved into the home, and usable only while the home keeps that
    // view.
    engine::HeadlessWebView& recorded = *view;
    home->SetWebView(std::move(view));
    // Starts from a hidden page, so being visible afterwards is the work of UnloadSimulation.
    recorded.Hide(0.4f);
    home->launchedSimulation = true;

    home->UnloadSimulation();
    EXPECT_TRUE(recorded.isVisible());
    EXPECT_EQ(recorded.visibilityChanges().back(),
              (engine::HeadlessWebView::Visibility{true, 0.4f}));
    EXPECT_FALSE(home->launchedSimulation);
    ASSERT_EQ(recorded.scripts().size(), 1u);
    EXPECT_EQ(recorded.scripts()[0], c.script);
    // Destroyed at once, because the next case's home would otherwise count as a second one and
    // remove itself.
    engine::Object::DestroyImmediate(home->sceneObject());
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
