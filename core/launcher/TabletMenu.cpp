/*
 * Runs a three-step menu from apps to scenes to learning resources and launches the one picked.
 * Each list method clears the old options with Reset, sets the back button where there is a step
 * to return to, and asks the platform for data; the reply is sorted and turned into buttons whose
 * clicks lead to the next step. Launch hands over to LaunchRoutine, which opens the main UI scene,
 * starts the activity there and unloads the menu's scene. The shared state is the option list,
 * which Reset destroys and CreateButton fills.
 */
#include "core/launcher/TabletMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/SystemModule.h"
#include "core/launcher/TabletMenuWebView.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/FieldJson.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "platform/ActivityBridge.h"
#include "platform/PlatformBridge.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(TabletMenu) {
  engine::RegisterClass<TabletMenuOption>("Quorvanta.Navigation.TabletMenuOption", kSystemModule,
                                          registry);
  engine::RegisterClass<TabletMenu>("Quorvanta.Navigation.TabletMenu", kSystemModule, registry);
}

namespace {

using WebPlatform::App;
using WebPlatform::LearningResource;
using WebPlatform::LevelMode;

WebPlatform::ProgressCallback LoadingOf(TabletMenu* menu) {
  return WebPlatform::ProgressCallback(menu,
                                       [menu](float p, bool done) { menu->Loading(p, done); });
}

// A list that fails or does not read shows nothing; the reason is logged.
WebPlatform::ErrorCallback LogFailure(TabletMenu* menu, const char* list) {
  return WebPlatform::ErrorCallback(menu, [list](std::string error) {
    if (!error.empty()) engine::Log::WarningFormat("The {0} are not listed: {1}", list, error);
  });
}

}  // namespace

// The string is held in a function static and not in the menu object, so it is still there after
// the menu is destroyed; LaunchRoutine writes it through the returned reference.
std::string& TabletMenu::lastLaunchRecord() {
  static engine::PerWorld<std::string> record;
  return record.Get();
}

// Compares without regard to case first and falls back to the raw characters on a tie. "apple" and
// "Apple" tie, and since 'a' is above 'A' in ASCII, a > b puts "apple" first. Equal names give
// false both ways, as std::stable_sort requires.
bool TabletMenu::NameBefore(const std::string& a, const std::string& b) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes above
  // 127 become in a signed char.
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  const bool caseless = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
  if (caseless) return true;
  const bool after = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(),
      [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
  // Same letters: lower case first, as the culture-aware order has it.
  return !after && a > b;
}

std::string TabletMenu::LevelModeName(LevelMode mode) {
  switch (mode) {
    case LevelMode::training:
      return "training";
    case LevelMode::challenge:
      return "challenge";
    case LevelMode::assessment:
      return "assessment";
    case LevelMode::none:
      break;
  }
  return "none";
}

void TabletMenu::Awake() {
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->scaleFactor(2.0f);
}

void TabletMenu::Build() {
  engine::Transform* root = transform();
  backButton = engine::UIFactory::CreateButton(root, "BackButton", "");
  backButtonText = backButton->sceneObject()->GetComponentInChildren<engine::Text>();
  engine::Button* button = engine::UIFactory::CreateButton(root, "Option", "");
  optionTemplate = button->sceneObject()->AddComponent<TabletMenuOption>();
  optionTemplate->button = button;
  optionTemplate->text = button->sceneObject()->GetComponentInChildren<engine::Text>();
  loadingScreen = engine::UIFactory::CreatePanel(root, "Loading")->sceneObject();
  loadingText = engine::UIFactory::CreateText(loadingScreen->transform(), "LoadingText", "");
}

void TabletMenu::Start() {
  // Without an assigned template the menu builds its whole UI itself; with one, the scene's own
  // references are used.
  if (!optionTemplate) Build();
  camera = engine::FindObjectOfType<engine::Camera>();
  // The template is hidden because CreateButton uses it just to find the parent for new options.
  optionTemplate->sceneObject()->SetActive(false);
  ListApps();
}

void TabletMenu::Reset() {
  for (auto& option : tabletMenuOptions) {
    if (option) engine::Object::Destroy(option->sceneObject());
  }
  tabletMenuOptions.clear();
  // An empty label hides the back button and a null action leaves it without a handler, so a step
  // that wants one has to call BackButton after Reset.
  BackButton("", nullptr);
}

void TabletMenu::BackButton(const std::string& label, std::function<void()> action) {
  if (!backButton) return;
  backButton->sceneObject()->SetActive(!label.empty());
  if (backButtonText) backButtonText->text("Back to " + label);
  // The button is reused from step to step, so the former step's handler has to go or one click
  // would run both.
  backButton->onClick.RemoveAllListeners();
  if (action) backButton->onClick.AddListener(this, [action] { action(); });
}

void TabletMenu::CreateButton(const std::string& text, std::function<void()> action) {
  engine::Transform* parent = optionTemplate->transform()->parent();
  engine::Button* button = engine::UIFactory::CreateButton(parent, "Option", text);
  auto* option = button->sceneObject()->AddComponent<TabletMenuOption>();
  option->button = button;
  option->text = button->sceneObject()->GetComponentInChildren<engine::Text>();
  if (option->text) option->text->text(text);
  button->sceneObject()->SetActive(true);
  if (action) button->onClick.AddListener(this, [action] { action(); });
  tabletMenuOptions.emplace_back(option);
}

