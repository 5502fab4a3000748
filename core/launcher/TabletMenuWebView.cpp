/*
 * Shows the launcher web page with a toolbar and turns messages from that page into actions. Start
 * reads the settings, loads the start page and connects the view's events; Update reacts to
 * changes of network and battery. ReceivedMessage checks where a message comes from and what it
 * holds, then opens an address, sets the frame path or passes a launch to Load, whose routine
 * swaps the menu scene for the main UI. launchedSimulation blocks further launches from Load until
 * UnloadSimulation shows the page again. The settings are read once, and a frame message changes
 * them in place.
 */
#include "core/launcher/TabletMenuWebView.h"

#include "core/SystemModule.h"
#include "core/launcher/LauncherUrl.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/FieldJson.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "platform/HostPageScript.h"
#include "platform/OpenURLHelper.h"
#include "platform/PlatformBridge.h"
#include "platform/PlatformSettings.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(TabletMenuWebView) {
  // HostPage callers reach this object through the finder function; it looks the instance up at
  // each call, so the answer is null while there is none.
  WebPlatform::HostPage::finder() = []() -> WebPlatform::HostPage* {
    return TabletMenuWebView::Instance();
  };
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

namespace {

bool IsReachable(engine::NetworkReachability r) {
  return r != engine::NetworkReachability::NotReachable;
}

std::string NoInternetLine() {
  std::string glyph;
  auto icon = UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::EXCLAMATION_CIRCLE);
  if (icon && icon->fontIconImageData) glyph = icon->fontIconImageData->GetEncodedString();
  return glyph + TabletMenuWebView::kNoInternetText;
}

void SetShown(engine::SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetInteractable(engine::Button* button, bool value) {
  if (button != nullptr) button->interactable(value);
}

}  // namespace

// Returns the cached object while it is alive and otherwise searches the scenes, but not when
// live_ is zero. The result is cached under the lock, even when the search finds nothing.
TabletMenuWebView* TabletMenuWebView::Instance() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TabletMenuWebView* cached = instance_.get();
  if (cached != nullptr && cached->alive()) return cached;
  if (live_.load() == 0) return nullptr;
  cached = engine::FindObjectOfType<TabletMenuWebView>(true);
  instance_ = cached;
  return cached;
}

void TabletMenuWebView::Awake() {
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    TabletMenuWebView* first = instance_.get();
    if (first != nullptr && first != this && first->alive()) {
      // The menu scene brings its own copy back with it; the first one stays.
      engine::Object::Destroy(sceneObject());
      return;
    }
    instance_ = this;
  }
  // A launch ends by unloading the menu scene, and this object must outlast it to run the launch
  // routine and to show the page again afterwards.
  engine::Object::DontDestroyOnLoad(sceneObject());
}

void TabletMenuWebView::BuildToolbar() {
  engine::Transform* root = transform();
  // A scene that already gives this object children supplies its own toolbar, and nothing is
  // created or wired here.
  if (root->childCount() == 0) {
    engine::SceneObject* bar = engine::UIFactory::CreateUIObject("Toolbar", root);
    engine::Transform* t = bar->transform();
    backButton = engine::UIFactory::CreateButton(t, "Back", "<");
    forwardButton = engine::UIFactory::CreateButton(t, "Forward", ">");
    refreshButton = engine::UIFactory::CreateButton(t, "Refresh", "Refresh");
    stopButton = engine::UIFactory::CreateButton(t, "Stop", "Stop");
    homeButton = engine::UIFactory::CreateButton(t, "Home", "Home");
    urlText = engine::UIFactory::CreateText(t, "Url", "");
    errorMessage = engine::UIFactory::CreateText(t, "Error", "");
    noWifiIcon = engine::UIFactory::CreateImage(t, "NoWifi")->sceneObject();
    carrierWifiIcon = engine::UIFactory::CreateImage(t, "CarrierWifi")->sceneObject();
    lowBatteryIcon = engine::UIFactory::CreateImage(t, "LowBattery")->sceneObject();
    quarterBatteryIcon = engine::UIFactory::CreateImage(t, "QuarterBattery")->sceneObject();
    progressIndicator = engine::UIFactory::CreateSlider(t, "Progress");
    for (engine::SceneObject* icon :
         {noWifiIcon.get(), carrierWifiIcon.get(), lowBatteryIcon.get(), quarterBatteryIcon.get()})
      icon->SetActive(false);
    // The buttons drive the page's navigation.
    backButton->onClick.AddListener(this, [this] { webView().GoBack(); });
    forwardButton->onClick.AddListener(this, [this] { webView().GoForward(); });
    refreshButton->onClick.AddListener(this, [this] { webView().Reload(); });
    stopButton->onClick.AddListener(this, [this] { webView().Stop(); });
    homeButton->onClick.AddListener(this, [this] { HomeButton(); });
  }
  // The first child is the toolbar in both cases. Its CanvasGroup lets OnSceneLoaded fade all of
  // it at once, so one is added when absent.
  toolbarFader = root->GetChild(0)->sceneObject()->GetComponent<engine::CanvasGroup>();
  if (!toolbarFader)
    toolbarFader = root->GetChild(0)->sceneObject()->AddComponent<engine::CanvasGroup>();
}

