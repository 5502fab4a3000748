/*
 * Exercises the web view launcher: a home object that shows a web page, reads its settings from a
 * text resource, and acts on links with its own scheme that the page sends. A headless view stands
 * in for the browser and records loads, scripts and visibility changes, which the tests read back.
 * The view has to be handed over before the first frame, when the home configures it and loads the
 * start page. One home is kept at a time, so tests that go through several cases destroy the home
 * at the end of each. The last test checks the address helpers without any scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/launcher/LauncherUrl.h"
#include "core/launcher/TabletMenuWebView.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/host/DeviceStatus.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/Text.h"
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
    savedRoot = engine::Resources::root();
    // The home reads TabletAppDetails.json through the resources root, so each test sees only the
    // settings it writes itself.
    engine::Resources::root(folder.path());
    WebPlatform::PlatformSettings::current() = WebPlatform::PlatformSettings::Local();
  }
  void TearDown() override {
    // The base class tears the engine down first, while the root still points at the test's
    // folder; only then is the old root put back.
    EngineTest::TearDown();
    engine::Resources::root(savedRoot);
    WebPlatform::PlatformSettings::Reload();
  }
  TabletMenuWebView* MakeHome(const std::string& name = "Home") {
    return engine::SceneObject::Create(name)->AddComponent<TabletMenuWebView>();
  }
  void WriteSettings(const std::string& json) {
    std::ofstream(folder.path() / "TabletAppDetails.json") << json;
  }

  // A started launcher over the launcher page at `kStart`, its view headless.
  TabletMenuWebView* StartedHome(const std::string& settings = kSettings) {
    WriteSettings(settings);
    TabletMenuWebView* home = MakeHome();
    auto view = std::make_unique<engine::HeadlessWebView>();
    // The home takes ownership of the view, so page is valid only until that home is destroyed or
    // gets another view.
    page = view.get();
    home->SetWebView(std::move(view));
    // The first frame starts the home, which sets the user agent and loads the page; everything
    // before it has to be in place by now.
    engine::Player::Frame();
    return home;
  }
  // The message travels as a navigation of the page, the way a link on it would.
  bool Send(const std::string& url) { return page->NavigateFromPage(url); }

  static constexpr const char* kStart = "https://lms.test/launcher?site=1";
  // The start address is repeated here by hand and has to stay equal to kStart, which the reload
  // test compares against.
  static constexpr const char* kSettings =
      R"({"startUrl":"https://lms.test/launcher?site=1","appName":"Furnaces","qa":true})";
  engine::HeadlessWebView* page = nullptr;
  qv::test::TempDir folder{"qv-webview"};
  std::filesystem::path savedRoot;
};

TEST_F(TabletMenuWebViewTest, TheFirstHomeIsFoundKeptAcrossLoadsAndASecondRemovesItself) {
  EXPECT_EQ(TabletMenuWebView::Instance(), nullptr);
  TabletMenuWebView* first = MakeHome("First");
  EXPECT_EQ(TabletMenuWebView::Instance(), first);
  // The second home destroys itself, so it is held through a Ref, which reads as null once its
  // object is gone; a plain pointer could not be checked.
  engine::Ref<TabletMenuWebView> second(MakeHome("Second"));
  engine::Player::Frame();
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_EQ(TabletMenuWebView::Instance(), first);

  engine::SceneManager::RegisterScene("Other");
  // A plain LoadScene replaces the current scene, which would take an ordinary object with it.
  engine::SceneManager::LoadScene("Other");
  EXPECT_TRUE(first->alive()) << "survives a replacing load";
  EXPECT_EQ(TabletMenuWebView::Instance(), first);
}

TEST_F(TabletMenuWebViewTest, SettingsComeFromTheTextResourceOrAreAbsent) {
  TabletMenuWebView* home = MakeHome();
  // No settings file has been written yet, so the details are null and the path is empty.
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

  // Text that does not parse gives the same null as a missing file.
  WriteSettings("not json");
  EXPECT_EQ(MakeHome("Third")->tabletAppDetails(), nullptr);
}

TEST_F(TabletMenuWebViewTest, UnloadSimulationShowsThePageAllowsLaunchesAndTellsThePage) {
  // Empty settings mean that no file is written for the case.
  struct Case {
    std::string settings;
    std::string script;
  };
  // Without an attempt path the page's own submit call is run. With one, an EndSim message is
  // posted to that frame, stringified twice and addressed to the root of the local platform
  // settings.
  const std::vector<Case> cases = {
      {"", "if(currentAttempt) currentResourceCard.SubmitAttempt(currentAttempt);"},
      {R"({"scormAttemptPath":"window.parent"})",
       "window.parent.postMessage(JSON.stringify(JSON.stringify({\"action\":\"EndSim\"})), "
       "\"http://127.0.0.1:8765\");"},
  };
  for (const Case& c : cases) {
    // The file of the case before has to go, or the case without settings would read it.
    std::filesystem::remove(folder.path() / "TabletAppDetails.json");
    if (!c.settings.empty()) WriteSettings(c.settings);
    TabletMenuWebView* home = MakeHome();
    auto view = std::make_unique<engine::HeadlessWebView>();
    engine::HeadlessWebView& recorded = *view;
    home->SetWebView(std::move(view));
    // The view is hidden first, as it is during a simulation, so that being visible afterwards is
    // the doing of UnloadSimulation.
    recorded.Hide(0.4f);
    home->launchedSimulation = true;

    home->UnloadSimulation();
    EXPECT_TRUE(recorded.isVisible());
    EXPECT_EQ(recorded.visibilityChanges().back(),
              (engine::HeadlessWebView::Visibility{true, 0.4f}));
    EXPECT_FALSE(home->launchedSimulation);
    ASSERT_EQ(recorded.scripts().size(), 1u);
    EXPECT_EQ(recorded.scripts()[0], c.script);
    // Without this the next case's home would be a second one and would remove itself.
    engine::Object::DestroyImmediate(home->sceneObject());
  }
}

TEST_F(TabletMenuWebViewTest, StartSetsTheUserAgentAndAnOnlineDeviceLoadsThePageTwice) {
  struct Case {
    std::string settings;
    std::string agent;
  };
  // The agent is built as name/build (package; the view's own agent). When the settings name
  // neither, the name is "fennowick" and the build "0.000000"; the second case replaces both with
  // "Kit" and "4.2".
  const std::vector<Case> cases = {
      {kSettings, "fennowick/0.000000 (com.example.tablet; Mozilla/5.0 (Headless))"},
      {R"({"startUrl":"https://lms.test/","userAgent":"Kit","buildNumber":"4.2"})",
       "Kit/4.2 (com.example.tablet; Mozilla/5.0 (Headless))"},
  };
  for (const Case& c : cases) {
    engine::DeviceStatus::SetPackageIdentifier("com.example.tablet");
    TabletMenuWebView* home = StartedHome(c.settings);
    EXPECT_EQ(page->userAgent(), c.agent);
    EXPECT_EQ(page->schemes().count("fennowick"), 1u);
    EXPECT_EQ(page->cacheClears(), 1);
    // The first frame sees the network "come back": previous reachability starts as none.
    ASSERT_EQ(page->loadedUrls().size(), 2u);
    EXPECT_EQ(page->loadedUrls()[0], page->loadedUrls()[1]);
    // The network is no longer seen as returning, so another frame adds no third load.
    engine::Player::Frame();
    EXPECT_EQ(page->loadedUrls().size(), 2u);
    engine::Object::DestroyImmediate(home->sceneObject());
  }
}

TEST_F(TabletMenuWebViewTest, WithoutSettingsNothingLoadsAndNoMessageIsTaken) {
  TabletMenuWebView* home = MakeHome();
  auto view = std::make_unique<engine::HeadlessWebView>();
  page = view.get();
  home->SetWebView(std::move(view));
  engine::Player::Frame();
  engine::Player::Frame();
  EXPECT_TRUE(page->loadedUrls().empty());
  EXPECT_EQ(home->configuredUserAgent(), "");
  // The link would be a complete load request, but with no settings there is no start page to
  // compare the sender with, and nothing is launched.
  Send("fennowick://load?appId=a&learningResourceId=b");
  EXPECT_FALSE(home->launchedSimulation);
}

TEST_F(TabletMenuWebViewTest, LosingTheNetworkHidesThePageOnceAndItsReturnReloads) {
  TabletMenuWebView* home = StartedHome();
  // Loads are counted from here, since starting up has already made some.
  const std::size_t loads = page->loadedUrls().size();
  engine::DeviceStatus::SetInternetReachability(engine::NetworkReachability::NotReachable);
  engine::Player::Frame();
  EXPECT_FALSE(page->isVisible());
  // The page goes at once, with a fade time of 0, unlike the 0.4 used around a launch.
  EXPECT_EQ(page->visibilityChanges().back(), (engine::HeadlessWebView::Visibility{false, 0.0f}));
  EXPECT_NE(home->errorMessage->text().find("  ERROR: No Internet Connection"), std::string::npos);
  EXPECT_FALSE(home->homeButton->interactable());
  EXPECT_FALSE(home->backButton->interactable());
  EXPECT_TRUE(home->noWifiIcon->activeSelf());
  // The home looks at the network as frames run, so the count is kept to show that it acts on the
  // change and not on the state.
  const std::size_t changes = page->visibilityChanges().size();
  for (int i = 0; i < 3; ++i)
    engine::Player::Frame();
  EXPECT_EQ(page->visibilityChanges().size(), changes) << "staying offline changes nothing";
  EXPECT_EQ(page->loadedUrls().size(), loads);

  engine::DeviceStatus::SetInternetReachability(
      engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  engine::Player::Frame();
  // Exactly one load is added, and it goes to the start page.
  EXPECT_EQ(page->loadedUrls().size(), loads + 1);
  EXPECT_EQ(page->loadedUrls().back(), kStart);
  EXPECT_EQ(home->errorMessage->text(), "");
  EXPECT_TRUE(home->homeButton->interactable());
  EXPECT_FALSE(home->noWifiIcon->activeSelf());
  EXPECT_TRUE(home->carrierWifiIcon->activeSelf());
}

TEST_F(TabletMenuWebViewTest, BatteryIconsFollowTheLevel) {
  struct Case {
    float level;
    bool low, quarter;
  };
  // Below 0.1 the low icon shows, and from 0.1 up to but not including 0.2 the quarter icon, so
  // 0.1 is already quarter and 0.2 is neither. A negative level shows no icon, although it is
  // below 0.1.
  const std::vector<Case> cases = {
      {0.05f, true, false}, {0.1f, false, true},  {0.15f, false, true},
      {0.2f, false, false}, {0.9f, false, false}, {-1.0f, false, false},
  };
  TabletMenuWebView* home = StartedHome();
  for (const Case& c : cases) {
    engine::DeviceStatus::SetBatteryLevel(c.level);
    engine::Player::Frame();
    EXPECT_EQ(home->lowBatteryIcon->activeSelf(), c.low) << c.level;
    EXPECT_EQ(home->quarterBatteryIcon->activeSelf(), c.quarter) << c.level;
  }
}

TEST_F(TabletMenuWebViewTest, PageEventsDriveTheToolbar) {
  TabletMenuWebView* home = StartedHome();
  page->NavigateFromPage("https://lms.test/apps?lr=5&x=2");
  // The address shown is cut at the query, so "?lr=5&x=2" does not appear.
  EXPECT_EQ(home->urlText->text(), "https://lms.test/apps");
  EXPECT_TRUE(home->backButton->interactable());
  EXPECT_FALSE(home->forwardButton->interactable());
  // Stop and refresh take turns: stop shows while a page loads, refresh once it has finished or
  // failed.
  EXPECT_TRUE(home->stopButton->sceneObject()->activeSelf());
  EXPECT_FALSE(home->refreshButton->sceneObject()->activeSelf());
  EXPECT_GT(page->frameUpdates(), 0);

  // Hidden on purpose, so that an error that showed the page would be noticed; PageFinished below
  // is what brings it back, with the 0.4 fade.
  page->Hide(0.0f);
  page->PageError("timed out");
  EXPECT_FALSE(page->isVisible()) << "an error leaves the visibility";
  EXPECT_FALSE(home->stopButton->sceneObject()->activeSelf());
  EXPECT_TRUE(home->refreshButton->sceneObject()->activeSelf());
  page->PageFinished();
  EXPECT_EQ(page->visibilityChanges().back(), (engine::HeadlessWebView::Visibility{true, 0.4f}));

  // The bar shows only between the ends: 0 and 1 both hide it, while its value still follows to 1.
  for (const auto& [p, shown] :
       std::vector<std::pair<float, bool>>{{0.0f, false}, {0.5f, true}, {1.0f, false}}) {
    page->PageProgress(p);
    EXPECT_EQ(home->progressIndicator->sceneObject()->activeSelf(), shown) << p;
  }
  EXPECT_FLOAT_EQ(home->progressIndicator->value(), 1.0f);

  engine::SceneManager::RegisterScene("TabletMenu");
  engine::SceneManager::RegisterScene("Elsewhere");
  // The home survives the load and its toolbar follows the active scene. Away from TabletMenu it
  // must also stop taking input, because a toolbar at alpha 0 could still catch presses meant for
  // the scene.
  engine::SceneManager::LoadScene("Elsewhere");
  EXPECT_FLOAT_EQ(home->toolbarFader->alpha(), 0.0f);
  EXPECT_FALSE(home->toolbarFader->interactable());
  EXPECT_FALSE(home->toolbarFader->blocksRaycasts());
  engine::SceneManager::LoadScene("TabletMenu");
  EXPECT_FLOAT_EQ(home->toolbarFader->alpha(), 1.0f);
  EXPECT_TRUE(home->toolbarFader->interactable());
  EXPECT_TRUE(home->toolbarFader->blocksRaycasts());
}

// Adds the two scenes a launch moves between, and starts each test in the menu scene.
class TabletMenuWebViewLaunchTest : public TabletMenuWebViewTest {
 protected:
  void SetUp() override {
    TabletMenuWebViewTest::SetUp();
    engine::SceneManager::RegisterScene("TabletMenu");
    // The main UI brings the application core with it.
    engine::SceneManager::RegisterScene("MainUI",
                                        [](engine::Scene) { ActivityController::Instance(); });
    engine::SceneManager::LoadScene("TabletMenu");
  }
  // Frames until the launch has handed its record over.
  void RunLaunch(TabletMenuWebView* home) {
    // Stops as soon as the record is there. The limit of 20 frames turns a launch that never
    // finishes into a failed check instead of an endless loop.
    for (int i = 0; i < 20 && home->launchRecord().empty(); ++i)
      engine::Player::Frame();
  }
};

TEST_F(TabletMenuWebViewLaunchTest, LoadBuildsTheRecordLoadsTheMainUIAndUnloadsTheMenu) {
  struct Case {
    std::string query;
    bool qa;
    std::string language, system, region;
  };
  // The settings have qa on, so a message without qa gives true. A qa in the message overrides
  // that, and of the values tried here "1" counts as on and "true" does not. Language, system and
  // region fall back to en_us, Imperial and us.
  const std::vector<Case> cases = {
      {"", true, "en_us", "Imperial", "us"},
      {"&qa=true", false, "en_us", "Imperial", "us"},
      {"&qa=1&language=es_mx&measurement_system=Metric&region=za", true, "es_mx", "Metric", "za"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // The case before ended in MainUI with the menu unloaded, so the menu scene is loaded again.
    engine::SceneManager::LoadScene("TabletMenu");
    TabletMenuWebView* home = StartedHome();
    // This link has a slash after "load" and the one below has none; both name the same kind. The
    // resource is percent-encoded, so "lr%2D7" has to arrive in the record as "lr-7".
    EXPECT_TRUE(Send("fennowick://load/?appId=app-1&learningResourceId=lr%2D7" + c.query));
    EXPECT_TRUE(home->launchedSimulation);
    EXPECT_EQ(page->visibilityChanges().back(), (engine::HeadlessWebView::Visibility{false, 0.4f}));
    // A second load while the first runs starts nothing.
    Send("fennowick://load?appId=app-2&learningResourceId=lr-8");
    RunLaunch(home);
    const auto record = nlohmann::json::parse(home->launchRecord());
    EXPECT_EQ(record["app"], "Furnaces");
    EXPECT_EQ(record["activity_item_id"], "app-1");
    EXPECT_EQ(record["learning_resource_id"], "lr-7");
    EXPECT_EQ(record["qa"], c.qa);
    EXPECT_EQ(record["language"], c.language);
    EXPECT_EQ(record["measurement_system"], c.system);
    EXPECT_EQ(record["region"], c.region);
    EXPECT_EQ(record["token"], "");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainUI");
    // The record is handed over before the menu scene is gone; the unload needs one more frame.
    engine::Player::Frame();
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("TabletMenu").isLoaded());
    // Refused messages are kept in the list as well, marked as not accepted.
    ASSERT_EQ(home->messages().size(), 2u);
    EXPECT_TRUE(home->messages()[0].accepted);
    EXPECT_FALSE(home->messages()[1].accepted) << "the second load";
    engine::Object::DestroyImmediate(home->sceneObject());
  }
}

// The launch puts the launcher's own camera away; a rig's camera kept across scene loads
// (a VR rig made before the launch) keeps its object.
TEST_F(TabletMenuWebViewLaunchTest, TheLaunchDestroysTheMenusCameraNotAKeptRigs) {
  engine::SceneObject* menuCamera = engine::SceneObject::Create("Menu camera");
  menuCamera->AddComponent<engine::Camera>();
  engine::SceneObject* rig = engine::SceneObject::Create("Rig");
  // The head is only a child; it is kept because its parent, the rig, is marked to survive scene
  // loads.
  engine::SceneObject* head = engine::SceneObject::Create("Main Camera", rig->transform());
  head->AddComponent<engine::Camera>();
  engine::Object::DontDestroyOnLoad(rig);
  // The objects are watched through Refs, since a launch may destroy them and leave the plain
  // pointers dangling.
  const engine::Ref<engine::SceneObject> menuRef(menuCamera);
  const engine::Ref<engine::SceneObject> headRef(head);
  TabletMenuWebView* home = StartedHome();
  ASSERT_TRUE(Send("fennowick://load/?appId=app-1&learningResourceId=lr-7"));
  RunLaunch(home);
  engine::Player::Frame();
  EXPECT_FALSE(menuRef) << "the launcher's camera";
  ASSERT_TRUE(headRef) << "the rig's head";
  EXPECT_NE(headRef->GetComponent<engine::Camera>(), nullptr);
}

TEST_F(TabletMenuWebViewTest, AFrameTargetWithOnlyAPathRedirectsTheLaterPageCalls) {
  TabletMenuWebView* home = StartedHome();
  const std::size_t loads = page->loadedUrls().size();
  Send("fennowick://iframetarget?path=parent.frames%5B0%5D.lms");
  EXPECT_EQ(page->loadedUrls().size(), loads) << "no url, nothing loads";
  // The path is decoded before it is stored: %5B0%5D becomes [0].
  EXPECT_EQ(home->scormAttemptPath(), "parent.frames[0].lms");
  home->UnloadSimulation();
  // The new path takes the place of the one from the settings, which name none here, so the
  // message goes to that frame instead of running the page's submit call.
  EXPECT_EQ(page->scripts().back(),
            "parent.frames[0].lms.postMessage(JSON.stringify(JSON.stringify({\"action\":"
            "\"EndSim\"})), \"http://127.0.0.1:8765\");");

  // With both parts given, the path is stored and the decoded address is loaded; it lies on the
  // same site as the start page.
  Send("fennowick://iframetarget?path=top&url=https%3A%2F%2Flms.test%2Fscorm%3Fid%3D3");
  EXPECT_EQ(page->loadedUrls().back(), "https://lms.test/scorm?id=3");
  EXPECT_EQ(home->scormAttemptPath(), "top");
}

TEST_F(TabletMenuWebViewTest, RefusedMessagesChangeNothing) {
  // 9000 characters lie just over the limit of 8 KiB, which is 8192.
  const std::string big(9000, 'a');
  struct Case {
    std::string note;
    std::string pageUrl;  // where the page is when it sends; "" stays on the start page
    std::string message;
  };
  // Each case breaks one rule: the page that sends, the kind of message, a parameter that is
  // needed, the encoding, the length, or what an address or frame path may look like. Origins are
  // compared with their scheme, so http on the same host is another site.
  const std::vector<Case> cases = {
      {"another site's page", "https://evil.test/",
       "fennowick://load?appId=a&learningResourceId=b"},
      {"same host, other scheme", "http://lms.test/",
       "fennowick://load?appId=a&learningResourceId=b"},
      {"no kind", "", "fennowick://?appId=a&learningResourceId=b"},
      {"other kind", "", "fennowick://launch?appId=a&learningResourceId=b"},
      {"load without appId", "", "fennowick://load?learningResourceId=b"},
      {"load without resource", "", "fennowick://load?appId=a"},
      {"bad percent-encoding", "", "fennowick://load?appId=a%zz&learningResourceId=b"},
      {"cut percent-encoding", "", "fennowick://load?appId=a&learningResourceId=b%4"},
      {"value over 8 KiB", "", "fennowick://load?appId=" + big + "&learningResourceId=b"},
      {"url without url", "", "fennowick://url?link=https://x.test"},
      {"url of script", "", "fennowick://url?url=javascript:alert(1)"},
      {"url of a file", "", "fennowick://url?url=file:///etc/passwd"},
      {"frame path as code", "", "fennowick://iframetarget?path=alert(document.cookie)"},
      {"frame path with quotes", "", "fennowick://iframetarget?path=top%5B%22x%22%5D"},
      {"frame without path", "", "fennowick://iframetarget?url=https://lms.test/x"},
      {"frame url elsewhere", "", "fennowick://iframetarget?path=top&url=https://evil.test/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    TabletMenuWebView* home = StartedHome();
    if (!c.pageUrl.empty()) page->NavigateFromPage(c.pageUrl);
    // Counted after the page has moved, so that only what the message itself causes is measured.
    const std::size_t loads = page->loadedUrls().size();
    const std::size_t opened = engine::Host::openedUrls().size();
    // True comes back for a refused message too, so it says nothing about acceptance; the entry in
    // messages() does.
    EXPECT_TRUE(Send(c.message));
    EXPECT_FALSE(home->launchedSimulation);
    // No launch may have been started either, not even one that has yet to do its first visible
    // step.
    EXPECT_EQ(home->routineCount(), 0u);
    EXPECT_EQ(page->loadedUrls().size(), loads);
    EXPECT_EQ(engine::Host::openedUrls().size(), opened);
    EXPECT_EQ(home->scormAttemptPath(), "");
    ASSERT_EQ(home->messages().size(), 1u);
    EXPECT_FALSE(home->messages()[0].accepted);
    engine::Object::DestroyImmediate(home->sceneObject());
  }
}

TEST_F(TabletMenuWebViewTest, UrlMessagesOpenWebAddressesInTheBrowser) {
  TabletMenuWebView* home = StartedHome();
  Send("fennowick://url?url=https%3A%2F%2Fhelp.test%2Fa%3Fb%3D1");
  // Calling back() on an empty list is undefined, so the test stops here if nothing was opened.
  ASSERT_FALSE(engine::Host::openedUrls().empty());
  EXPECT_EQ(engine::Host::openedUrls().back(), "https://help.test/a?b=1");
  EXPECT_TRUE(home->messages().back().accepted);
}

TEST(LauncherUrlTest, OriginsAndFramePaths) {
  using Navigation::LauncherUrl;
  // An origin is the scheme, the host in lower case and the port if given; user name, path and
  // query are dropped. Anything without a web scheme and a host gives an empty string.
  const std::vector<std::pair<std::string, std::string>> origins = {
      {"https://LMS.test:8443/a?b", "https://lms.test:8443"},
      {"http://user@lms.test/x", "http://lms.test"},
      {"https://lms.test", "https://lms.test"},
      {"javascript:alert(1)", ""},
      {"/relative", ""},
      {"https:///nohost", ""},
  };
  for (const auto& [url, origin] : origins)
    EXPECT_EQ(LauncherUrl::Origin(url), origin) << url;
  // A frame path is a chain of names joined by dots, each with an optional number in square
  // brackets. The path ends up inside a script, so calls, quotes, semicolons and names as indexes
  // are refused, as are empty parts such as "a..b" and an unclosed bracket.
  const std::vector<std::pair<std::string, bool>> paths = {
      {"parent.frames[0].lms", true},
      {"top", true},
      {"$x._y[12]", true},
      {"", false},
      {"a..b", false},
      {"a.", false},
      {"0a", false},
      {"a[x]", false},
      {"a[1", false},
      {"a;b", false},
      {"a['b']", false},
      {"alert(1)", false},
  };
  for (const auto& [path, ok] : paths)
    EXPECT_EQ(LauncherUrl::IsFramePath(path), ok) << path;
}

}  // namespace
}  // namespace Quorvanta::Tests
