/*
 * Keeps one web view component alive across scene loads and sends scripts to the page it shows.
 * Awake claims the shared instance, or destroys the newcomer's object when a live one holds it,
 * and Instance() searches the scene only when no live one is remembered. The launcher settings are
 * read lazily and feed the script that reports the end of a simulation.
 */
#include "navigation/TabletMenuWebView.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "engine/serial/FieldJson.h"
#include "platform/HostPageScript.h"
#include "platform/PlatformSettings.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(TabletMenuWebView) {
  engine::RegisterClass<TabletAppDetails>("Quorvanta.Navigation.TabletAppDetails", kSystemModule,
                                          registry)
      .Field("startUrl", &TabletAppDetails::startUrl)
      .Field("appName", &TabletAppDetails::appName)
      .Field("qa", &TabletAppDetails::qa)
      .Field("scormAttemptPath", &TabletAppDetails::scormAttemptPath)
      .Field("userAgent", &TabletAppDetails::userAgent)
      .Field("buildNumber", &TabletAppDetails::buildNumber);
  engine::RegisterClass<TabletMenuWebView>("Quorvanta.Navigation.TabletMenuWebView", kSystemModule,
                                           registry)
      .SceneSaverObjectIgnore()
      .Field("launchedSimulation", &TabletMenuWebView::launchedSimulation);
}

TabletMenuWebView* TabletMenuWebView::Instance() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TabletMenuWebView* cached = instance_.get();
  // The remembered reference can point at a component that is no longer alive, so it is checked
  // before use. A failed search stores null, and the next call searches again.
  if (cached != nullptr && cached->alive()) return cached;
  cached = engine::FindObjectOfType<TabletMenuWebView>(true);
  instance_ = cached;
  return cached;
}

void TabletMenuWebView::Awake() {
  {
    // The check and the claim happen under the same lock that Instance() takes, so two callers
    // cannot both find the place free. The block ends the lock before the object is marked to
    // survive scene loads.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    TabletMenuWebView* first = instance_.get();
    if (first != nullptr && first != this && first->alive()) {
      // The menu scene brings its own copy back with it; the first one stays.
      engine::Object::Destroy(sceneObject());
      return;
    }
    instance_ = this;
  }
  engine::Object::DontDestroyOnLoad(sceneObject());
}

std::shared_ptr<TabletAppDetails> TabletMenuWebView::tabletAppDetails() {
  if (detailsRead_) return details_;
  // Set before the read, so a failed read is not repeated: later calls return the null details_ at
  // once, without a second warning.
  detailsRead_ = true;
  std::string error;
  const std::optional<std::string> text = engine::Resources::LoadText(kSettingsResource, &error);
  if (!text) return nullptr;
  auto details = std::make_shared<TabletAppDetails>();
  if (!engine::FieldJson::FromJsonOverwrite(*text, *details, {}, &error)) {
    engine::Log::WarningFormat("The launcher settings do not read: {0}", error);
    return nullptr;
  }
  // Kept only after the whole text has been read; a partly filled object from a failed read is
  // dropped with the local pointer.
  details_ = std::move(details);
  return details_;
}

std::string TabletMenuWebView::scormAttemptPath() {
  const std::shared_ptr<TabletAppDetails> details = tabletAppDetails();
  return details ? details->scormAttemptPath : std::string();
}

engine::IWebView& TabletMenuWebView::webView() {
  if (!webView_) webView_ = std::make_unique<engine::HeadlessWebView>();
  return *webView_;
}

void TabletMenuWebView::SetWebView(std::unique_ptr<engine::IWebView> view) {
  // The previous view is destroyed here, so a reference obtained earlier from webView() must not
  // be used afterwards.
  webView_ = std::move(view);
}

void TabletMenuWebView::EvaluateJavaScript(const std::string& script) {
  webView().EvaluateJavaScript(script);
}

void TabletMenuWebView::UnloadSimulation() {
  webView().Show(kTransitionSeconds);
  launchedSimulation = false;
  const std::string path = scormAttemptPath();
  const std::string& origin = WebPlatform::PlatformSettings::current().host_page_origin;
  // Only a path without an origin stops the call, because the script would have no page to post
  // to. The view is already shown and launching allowed again by then, so this exit loses just the
  // message.
  if (!path.empty() && origin.empty()) {
    engine::Log::Error("No host page origin is set; the end of the simulation is not posted");
    return;
  }
  EvaluateJavaScript(WebPlatform::HostPageScript::EndSimulation(path, origin));
}

}  // namespace Quorvanta::Navigation