void TabletMenuWebView::Start() {
  BuildToolbar();
  progressIndeterminate = true;
  if (progressIndicator) progressIndicator->sceneObject()->SetActive(true);
  engine::IWebView& view = webView();
  view.ClearCache();
  view.AddUrlScheme(kScheme);
  view.onMessage.Add(this, [this](const engine::WebViewMessage& m) { ReceivedMessage(m); });

  const std::shared_ptr<TabletAppDetails> details = tabletAppDetails();
  // Leaving here keeps started_ false, so Update does not reload a start page that was never read.
  if (!details) {
    engine::Log::Error("The launcher settings \"TabletAppDetails\" are missing; no page is shown");
    return;
  }
  const std::string agent = details->userAgent.empty() ? "fennowick" : details->userAgent;
  const std::string build = details->buildNumber.empty() ? "0.000000" : details->buildNumber;
  // The view's own agent string is read before it is replaced below and ends up inside the
  // parentheses, as in "agent/build (package; own agent)".
  userAgent_ = agent + "/" + build + " (" + engine::DeviceStatus::packageIdentifier() + "; " +
               view.userAgent() + ")";
  view.userAgent(userAgent_);
  view.Load(details->startUrl);

  view.onPageStarted.Add(this, [this](const std::string& url) { OnPageStartedRoutine(url); });
  view.onPageFinished.Add(this, [this](const std::string& url) { OnPageFinishedRoutine(url); });
  view.onPageError.Add(this, [this](const std::string& url, const std::string& error) {
    OnPageErrorReceivedRoutine(url, error);
  });
  view.onProgress.Add(this, [this](float p) { OnPageProgressChangedRoutine(p); });
  // The connection is kept because the signal belongs to SceneManager while the handler captures
  // this object; OnDisable cuts it.
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Connect(
      [this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
  started_ = true;
}

void TabletMenuWebView::OnDisable() {
  sceneLoaded_.Disconnect();
}

void TabletMenuWebView::Update() {
  const engine::NetworkReachability r = engine::DeviceStatus::internetReachability();
  // The outer test is true when the network is there or nothing has changed, so the else branch
  // runs once, in the frame where the connection is lost. The inner test likewise limits the
  // reload to the frame of a change.
  if (IsReachable(r) || r == lastNetworkReachability) {
    if (r != lastNetworkReachability) {
      // The network came back or changed kind: the start page again.
      if (errorMessage) errorMessage->text("");
      // started_ is set at the end of Start, after the settings were found, so details_ is not
      // null here.
      if (started_) webView().Load(details_->startUrl);
      SetInteractable(stopButton.get(), true);
      SetInteractable(refreshButton.get(), true);
      SetInteractable(homeButton.get(), true);
    }
  } else {
    if (errorMessage) errorMessage->text(NoInternetLine());
    webView().Hide(0.0f);
    for (engine::Button* button : {backButton.get(), forwardButton.get(), stopButton.get(),
                                   refreshButton.get(), homeButton.get()})
      SetInteractable(button, false);
  }
  lastNetworkReachability = r;
  SetShown(noWifiIcon.get(), r == engine::NetworkReachability::NotReachable);
  SetShown(carrierWifiIcon.get(), r == engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  const float b = engine::DeviceStatus::batteryLevel();
  // A level of 0.05 shows the low icon and 0.1 or 0.15 the quarter icon; a negative level shows
  // neither.
  SetShown(lowBatteryIcon.get(), b >= 0.0f && b < 0.1f);
  SetShown(quarterBatteryIcon.get(), b >= 0.1f && b < 0.2f);
}

void TabletMenuWebView::SetHistoryButtons() {
  SetInteractable(backButton.get(), webView().CanGoBack());
  SetInteractable(forwardButton.get(), webView().CanGoForward());
}

void TabletMenuWebView::OnPageStartedRoutine(const std::string& url) {
  SetHistoryButtons();
  // Stop and Refresh take turns: Stop shows while a page loads, Refresh once it has finished or
  // failed.
  SetShown(stopButton ? stopButton->sceneObject() : nullptr, true);
  SetShown(refreshButton ? refreshButton->sceneObject() : nullptr, false);
  webView().UpdateFrame();
  // The query is cut off, so page?x=1 shows as page; without a question mark find gives npos and
  // substr keeps the whole address.
  if (urlText) urlText->text(url.substr(0, url.find('?')));
}

void TabletMenuWebView::OnPageFinishedRoutine(const std::string&) {
  webView().Show(kTransitionSeconds);
  SetHistoryButtons();
  SetShown(stopButton ? stopButton->sceneObject() : nullptr, false);
  SetShown(refreshButton ? refreshButton->sceneObject() : nullptr, true);
}

void TabletMenuWebView::OnPageErrorReceivedRoutine(const std::string& url,
                                                   const std::string& error) {
  engine::Log::InfoFormat("The launcher page {0} failed: {1}", url, error);
  // Unlike a finished page, a failed one does not call Show, so a hidden view stays hidden.
  SetHistoryButtons();
  SetShown(stopButton ? stopButton->sceneObject() : nullptr, false);
  SetShown(refreshButton ? refreshButton->sceneObject() : nullptr, true);
}

void TabletMenuWebView::OnPageProgressChangedRoutine(float progress) {
  if (!progressIndicator) return;
  progressIndeterminate = false;
  progressIndicator->value(progress);
  progressIndicator->sceneObject()->SetActive(progress > 0.0f && progress < 1.0f);
}

void TabletMenuWebView::OnSceneLoaded(engine::Scene scene) {
  if (!toolbarFader) return;
  const bool menu = scene.name() == kMenuScene;
  // Outside the menu scene the toolbar is transparent and also stops taking clicks, which would
  // otherwise not reach what lies beneath.
  toolbarFader->alpha(menu ? 1.0f : 0.0f);
  toolbarFader->interactable(menu);
  toolbarFader->blocksRaycasts(menu);
}

void TabletMenuWebView::HomeButton() {
  if (const auto details = tabletAppDetails()) webView().Load(details->startUrl);
}

// Logs the refusal and keeps it in messages_ beside the accepted ones. It returns void, which lets
// handlers write return Refuse(...) to leave in one step.
void TabletMenuWebView::Refuse(const std::string& kind, const std::string& reason) {
  engine::Log::WarningFormat("The launcher ignored a \"{0}\" message: {1}", kind, reason);
  messages_.push_back({kind, false, reason});
}

void TabletMenuWebView::Accept(const std::string& kind, const std::string& note) {
  messages_.push_back({kind, true, note});
}

void TabletMenuWebView::ReceivedMessage(const engine::WebViewMessage& message) {
  const std::string& kind = message.path;
  // Only the launcher page may drive the launcher.
  const std::shared_ptr<TabletAppDetails> details = tabletAppDetails();
  const std::string launcherOrigin = details ? LauncherUrl::Origin(details->startUrl) : "";
  const std::string pageOrigin = LauncherUrl::Origin(webView().url());
  // An empty launcher origin is refused first, since otherwise a page whose origin is also empty
  // would compare as equal. Past this point the settings are known to exist, and the branches
  // below and Load use them without a test.
  if (launcherOrigin.empty() || pageOrigin != launcherOrigin) {
    Refuse(kind, "the page at '" + pageOrigin + "' is not the launcher page");
    return;
  }
  const std::size_t query = message.url.find('?');
  if (query != std::string::npos &&
      !LauncherUrl::HasValidPercentEncoding(std::string_view(message.url).substr(query))) {
    Refuse(kind, "bad percent-encoding");
    return;
  }
  for (const auto& [key, value] : message.args) {
    if (value.size() > kMaxValueBytes || key.size() > kMaxValueBytes) {
      Refuse(kind, "a value over 8 KiB");
      return;
    }
  }
  if (kind.empty()) {
    Refuse(kind, "no kind");
    return;
  }
  if (kind == "load") {
    Load(message);
  } else if (kind == "url") {
    const auto url = message.Arg("url");
    if (!url) return Refuse(kind, "no url");
    if (!LauncherUrl::IsWebAddress(*url)) return Refuse(kind, "not an http or https address");
    WebPlatform::OpenURLHelper::OpenURL(*url);
    Accept(kind, "opened " + *url);
  } else if (kind == "iframetarget") {
    const auto path = message.Arg("path");
    if (!path) return Refuse(kind, "no path");
    if (!LauncherUrl::IsFramePath(*path)) return Refuse(kind, "the path is not a frame name");
    const auto url = message.Arg("url");
    // The url is optional, but all checks come before the first change, so a refused message
    // leaves both the path and the page as they were.
    if (url && LauncherUrl::Origin(*url) != launcherOrigin)
      return Refuse(kind, "the url is not on the launcher's origin");
    // The path goes into the shared settings object, where scormAttemptPath() finds it when the
    // simulation ends.
    details->scormAttemptPath = *path;
    if (url) webView().Load(*url);
    Accept(kind, "frame " + *path);
  } else {
    Refuse(kind, "unknown kind");
  }
}

void TabletMenuWebView::Load(const engine::WebViewMessage& message) {
  // The flag goes up further down, before the routine starts, so a second message during the scene
  // load is refused here.
  if (launchedSimulation) return Refuse("load", "a launch is under way");
  const auto appId = message.Arg("appId");
  const auto resourceId = message.Arg("learningResourceId");
  if (!appId || !resourceId) return Refuse("load", "no appId or learningResourceId");
  const std::shared_ptr<TabletAppDetails> details = tabletAppDetails();
  ActivityController::AppDetails record;
  record.platform = WebPlatform::PlatformBridge::endpointRoot();
  record.app = details->appName;
  record.activity_item_id = *appId;
  record.learning_resource_id = *resourceId;
  record.qa = details->qa;
  // A qa argument overrides the setting in both directions: "1" turns it on and other text, "true"
  // included, turns it off.
  if (const auto qa = message.Arg("qa")) record.qa = *qa == "1";
  if (const auto v = message.Arg("language")) record.language = *v;
  if (const auto v = message.Arg("measurement_system")) record.measurement_system = *v;
  if (const auto v = message.Arg("region")) record.region = *v;
  webView().Hide(kTransitionSeconds);
  launchedSimulation = true;
  Accept("load", "launch " + *resourceId);
  StartRoutine(LaunchRoutine(std::move(record)), "LaunchRoutine");
}

engine::Routine TabletMenuWebView::LaunchRoutine(ActivityController::AppDetails record) {
  // The launcher's own cameras go; a camera of another scene (a VR rig made before the
  // launch, which outlives every scene) keeps its object, and with it its head and fade.
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
    if (camera->sceneObject()->scene().name() == kMenuScene)
      engine::Object::Destroy(camera->sceneObject());
  }
  auto opened = OpenMainUI();
  co_await opened;
  launchRecord_ = engine::FieldJson::ToJson(record);
  ActivityController::Instance()->StartApp(launchRecord_);
  engine::SceneManager::UnloadSceneAsync(kMenuScene);
}

// Finishes when the main UI scene is active and an ActivityController exists, so callers may use
// the controller's instance straight after. The additive load leaves the menu scene in place for
// the caller to unload.
engine::Routine TabletMenuWebView::OpenMainUI() {
  auto operation =
      engine::SceneManager::LoadSceneAsync(kMainUIScene, engine::LoadSceneMode::Additive);
  auto loaded = engine::Wait::Until([operation] { return !operation || operation->isDone(); });
  co_await loaded;
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(kMainUIScene));
  auto activity = engine::Wait::Until(
      [] { return engine::FindObjectOfType<ActivityController>(true) != nullptr; });
  co_await activity;
}

std::shared_ptr<TabletAppDetails> TabletMenuWebView::tabletAppDetails() {
  if (detailsRead_) return details_;
  // The flag is set before the read, so a failure is remembered too: later calls return null
  // without trying or logging again.
  detailsRead_ = true;
  std::string error;
  const std::optional<std::string> text = engine::Resources::LoadText(kSettingsResource, &error);
  if (!text) return nullptr;
  // Parsing goes into a new object that becomes details_ on success alone, so half-read settings
  // are not kept.
  auto details = std::make_shared<TabletAppDetails>();
  if (!engine::FieldJson::FromJsonOverwrite(*text, *details, {}, &error)) {
    engine::Log::WarningFormat("The launcher settings do not read: {0}", error);
    return nullptr;
  }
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

// Start connects its handlers to the view present at that time, so a view has to be set before
// Start to receive them. The former view is destroyed by the assignment.
void TabletMenuWebView::SetWebView(std::unique_ptr<engine::IWebView> view) {
  webView_ = std::move(view);
}

void TabletMenuWebView::EvaluateJavaScript(const std::string& script) {
  webView().EvaluateJavaScript(script);
}

void TabletMenuWebView::UnloadSimulation() {
  webView().Show(kTransitionSeconds);
  // From here on Load accepts a launch again, even when the post below is given up.
  launchedSimulation = false;
  const std::string path = scormAttemptPath();
  const std::string& origin = WebPlatform::PlatformSettings::current().host_page_origin;
  // An origin is needed just when a frame path is set; an empty path goes through with or without
  // one.
  if (!path.empty() && origin.empty()) {
    engine::Log::Error("No host page origin is set; the end of the simulation is not posted");
    return;
  }
  EvaluateJavaScript(WebPlatform::HostPageScript::EndSimulation(path, origin));
}

}  // namespace Quorvanta::Navigation
