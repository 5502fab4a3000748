#include "platform/LearningResource.h"

#include <cmath>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "core/scenario/LoadingText.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/FieldJson.h"
#include "navigation/launcher/TabletMenuWebView.h"
#include "platform/ActivityBridge.h"
#include "platform/ActivityItemExtensions.h"
#include "platform/HostPageScript.h"
#include "platform/LearningResourceExtensions.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/SceneBundleLoader.h"
#include "platform/SimpleAES.h"
#include "platform/StringHelper.h"
#include "platform/assets/AssetBridge.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/localization/GlobalizationController.h"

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

std::shared_ptr<LearningResourceContent> LearningResource::content() {
  auto parsed = std::make_shared<LearningResourceContent>();
  if (meta_data.empty() || !engine::FieldJson::FromJsonOverwrite(meta_data, *parsed))
    return nullptr;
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

LevelMode LearningResource::level_mode_enum() const {
  if (level_mode == "training") return LevelMode::training;
  if (level_mode == "challenge") return LevelMode::challenge;
  if (level_mode == "assessment") return LevelMode::assessment;
  return LevelMode::none;
}

void LearningResource::Launch(UI::DialogLoading* loadingDialog) {
  std::shared_ptr<LearningResource> self = weak_from_this().lock();
  if (!self) {
    engine::Log::Error("A learning resource is launched only from a shared record");
    return;
  }
  if (ActivityContext::currentLearningResource() != self) {
    ActivityContext::currentLearningResource() = self;
  }
  engine::Ref<UI::DialogLoading> dialog(loadingDialog);
  // The content is launched once, on the first done report.
  auto launched = std::make_shared<bool>(false);
  LearningResourceExtensions::GetLearningResourceMetaData(self, [self, dialog, launched](
                                                                    float /*progress*/, bool done) {
    if (!done || *launched) return;
    *launched = true;
    std::shared_ptr<LearningResourceContent> launchContent = self->content();
    if (!launchContent) {
      engine::Log::ErrorFormat("Learning resource {0} has no readable launch content", self->id);
      ScenarioStages::HandleFatalError(
          "This scenario could not be opened: its launch data is missing.");
      return;
    }
    engine::Log::InfoFormat("Launching learning resource {0}", self->id);
    launchContent->Launch(self, dialog.get());
  });
}

void LearningResource::Unlaunch() {
  for (const std::shared_ptr<ResourceData>& document : resource_data) {
    if (document) document->Reset();
  }
  std::shared_ptr<LearningResourceContent> launchContent = content();
  if (!launchContent) launchContent = std::make_shared<LearningResourceContent>();
  launchContent->Unlaunch();
}

std::string LearningResource::AttemptText(const Attempt& value) {
  const auto number = [](float v) {
    return engine::NumberFormat::General(std::isfinite(v) ? v : 0.0f);
  };
  std::string json = engine::FieldJson::ToJson(value);
  json = StringHelper::ReplaceBetween(json, "\"percent_complete\":", ",",
                                      number(value.percent_complete));
  return StringHelper::ReplaceBetween(json, "\"score\":", ",", number(value.score));
}

void LearningResource::UpdateAttempt(float percent_complete, float score,
                                     const std::string& answers) {
  if (!std::isfinite(percent_complete) || !std::isfinite(score)) {
    engine::Log::WarningFormat("Learning resource {0}: an attempt number is not finite; 0 is sent",
                               id);
  }
  attempt = std::make_shared<Attempt>(learning_resource_version_id,
                                      std::isfinite(percent_complete) ? percent_complete : 0.0f,
                                      std::isfinite(score) ? score : 0.0f, answers);
  std::string text = AttemptText(*attempt);

  Navigation::TabletMenuWebView* home = Navigation::TabletMenuWebView::Instance();
  const std::string scormPath = home ? home->scormAttemptPath() : std::string();
  if (!scormPath.empty()) ActivityContext::scormMode() = true;

  if (!ActivityContext::scormMode()) {
    std::string error;
    std::optional<std::string> sealed = SimpleAES(id).EncryptToString(text, &error);
    if (!sealed) {
      // Never sent in the clear in place of the sealed form.
      engine::Log::ErrorFormat("The attempt of learning resource {0} is not sent: {1}", id, error);
      return;
    }
    text = std::move(*sealed);
  }
  if (home == nullptr) {
    engine::Log::InfoFormat("No host page: the attempt of learning resource {0} stays here", id);
    return;
  }
  const std::string& origin = PlatformSettings::current().host_page_origin;
  if (!scormPath.empty() && origin.empty()) {
    engine::Log::ErrorFormat(
        "The attempt of learning resource {0} is not sent: no host page origin is set", id);
    return;
  }
  home->EvaluateJavaScript(HostPageScript::UpdateAttempt(text, scormPath, origin));
}

void LearningResource::UpdateAttempt(float percent_complete, float score) {
  UpdateAttempt(percent_complete, score, std::string());
}

void LearningResource::UpdateAttempt() {
  if (attempt) {
    // A copy: the call replaces `attempt`.
    const Attempt last = *attempt;
    UpdateAttempt(last.percent_complete, last.score, last.answers);
    return;
  }
  UpdateAttempt(1.0f, 1.0f, std::string());
}

// --- The content launch.

namespace {
std::string Translate(std::string_view key) {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation(key) : std::string(key);
}

struct LaunchTexts {
  std::string scenario;
  std::string levelMode;
  std::string description;
  // The picture's URL ("" for none), or the resource's own screenshot.
  std::string picture;
  bool screenshot = false;
};

LaunchTexts TextsFor(const LearningResource& parent) {
  LaunchTexts texts;
  texts.description = parent.GetLocalizedDescription();
  const std::string& cdn = PlatformSettings::current().content_delivery_root;
  switch (parent.level_mode_enum()) {
    case LevelMode::training:
      texts.scenario = parent.GetLocalizedName();
      texts.levelMode = Translate("Training 3D Simulation");
      texts.screenshot = true;
      break;
    case LevelMode::challenge:
      texts.levelMode = Translate("Challenge 3D Simulation");
      texts.picture = cdn + "/images/Thumb_ChallengeMode.jpg";
      break;
    case LevelMode::assessment:
      texts.levelMode = Translate("Assessment 3D Simulation");
      texts.picture = cdn + "/images/Thumb_AssessmentMode.jpg";
      if (parent.description.empty())
        texts.description = Translate("Diagnose and fix the fault without direct instruction.");
      break;
    case LevelMode::none:
      break;
  }
  return texts;
}

// The state one content launch shares between its callbacks.
struct LaunchState {
  std::shared_ptr<LearningResource> parent;
  engine::Ref<UI::DialogLoading> dialog;
  bool ended = false;
};

void OnLoadProgress(const std::shared_ptr<LaunchState>& state, float progress, bool done) {
  UI::DialogLoading* dialog = state->dialog.get();
  if (dialog != nullptr) {
    dialog->SetProgress(progress);
    dialog->SetLoadingText(LoadingText::text());
  }
  if ((progress != 1.0f && !done) || state->ended) return;
  // The end of the load is handled once, whichever report brings it.
  state->ended = true;
  LearningResource& parent = *state->parent;
  if (dialog != nullptr) {
    if (parent.description.empty() || parent.level_mode_enum() != LevelMode::training) {
      dialog->Hide();
    } else {
      dialog->ShowStartSim();
    }
  }
  parent.loaded = true;
  if (parent.onLoaded) parent.onLoaded();
}
}  // namespace

void LearningResourceContent::Launch(std::shared_ptr<LearningResource> parentResource,
                                     UI::DialogLoading* loadingDialog) {
  if (!parentResource) return;
  const LaunchTexts texts = TextsFor(*parentResource);
  UI::DialogLoading* dialog = loadingDialog;
  if (dialog == nullptr) {
    dialog = UI::DialogLoading::ShowLoading(texts.scenario, texts.levelMode);
  } else {
    dialog->SetScenario(texts.scenario);
    dialog->SetLevelMode(texts.levelMode);
  }
  if (dialog != nullptr) dialog->SetDescription(texts.description);

  auto state = std::make_shared<LaunchState>();
  state->parent = parentResource;
  state->dialog = dialog;
  const auto showPicture = [state](engine::Texture2D* texture) {
    if (UI::DialogLoading* shown = state->dialog.get()) shown->SetBodyImage(texture);
  };
  if (texts.screenshot) {
    ActivityItemExtensions::LoadScreenshot(*parentResource, showPicture);
  } else if (!texts.picture.empty()) {
    AssetBridge::GetTexture2D(texts.picture, showPicture, {}, {}, false);
  }

  auto scene = std::make_shared<Scene>();
  scene->app_id = ActivityContext::currentAppId();
  scene->id = parentResource->scene_id;
  // Held by the callbacks: each read of `content` makes a new record.
  std::shared_ptr<LearningResourceContent> self = shared_from_this();
  ActivityBridge::GetScene<Scene>(
      scene,
      [self, state](std::shared_ptr<Scene> reply) {
        if (!reply) return;
        self->loadedScene = reply;
        reply->loadScene(
            true, [state](float progress, bool done) { OnLoadProgress(state, progress, done); },
            [](std::string error) {
              if (!error.empty()) ScenarioStages::HandleFatalError(error);
            });
      },
      {},
      [](std::string error) {
        if (!error.empty()) ScenarioStages::HandleFatalError(error);
      });
}

std::shared_ptr<Scene> LearningResourceContent::GetScene() const {
  std::shared_ptr<LearningResource> owner = parent.lock();
  if (!owner) return nullptr;
  const std::string name = std::string(Scene::kLoaderObjectPrefix) + owner->scene_id;
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects()) {
      if (root->name() != name) continue;
      engine::Behaviour* loader = ScenarioStages::loader();
      return loader != nullptr && loader->sceneObject() == root ? ScenarioStages::scene() : nullptr;
    }
  }
  return nullptr;
}

void LearningResourceContent::Unlaunch() {
  if (auto* loader = SceneBundleLoader::Instance()) loader->UnloadScene();
}

}  // namespace Quorvanta::WebPlatform
