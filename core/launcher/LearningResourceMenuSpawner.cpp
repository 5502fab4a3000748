/*
 * Shows a button for each training entry of a scenario list and, after a click, loads the main UI
 * scene and starts the chosen activity there. Start reads the list and creates the buttons, Choose
 * stores the entry and begins the load, and OnSceneLoaded hands the launch record to the
 * ActivityController. The choice crosses the scene change in lrToLoad, with sceneIsLoading marking
 * that it is pending.
 */
#include "core/launcher/LearningResourceMenuSpawner.h"

#include <nlohmann/json.hpp>

#include "core/SystemModule.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/FieldJson.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "platform/PlatformBridge.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(LearningResourceMenuSpawner) {
  engine::RegisterClass<LearningResourceMenuSpawner>(
      "Quorvanta.Navigation.LearningResourceMenuSpawner", kSystemModule, registry)
      .Field("file", &LearningResourceMenuSpawner::file)
      .Field("sceneIsLoading", &LearningResourceMenuSpawner::sceneIsLoading);
}

namespace {

// A missing key or a value that is not text gives an empty string instead of an exception.
std::string Text(const nlohmann::json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<SceneSetup> LearningResourceMenuSpawner::ReadList(const std::string& text) {
  std::vector<SceneSetup> list;
  // With exceptions turned off, text that does not parse comes back as a discarded value, tested
  // next.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Error("The scenario list does not read");
    return list;
  }
  const auto scenes = json.find("scenes");
  if (scenes == json.end() || !scenes->is_array()) return list;
  for (const nlohmann::json& entry : *scenes) {
    if (!entry.is_object()) continue;
    const auto mode = entry.find("levelMode");
    // A missing or non-integer mode counts as 0, while an integer outside 0 to 3 becomes 3 below:
    // 2 stays 2, 7 and -1 give 3, and the text "1" gives 0.
    const int level = mode != entry.end() && mode->is_number_integer() ? mode->get<int>() : 0;
    list.emplace_back(Text(entry, "name"), Text(entry, "sceneName"), Text(entry, "activityItemId"),
                      Text(entry, "learningResourceId"),
                      static_cast<WebPlatform::LevelMode>(level >= 0 && level <= 3 ? level : 3));
  }
  return list;
}

void LearningResourceMenuSpawner::Start() {
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Connect(
      [this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
  if (!buttonTemplate) {
    buttonTemplate =
        engine::UIFactory::CreateButton(transform(), "ScenarioButton", "")->sceneObject();
  }
  std::string error;
  const auto text = engine::Resources::LoadText(file, &error);
  // A missing list is logged and treated as empty, so the loop makes no buttons and the template
  // is still hidden.
  if (!text) engine::Log::ErrorFormat("The scenario list {0} is missing: {1}", file, error);
  for (const SceneSetup& entry : text ? ReadList(*text) : std::vector<SceneSetup>{}) {
    if (entry.levelMode != WebPlatform::LevelMode::training) continue;
    engine::SceneObject* clone =
        engine::UIFactory::CreateButton(transform(), "ScenarioButton", "")->sceneObject();
    if (auto* label = clone->GetComponentInChildren<engine::Text>(true))
      label->text(entry.name + "\n" + entry.sceneName);
    // The entry is captured by value because the list is a temporary that is gone after the loop,
    // long before a click.
    clone->GetComponent<engine::Button>()->onClick.AddListener(this,
                                                               [this, entry] { Choose(entry); });
    buttons_.emplace_back(clone);
  }
  buttonTemplate->SetActive(false);
}

void LearningResourceMenuSpawner::Choose(const SceneSetup& entry) {
  // The first choice stands; further clicks are ignored once a load has begun.
  if (sceneIsLoading) return;
  lrToLoad = entry;
  // Set before the load is requested, since OnSceneLoaded ignores scenes that arrive while this is
  // false.
  sceneIsLoading = true;
  // The spawner outlives the replacing load to hand the record over once it is done.
  engine::Object::DontDestroyOnLoad(sceneObject());
  engine::SceneManager::LoadSceneAsync(kMainUIScenePath, engine::LoadSceneMode::Single);
}

void LearningResourceMenuSpawner::OnSceneLoaded(engine::Scene) {
  // The signal also reports loads that no button asked for; those are passed over and the
  // connection is kept.
  if (!sceneIsLoading) return;
  // Dropping the connection makes the handover happen once, even if more scenes load later.
  sceneLoaded_.Disconnect();
  ActivityController* activity = ActivityController::Instance();
  // Has to come before StartApp, or it would also stop any routines begun by the new activity.
  activity->StopAllRoutines();
  ActivityController::AppDetails record;
  record.app = kAppName;
  record.activity_item_id = lrToLoad.activityItemId;
  record.learning_resource_id = lrToLoad.learningResourceId;
  record.platform = WebPlatform::PlatformBridge::endpointRoot();
  launchRecord_ = engine::FieldJson::ToJson(record);
  activity->StartApp(launchRecord_);
}

}  // namespace Quorvanta::Navigation