void TabletMenu::Loading(float progress, bool done) {
  // Both conditions count: done at 0.4 keeps the cover up, and so does NaN, since its comparison
  // with 1 is false.
  if (loadingScreen) loadingScreen->SetActive(!(done && progress >= 1.0f));
  // A progress that is not a number shows as none.
  const float shown = std::isnan(progress) ? 0.0f : progress;
  // A progress of 0.426 becomes 42.6 and is rounded to "43%".
  if (loadingText)
    loadingText->text("Loading ... " + std::to_string(std::lround(shown * 100.0f)) + "%");
}

void TabletMenu::ListApps() {
  Reset();
  WebPlatform::ActivityBridge::ListApps<App>(
      {this,
       [this](std::shared_ptr<WebPlatform::DatumCollection<App>> apps) {
         if (!apps) return;
         // Missing entries and apps without a name are left out before the sort, whose comparison
         // dereferences the pointers.
         std::vector<std::shared_ptr<App>> list;
         for (const auto& app : apps->Data)
           if (app && !app->name.empty()) list.push_back(app);
         std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
           return NameBefore(a->name, b->name);
         });
         for (const auto& app : list)
           CreateButton(app->name, [this, app] { ListScenes(app); });
       }},
      LoadingOf(this), LogFailure(this, "apps"));
}

void TabletMenu::ListScenes(std::shared_ptr<App> app) {
  Reset();
  BackButton("Apps", [this] { ListApps(); });
  // The scenes are read from the app in the reply, and that one is passed on to the next step, not
  // the one from the list.
  WebPlatform::ActivityBridge::GetApp<App>(
      app,
      {this,
       [this](std::shared_ptr<App> full) {
         if (!full) return;
         // Sorting works on a copy, so the app's own scene order stays as it was sent.
         std::vector<App::SceneID> scenes = full->scenes;
         std::stable_sort(scenes.begin(), scenes.end(),
                          [](const auto& a, const auto& b) { return NameBefore(a.name, b.name); });
         for (const auto& scene : scenes)
           CreateButton(scene.name, [this, full, scene] { ListLRs(full, scene); });
       }},
      LoadingOf(this), LogFailure(this, "scenes"));
}

void TabletMenu::ListLRs(std::shared_ptr<App> app, App::SceneID scene) {
  Reset();
  BackButton(app->name + " Scenes", [this, app] { ListScenes(app); });
  WebPlatform::ActivityBridge::ListLearningResourcesForScene<LearningResource>(
      scene.id,
      {this,
       [this, app](std::shared_ptr<WebPlatform::DatumCollection<LearningResource>> resources) {
         if (!resources) return;
         std::vector<std::shared_ptr<LearningResource>> list;
         for (const auto& resource : resources->Data)
           if (resource) list.push_back(resource);
         std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
           // The level mode is compared first, in the order of the enum's values, so names are
           // sorted within each mode.
           if (a->level_mode_enum() != b->level_mode_enum())
             return a->level_mode_enum() < b->level_mode_enum();
           return NameBefore(a->name, b->name);
         });
         for (const auto& resource : list) {
           CreateButton(resource->name + " (" + LevelModeName(resource->level_mode_enum()) + ")",
                        [this, app, resource] { Launch(app, resource); });
         }
       }},
      LoadingOf(this), LogFailure(this, "learning resources"));
}

void TabletMenu::Launch(std::shared_ptr<App> app, std::shared_ptr<LearningResource> resource) {
  // Clearing the options takes their buttons away before the scene load begins, so the choice is
  // not left open meanwhile.
  Reset();
  launched_ = true;
  StartRoutine(LaunchRoutine(std::move(app), std::move(resource)), "LaunchRoutine");
}

// The pointers are passed by value so that the coroutine frame keeps app and resource alive across
// the wait.
engine::Routine TabletMenu::LaunchRoutine(std::shared_ptr<App> app,
                                          std::shared_ptr<LearningResource> resource) {
  if (camera) engine::Object::Destroy(camera->sceneObject());
  const engine::Scene menuScene = sceneObject()->scene();
  auto opened = TabletMenuWebView::OpenMainUI();
  // OpenMainUI finishes once an ActivityController has been found, which the Instance() call below
  // relies on.
  co_await opened;
  ActivityController::AppDetails record;
  record.app = app->name;
  record.activity_item_id = app->id;
  record.learning_resource_id = resource->id;
  record.platform = WebPlatform::PlatformBridge::endpointRoot();
  lastLaunchRecord() = engine::FieldJson::ToJson(record);
  ActivityController::Instance()->StartAppWithAppDetails(record);
  // The native menu's own scene goes.
  if (menuScene.isLoaded()) engine::SceneManager::UnloadSceneAsync(menuScene);
}

std::vector<std::string> TabletMenu::OptionTexts() const {
  std::vector<std::string> texts;
  for (const auto& option : tabletMenuOptions)
    if (option && option->text) texts.push_back(option->text->text());
  return texts;
}

bool TabletMenu::Choose(const std::string& text) {
  for (const auto& option : tabletMenuOptions) {
    if (option && option->text && option->text->text() == text) {
      option->button->onClick.Invoke();
      // Returning right after the click is needed: the handler can call Reset, which clears the
      // vector this loop is walking through.
      return true;
    }
  }
  return false;
}

}  // namespace Quorvanta::Navigation
