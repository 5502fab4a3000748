/*
 * Turns a launch record from the host shell into a running scenario. StartApp parses the JSON text
 * and passes the record to StartAppWithAppDetails, which writes the process-wide settings (version
 * mode, SCORM flag, bot mode, endpoints, login) and then starts LaunchAfterInitGlobalization. That
 * routine sets the locale and waits for translations before it asks for the learning resource and
 * launches it. The settings are static and outlive one launch, so an empty text in the record
 * mostly means that the former value stays. The registration block at the top describes the record
 * and its enumerations to the reflection system.
 */
#include "core/scenario/ActivityController.h"

#include "automation/recorders/TestRecorder.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"
#include "engine/serial/FieldJson.h"
#include "platform/ActivityBridge.h"
#include "platform/DownloadedDataDebug.h"
#include "platform/LearningResource.h"
#include "platform/PlatformBridge.h"
#include "platform/UserBridge.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta {

QV_REGISTER_TYPES(ActivityController) {
  using AC = ActivityController;
  const char* module = kSystemModule;
  engine::RegisterClass<AC>("ActivityController", module, registry).SceneSaverObjectIgnore();
  // Launch records carry enumerations as numbers, so changing the numeric value of an enumerator
  // changes what an already written record means.
  engine::RegisterEnum<AC::CacheMode>("ActivityController+CacheMode", module, registry)
      .Value("LoadCacheOnly", AC::CacheMode::LoadCacheOnly)
      .Value("DownloadAndCache", AC::CacheMode::DownloadAndCache)
      .Value("Off", AC::CacheMode::Off);
  engine::RegisterEnum<AC::BothandsMode>("ActivityController+BothandsMode", module, registry)
      .Value("None", AC::BothandsMode::None)
      .Value("PlayScenario", AC::BothandsMode::PlayScenario)
      .Value("Screenshots", AC::BothandsMode::Screenshots);
  // StartApp reads the record through its field names, so a member added to AppDetails needs a
  // line here as well to be filled from the text.
  engine::RegisterStruct<AC::AppDetails>("ActivityController+AppDetails", module, registry)
      .Field("app", &AC::AppDetails::app)
      .Field("platform", &AC::AppDetails::platform)
      .Field("qa", &AC::AppDetails::qa)
      .Field("activity_item_id", &AC::AppDetails::activity_item_id)
      .Field("learning_resource_id", &AC::AppDetails::learning_resource_id)
      .Field("token", &AC::AppDetails::token)
      .Field("username", &AC::AppDetails::username)
      .Field("scorm_mode", &AC::AppDetails::scorm_mode)
      .Field("cache_mode", &AC::AppDetails::cache_mode)
      .Field("mouse_test_json", &AC::AppDetails::mouse_test_json)
      .Field("record_download_test", &AC::AppDetails::record_download_test)
      .Field("mouse_test_runner", &AC::AppDetails::mouse_test_runner)
      .Field("mouse_test_speed_modifier", &AC::AppDetails::mouse_test_speed_modifier)
      .Field("record_mouse_test", &AC::AppDetails::record_mouse_test)
      .Field("language", &AC::AppDetails::language)
      .Field("measurement_system", &AC::AppDetails::measurement_system)
      .Field("region", &AC::AppDetails::region)
      .Field("botHands", &AC::AppDetails::botHands);
  engine::RegisterEnum<Globalization::Language>("Quorvanta.Globalization.Language", module,
                                                registry)
      .Value("EN_US", Globalization::Language::EN_US)
      .Value("ES_MX", Globalization::Language::ES_MX)
      .Value("EN_ZA", Globalization::Language::EN_ZA);
  engine::RegisterEnum<Globalization::Region>("Quorvanta.Globalization.Region", module, registry)
      .Value("US", Globalization::Region::US)
      .Value("ZA", Globalization::Region::ZA);
  engine::RegisterEnum<Globalization::MeasurementSystem>(
      "Quorvanta.Globalization.MeasurementSystem", module, registry)
      .Value("Imperial", Globalization::MeasurementSystem::Imperial)
      .Value("Metric", Globalization::MeasurementSystem::Metric);
}

// Parses into a local record first, so a text that fails to read leaves the endpoints, login and
// flags of the previous launch untouched.
void ActivityController::StartApp(const std::string& appDetailsJSON) {
  std::string error;
  const auto details = engine::FieldJson::FromJson<AppDetails>(appDetailsJSON, {}, &error);
  if (!details) {
    engine::Log::ErrorFormat("The launch details do not read: {0}", error);
    UI::DialogAlert* alert = UI::DialogManager::CreateAlert();
    // Without a dialog to show, the log line above is the sole trace of the failure; the launch is
    // still given up.
    if (alert == nullptr) return;
    alert->Initialize(
        "", {}, "", kAppDataErrorTitle,
        UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::EXCLAMATION_TRIANGLE), {},
        "");
    alert->ShowModal();
    return;
  }
  StartAppWithAppDetails(*details);
}

