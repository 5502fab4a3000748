// The launch-and-attempt half of the learning resource: launching a record's content with
// its loading dialog, and handing attempts to the host page. The record half (reading,
// content, documents, attempt text) is platform/LearningResource.cpp.
#include <cmath>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "core/scenario/LoadingText.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "platform/ActivityBridge.h"
#include "platform/ActivityItemExtensions.h"
#include "platform/HostPage.h"
#include "platform/HostPageScript.h"
#include "platform/LearningResource.h"
#include "platform/LearningResourceExtensions.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/SimpleAES.h"
#include "platform/assets/AssetBridge.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::WebPlatform {

// Fetches the record's metadata first and launches its content from the callback. The record must
// be owned by a shared_ptr: lock() gives null for any other, and the callback needs `self` to keep
// the record alive until the reply comes.
void LearningResource::Launch(UI::DialogLoading* loadingDialog) {
  std::shared_ptr<LearningResource> self = weak_from_this().lock();
  if (!self) {
    engine::Log::Error("A learning resource is launched only from a shared record");
    return;
  }
  // Set before the request goes out, so that leaving after a failure finds this record in
  // UnloadSim and can unlaunch it.
  if (ActivityController::currentLearningResource() != self) {
    ActivityController::currentLearningResource() = self;
  }
  // The dialog may be destroyed while the request is under way. The Ref then gives null, and the
  // content launch opens a dialog of its own.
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
      Json::JsonLoaderObject::HandleFatalError(
          "This scenario could not be opened: its launch data is missing.");
      return;
    }
    engine::Log::InfoFormat("Launching learning resource {0}", self->id);
    launchContent->Launch(self, dialog.get());
  });
}

// Stores the attempt first, then turns it into text and hands that to the host page. The stored
// attempt is replaced even when the sending stops at one of the checks below, so the overload
// without arguments can try it again later.
void LearningResource::UpdateAttempt(float percent_complete, float score,
                                     const std::string& answers) {
  if (!std::isfinite(percent_complete) || !std::isfinite(score)) {
    engine::Log::WarningFormat("Learning resource {0}: an attempt number is not finite; 0 is sent",
                               id);
  }
  // Each number is replaced on its own: NaN with a score of 0.8 is stored and sent as 0 and 0.8.
  attempt = std::make_shared<Attempt>(learning_resource_version_id,
                                      std::isfinite(percent_complete) ? percent_complete : 0.0f,
                                      std::isfinite(score) ? score : 0.0f, answers);
  std::string text = AttemptText(*attempt);

  HostPage* home = HostPage::Find();
  const std::string scormPath = home ? home->scormAttemptPath() : std::string();
  // A path given by the host page switches the mode on, and nothing in this method switches it off
  // again. It has to be settled before the next step, which decides whether the text is sealed.
  if (!scormPath.empty()) ActivityController::scormMode() = true;

  if (!ActivityController::scormMode()) {
    std::string error;
    // Outside SCORM mode the text is encrypted with a SimpleAES built from the record's id, so the
    // receiving side needs the same id to read it.
    std::optional<std::string> sealed = SimpleAES(id).EncryptToString(text, &error);
    if (!sealed) {
      // Never sent in the clear in place of the sealed form.
      engine::Log::ErrorFormat("The attempt of learning resource {0} is not sent: {1}", id, error);
      return;
    }
    text = std::move(*sealed);
  }
  // A missing host page is not an error. The attempt stays in `attempt`, ready to be sent by a
  // later call.
  if (home == nullptr) {
    engine::Log::InfoFormat("No host page: the attempt of learning resource {0} stays here", id);
    return;
  }
  const std::string& origin = PlatformSettings::current().host_page_origin;
  // The origin is required only together with a SCORM path; an attempt without a path goes out
  // whatever the origin is.
  if (!scormPath.empty() && origin.empty()) {
    engine::Log::ErrorFormat(
        "The attempt of learning resource {0} is not sent: no host page origin is set", id);
    return;
  }
  home->EvaluateJavaScript(HostPageScript::UpdateAttempt(text, scormPath, origin));
}

// Answers recorded by an earlier attempt are not carried over: the new attempt replaces it with
// empty answers.
void LearningResource::UpdateAttempt(float percent_complete, float score) {
  UpdateAttempt(percent_complete, score, std::string());
}

