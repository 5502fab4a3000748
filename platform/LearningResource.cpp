/*
 * Implements the launchable learning resource: its localized texts, its launch content, its level
 * mode and the way back out of a launched scene. The content is stored only as JSON text in
 * meta_data; the getter parses it into a fresh object that points back to the resource, and the
 * setter writes it out again. GetScene follows that back pointer to the scene id and checks it
 * against the scenario that is loaded. Unlaunch resets the resource's documents before it has the
 * bundle loader unload the scene.
 */
#include "platform/LearningResource.h"

#include <cmath>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/FieldJson.h"
#include "platform/LearningResourceExtensions.h"
#include "platform/Scene.h"
#include "platform/SceneBundleLoader.h"
#include "platform/StringHelper.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(LearningResource) {
  const char* module = kSystemModule;
  engine::RegisterClass<Datum>("Quorvanta.WebPlatform.Datum", module, registry);
  engine::RegisterClass<WebPlatformDatum>("Quorvanta.WebPlatform.WebPlatformDatum", module,
                                          registry)
      .Base<Datum>()
      .Field("id", &WebPlatformDatum::id)
      .Field("created_at", &WebPlatformDatum::created_at)
      .Field("updated_at", &WebPlatformDatum::updated_at);
  engine::RegisterStruct<NameLocalizations>("Quorvanta.WebPlatform.NameLocalizations", module,
                                            registry)
      .Field("en_us", &NameLocalizations::en_us)
      .Field("es_mx", &NameLocalizations::es_mx)
      .Field("en_za", &NameLocalizations::en_za);
  engine::RegisterClass<ActivityItem>("Quorvanta.WebPlatform.ActivityItem", module, registry)
      .Base<WebPlatformDatum>()
      .Field("name", &ActivityItem::name)
      .Field("name_localized", &ActivityItem::name_localized)
      .Field("description", &ActivityItem::description)
      .Field("description_localized", &ActivityItem::description_localized)
      .Field("screenshot", &ActivityItem::screenshot);
  engine::RegisterClass<LearningResourceContent>("Quorvanta.WebPlatform.LearningResourceContent",
                                                 module, registry)
      .Base<Datum>()
      .Field("launch_parameter", &LearningResourceContent::launch_parameter);
  // The names match the strings that level_mode_enum compares against; the resource itself stores
  // its mode as text.
  engine::RegisterEnum<LevelMode>("Quorvanta.WebPlatform.LevelMode", module, registry)
      .Value("training", LevelMode::training)
      .Value("challenge", LevelMode::challenge)
      .Value("assessment", LevelMode::assessment)
      .Value("none", LevelMode::none);
  engine::RegisterClass<LearningResource>("Quorvanta.WebPlatform.LearningResource", module,
                                          registry)
      .Base<ActivityItem>()
      .Field("learning_resource_version_id", &LearningResource::learning_resource_version_id)
      .Field("meta_data", &LearningResource::meta_data)
      .Field("level_mode", &LearningResource::level_mode)
      .Field("version", &LearningResource::version)
      .Field("scene_id", &LearningResource::scene_id)
      .Field("resource_data_ids", &LearningResource::resource_data_ids)
      .Field("resource_data", &LearningResource::resource_data)
      .Field("loaded", &LearningResource::loaded);
}

void ActivityItem::Launch(UI::DialogLoading* /*loadingDialog*/) {}

namespace {
// Falls back to the plain text when there are no localizations, when the language is EN_US, or
// when the localized text is empty. With ES_MX and an empty es_mx, the plain name is shown.
std::string Localized(const std::string& plain, const std::shared_ptr<NameLocalizations>& local) {
  if (!local) return plain;
  switch (ActivityContext::GetLanguage()) {
    case Globalization::Language::ES_MX:
      return local->es_mx.empty() ? plain : local->es_mx;
    case Globalization::Language::EN_ZA:
      return local->en_za.empty() ? plain : local->en_za;
    case Globalization::Language::EN_US:
      break;
  }
  return plain;
}
}  // namespace

std::string ActivityItem::GetLocalizedName() const {
  return Localized(name, name_localized);
}

std::string ActivityItem::GetLocalizedDescription() const {
  return Localized(description, description_localized);
}

// Parses anew on each call, so changes to the returned object are lost unless it is handed to the
// setter. Empty or unreadable meta data gives null, which callers have to check.
std::shared_ptr<LearningResourceContent> LearningResource::content() {
  auto parsed = std::make_shared<LearningResourceContent>();
  if (meta_data.empty() || !engine::FieldJson::FromJsonOverwrite(meta_data, *parsed))
    return nullptr;
  // A weak link, so the content does not keep its resource alive. It is empty if no shared_ptr
  // owns the resource, and GetScene then returns null.
  parsed->parent = weak_from_this();
  return parsed;
}

void LearningResource::content(const LearningResourceContent& value) {
  meta_data = engine::FieldJson::ToJson(value);
}

std::vector<std::shared_ptr<ResourceData>> LearningResource::GetResourceDataOfType(
    const std::string& type) const {
  return ResourceData::OfType(resource_data, type);
}

// The comparison is exact, including case: "Training" gives none, as does an empty string.
LevelMode LearningResource::level_mode_enum() const {
  if (level_mode == "training") return LevelMode::training;
  if (level_mode == "challenge") return LevelMode::challenge;
  if (level_mode == "assessment") return LevelMode::assessment;
  return LevelMode::none;
}

void LearningResource::Unlaunch() {
  for (const std::shared_ptr<ResourceData>& document : resource_data) {
    if (document) document->Reset();
  }
  std::shared_ptr<LearningResourceContent> launchContent = content();
  // Unloading reads nothing from the content, so an empty one will do when the meta data is
  // missing or cannot be parsed.
  if (!launchContent) launchContent = std::make_shared<LearningResourceContent>();
  launchContent->Unlaunch();
}

std::string LearningResource::AttemptText(const Attempt& value) {
  // JSON has no form for NaN or infinity, so such a value is written as 0.
  const auto number = [](float v) {
    return engine::NumberFormat::General(std::isfinite(v) ? v : 0.0f);
  };
  std::string json = engine::FieldJson::ToJson(value);
  // Works on the finished JSON text and finds each number by its key and a comma, so it depends on
  // how the serializer spells the keys and on a further field following each number.
  json = StringHelper::ReplaceBetween(json, "\"percent_complete\":", ",",
                                      number(value.percent_complete));
  return StringHelper::ReplaceBetween(json, "\"score\":", ",", number(value.score));
}

// Finds the scene through its loader object, a root named with the loader prefix followed by the
// scene id. Returns null when the resource is gone or no root has that name.
std::shared_ptr<Scene> LearningResourceContent::GetScene() const {
  std::shared_ptr<LearningResource> owner = parent.lock();
  if (!owner) return nullptr;
  const std::string name = std::string(Scene::kLoaderObjectPrefix) + owner->scene_id;
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects()) {
      if (root->name() != name) continue;
      engine::Behaviour* loader = ScenarioStages::loader();
      // The first root with the name decides and the search ends there. The current scene is
      // returned only if that root carries the active loader, so a leftover object with the same
      // name gives null.
      return loader != nullptr && loader->sceneObject() == root ? ScenarioStages::scene() : nullptr;
    }
  }
  return nullptr;
}

// Does nothing when there is no bundle loader, so it can be called without a loaded scene.
void LearningResourceContent::Unlaunch() {
  if (auto* loader = SceneBundleLoader::Instance()) loader->UnloadScene();
}

}  // namespace Quorvanta::WebPlatform