void ActivityController::StartAppWithAppDetails(const AppDetails& receivedDetails) {
  // Both flags follow every launch record: a QA or SCORM launch must not carry over into
  // the next launch of the process (unversioned reads, unencrypted attempts).
  WebPlatform::ActivityBridge::productAppVersion() =
      receivedDetails.qa ? -1 : WebPlatform::ActivityBridge::kDefaultAppVersion;
  scormMode() = receivedDetails.scorm_mode;
  botHands() = receivedDetails.botHands;
  // Both roots get the same address, so the record's platform applies whichever of the two a later
  // request picks. An empty platform keeps the roots already set.
  if (!receivedDetails.platform.empty()) {
    WebPlatform::PlatformBridge::stagingEndpointRoot() = receivedDetails.platform;
    WebPlatform::PlatformBridge::productionEndpointRoot() = receivedDetails.platform;
  }
  // An empty token leaves the current login as it is; a username without a token is therefore
  // ignored.
  if (!receivedDetails.token.empty()) {
    WebPlatform::UserBridge::LogIn(receivedDetails.username, receivedDetails.token);
  }
  // Started last, because the requests the routine makes depend on the version mode, endpoints and
  // login set above.
  StartRoutine(LaunchAfterInitGlobalization(receivedDetails), "LaunchAfterInitGlobalization");
}

// Takes the record by value: the routine can be suspended for many frames, long after the caller's
// record (a local in StartApp) has gone.
engine::Routine ActivityController::LaunchAfterInitGlobalization(AppDetails receivedDetails) {
  // Recording begins before the translations and the resource are asked for, so that their
  // downloads can fall within it. The fromActivityController flag is what later lets the loader's
  // ReportRoutine call Report.
  if (receivedDetails.record_download_test) {
    engine::SceneObject* holder = engine::SceneObject::Create("DownloadDataDebug");
    holder->hideFlags(engine::HideFlags::HideAndDontSave);
    auto* recorder = holder->AddComponent<WebPlatform::DownloadedDataDebug>();
    recorder->fromActivityController = true;
    recorder->BeginRecording();
  }
  if (!receivedDetails.measurement_system.empty()) {
    measurementSystem_str() = receivedDetails.measurement_system;
  }
  if (!receivedDetails.region.empty()) region_str() = receivedDetails.region;
  // A record without a language key still enters here with the initial "en_us"; an explicit empty
  // text skips both the reload and the wait.
  if (!receivedDetails.language.empty()) {
    language_str() = receivedDetails.language;
    Globalization::GlobalizationController* translations =
        Globalization::GlobalizationController::Instance();
    if (translations != nullptr) translations->LoadGlobalization();
    // Waits frame by frame, and not at all when the translations are ready at once.
    const engine::Ref<Globalization::GlobalizationController> watched = translations;
    // The Ref is tested on each pass, so the wait also ends when the controller is destroyed
    // meanwhile or was never there.
    while (watched && !watched->init) {
      co_await engine::Wait::NextFrame();
    }
  }
  if (!receivedDetails.learning_resource_id.empty()) {
    currentAppName(receivedDetails.app);
    currentAppId(receivedDetails.activity_item_id);
    const std::shared_ptr<WebPlatform::LearningResource> resource = currentLearningResource();
    resource->id = receivedDetails.learning_resource_id;
    // The callback holds the resource by shared pointer and is also called with progress; the
    // calls before done are passed over, so Launch waits for the finished overwrite. The routine
    // itself does not wait for it.
    WebPlatform::ActivityBridge::GetLearningResourceOverwrite(resource,
                                                              [resource](float, bool done) {
                                                                if (!done) return;
                                                                // Set so that the launch does not
                                                                // fetch the metadata again.
                                                                resource->meta_data = "{}";
                                                                resource->Launch(nullptr);
                                                              },
                                                              {});
  }
  // Steps are recorded only when no test is being played back: with record_mouse_test set, either
  // mouse_test_runner or a non-empty mouse_test_json still prevents a recording.
  if (!receivedDetails.mouse_test_runner && receivedDetails.mouse_test_json.empty() &&
      receivedDetails.record_mouse_test) {
    if (auto* recorder = TestRunner::TestRecorder::Instance()) recorder->CreateRecording();
  }
}

}  // namespace Quorvanta