// Sends the last attempt again, unchanged. When none was recorded it records and sends 1.0 for
// both numbers with no answers, which is what leaving a fully loaded scenario reports if nothing
// else did.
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
// The keys are the English texts themselves, so without a controller the dialog still shows
// readable words.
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

// Chooses the dialog's contents by level mode. Only training fills in the scenario name and asks
// for the resource's screenshot; challenge and assessment leave the name empty and use a fixed
// picture under the content delivery root. With no level mode only the description is set.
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
      // The test is on the record's own description, not on the localized one read above; when it
      // is empty, the standard text replaces whatever the localized lookup gave.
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
  // The furthest the bar has gone: it never goes back, whichever stage reports.
  float shown = 0.0f;
};

void OnLoadProgress(const std::shared_ptr<LaunchState>& state, float progress, bool done) {
  UI::DialogLoading* dialog = state->dialog.get();
  if (!std::isnan(progress) && progress > state->shown) state->shown = progress;
  if (dialog != nullptr) {
    dialog->SetProgress(state->shown);
    dialog->SetLoadingText(LoadingText::text());
  }
  // Either signal ends the load: a progress of exactly 1.0, or `done` at any progress. A report of
  // 0.9 with `done` therefore finishes while the bar stands at 0.9.
  if ((progress != 1.0f && !done) || state->ended) return;
  // The end of the load is handled once, whichever report brings it.
  state->ended = true;
  LearningResource& parent = *state->parent;
  if (dialog != nullptr) {
    // Only a training scenario with a description goes on to ShowStartSim; in all other cases the
    // dialog is hidden as soon as the load ends.
    if (parent.description.empty() || parent.level_mode_enum() != LevelMode::training) {
      dialog->Hide();
    } else {
      dialog->ShowStartSim();
    }
  }
  // Set before the callback, so a handler that reads `loaded` already finds it true.
  parent.loaded = true;
  if (parent.onLoaded) parent.onLoaded();
}
}  // namespace

// Fills the dialog, asks for the picture, then asks for the scene record and loads the scene from
// the reply. It returns without waiting for the replies, so whatever the callbacks need is held in
// the shared state or captured by them.
void LearningResourceContent::Launch(std::shared_ptr<LearningResource> parentResource,
                                     UI::DialogLoading* loadingDialog) {
  if (!parentResource) return;
  const LaunchTexts texts = TextsFor(*parentResource);
  UI::DialogLoading* dialog = loadingDialog;
  if (dialog == nullptr) {
    // This may give null too. The load then goes on without a dialog, which is why each later use
    // checks for it.
    dialog = UI::DialogManager::ShowLoading(texts.scenario, texts.levelMode);
  } else {
    dialog->SetScenario(texts.scenario);
    dialog->SetLevelMode(texts.levelMode);
  }
  if (dialog != nullptr) dialog->SetDescription(texts.description);

  auto state = std::make_shared<LaunchState>();
  state->parent = parentResource;
  state->dialog = dialog;
  // The picture can arrive after the dialog has gone, so the Ref is read when the texture comes
  // and not when it is requested.
  const auto showPicture = [state](engine::Texture2D* texture) {
    if (UI::DialogLoading* shown = state->dialog.get()) shown->SetBodyImage(texture);
  };
  if (texts.screenshot) {
    ActivityItemExtensions::LoadScreenshot(*parentResource, showPicture);
  } else if (!texts.picture.empty()) {
    AssetBridge::GetTexture2D(texts.picture, showPicture, {}, {}, false);
  }

  auto scene = std::make_shared<Scene>();
  // Only the two ids are filled in, to say which scene is wanted; the scene that gets loaded is
  // the one passed to the reply callback.
  scene->app_id = ActivityController::currentAppId();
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
              // An empty error text is not taken as a failure. No retry action is passed, so the
              // alert offers only the way out.
              if (!error.empty()) Json::JsonLoaderObject::HandleFatalError(error);
            });
      },
      {},
      [](std::string error) {
        if (!error.empty()) Json::JsonLoaderObject::HandleFatalError(error);
      });
}

}  // namespace Quorvanta::WebPlatform
