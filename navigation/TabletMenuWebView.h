#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/host/IWebView.h"
#include "navigation/TabletAppDetails.h"

namespace Quorvanta::Navigation {

// The launcher's web-view home: the embedded web view that shows the learning
// platform's page and through which every call to that page runs. It survives scene
// loads; a second one made while the first lives destroys its own object.
class TabletMenuWebView : public engine::Behaviour {
 public:
  static constexpr const char* kSettingsResource = "TabletAppDetails";
  static constexpr float kTransitionSeconds = 0.4f;

  // The launcher web view of the process: found among the loaded scene objects on first
  // use and remembered. Null without one.
  static TabletMenuWebView* Instance();

  // The launcher settings, read from the text resource on first use; null when the
  // resource is missing or does not read.
  std::shared_ptr<TabletAppDetails> tabletAppDetails();
  // The frame path of the settings, or "" without settings.
  std::string scormAttemptPath();

  // The embedded web view (headless until the host gives a real one).
  engine::IWebView& webView();
  void SetWebView(std::unique_ptr<engine::IWebView> view);

  // Runs the script in the loaded page; no result is awaited.
  void EvaluateJavaScript(const std::string& script);
  // Back from a simulation: shows the page again (0.4 s), allows new launches and tells
  // the page that the simulation has ended.
  void UnloadSimulation();

  // A launch is under way or a simulation runs.
  bool launchedSimulation = false;

  void Awake() override;

 private:
  static inline engine::Ref<TabletMenuWebView> instance_;
  static inline std::recursive_mutex lock_;

  std::unique_ptr<engine::IWebView> webView_;
  std::shared_ptr<TabletAppDetails> details_;
  bool detailsRead_ = false;
};

}  // namespace Quorvanta::Navigation
