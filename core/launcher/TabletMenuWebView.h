#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/launcher/TabletAppDetails.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/host/DeviceStatus.h"
#include "engine/host/IWebView.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Scene.h"
#include "platform/HostPage.h"

namespace engine {
class Button;
class CanvasGroup;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace Quorvanta::Navigation {

// The launcher's web-view home: the embedded web view that shows the learning
// platform's launcher page under a small toolbar, and through which every call to that
// page runs. The page starts a scenario by navigating to "fennowick://load?..."; the
// launcher then loads the main UI beside the menu, hands the launch record to the
// application core and unloads the menu. It survives scene loads; a second one made
// while the first lives destroys its own object.
class TabletMenuWebView : public engine::Behaviour, public WebPlatform::HostPage {
 public:
  static constexpr const char* kSettingsResource = "TabletAppDetails";
  static constexpr const char* kScheme = "fennowick";
  static constexpr const char* kMenuScene = "TabletMenu";
  static constexpr const char* kMainUIScene = "MainUI";
  static constexpr float kTransitionSeconds = 0.4f;
  // Longest message value taken; longer ones make the whole message ignored.
  static constexpr std::size_t kMaxValueBytes = 8 * 1024;
  static constexpr const char* kNoInternetText = "  ERROR: No Internet Connection";

  // One message from the page as the launcher judged it.
  struct MessageEntry {
    std::string kind;
    bool accepted = false;
    std::string note;  // why it was refused, or what it did
  };

  TabletMenuWebView() { ++live_; }
  ~TabletMenuWebView() override { --live_; }
  TabletMenuWebView(const TabletMenuWebView&) = delete;
  TabletMenuWebView& operator=(const TabletMenuWebView&) = delete;

  // The launcher web view of the process: found among the loaded scene objects on first
  // use and remembered (under a process-wide lock). Null without one, at once: callers ask
  // once per answer of a guide, and a search of the whole scene each time made a long
  // guide slow to walk.
  static TabletMenuWebView* Instance();

  // The launcher settings, read from the text resource on first use; null when the
  // resource is missing or does not read.
  std::shared_ptr<TabletAppDetails> tabletAppDetails();
  // The frame path of the settings (or the one the page named), "" without settings.
  std::string scormAttemptPath() override;

  // The embedded web view (headless until the host gives a real one).
  engine::IWebView& webView();
  void SetWebView(std::unique_ptr<engine::IWebView> view);

  // Runs the script in the loaded page; no result is awaited.
  void EvaluateJavaScript(const std::string& script) override;
  // Back from a simulation: shows the page again (0.4 s), allows new launches and tells
  // the page that the simulation has ended.
  void UnloadSimulation() override;
  // Loads the start page again.
  void HomeButton();

  // A message from the page (a navigation to the launcher's scheme).
  void ReceivedMessage(const engine::WebViewMessage& message);
  // Loads the main UI beside the menu, starts the app with the record and unloads the
  // menu.
  engine::Routine LaunchRoutine(ActivityController::AppDetails record);
  // Loads the main UI beside the menu, makes it the active scene and waits until the
  // application core is there: the start both launchers share before the app starts.
  static engine::Routine OpenMainUI();

  void OnPageStartedRoutine(const std::string& url);
  void OnPageFinishedRoutine(const std::string& url);
  void OnPageErrorReceivedRoutine(const std::string& url, const std::string& error);
  void OnPageProgressChangedRoutine(float progress);
  // The toolbar shows only over the menu scene.
  void OnSceneLoaded(engine::Scene scene);

  // A launch is under way or a simulation runs.
  bool launchedSimulation = false;
  engine::NetworkReachability lastNetworkReachability = engine::NetworkReachability::NotReachable;

  // The toolbar (the component's first child), built when the object has none.
  engine::Ref<engine::CanvasGroup> toolbarFader;
  engine::Ref<engine::Button> backButton, forwardButton, refreshButton, stopButton, homeButton;
  engine::Ref<engine::Text> urlText, errorMessage;
  engine::Ref<engine::SceneObject> noWifiIcon, carrierWifiIcon, lowBatteryIcon, quarterBatteryIcon;
  engine::Ref<engine::Slider> progressIndicator;
  bool progressIndeterminate = false;

  // The messages the page sent, in order, and the last launch record written.
  const std::vector<MessageEntry>& messages() const { return messages_; }
  const std::string& launchRecord() const { return launchRecord_; }
  // The user agent set at start, "" before.
  const std::string& configuredUserAgent() const { return userAgent_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void BuildToolbar();
  void SetHistoryButtons();
  void Refuse(const std::string& kind, const std::string& reason);
  void Accept(const std::string& kind, const std::string& note);
  void Load(const engine::WebViewMessage& message);

  static inline engine::Ref<TabletMenuWebView> instance_;
  // How many exist, in scenes or not.
  static inline std::atomic<int> live_{0};
  static inline std::recursive_mutex lock_;

  std::unique_ptr<engine::IWebView> webView_;
  std::shared_ptr<TabletAppDetails> details_;
  bool detailsRead_ = false;
  bool started_ = false;
  engine::Connection sceneLoaded_;
  std::vector<MessageEntry> messages_;
  std::string launchRecord_;
  std::string userAgent_;
};

}  // namespace Quorvanta::Navigation
