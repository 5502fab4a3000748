/*
 * Turns a JSON launch record into a running scenario and holds the activity context that the
 * launch fills. StartApp parses the text, and StartAppWithAppDetails applies at once what later
 * requests depend on: version, flags, endpoints and login. It then starts a routine that sets the
 * units, region and language, waits for translations, requests the learning resource and may begin
 * a step recording. The context lives in per-world storage of its own, apart from the record
 * behind ActivityContext, so a write through one class does not show in the other.
 */
#include "core/ActivityController.h"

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
  engine::RegisterEnum<AC::CacheMode>("ActivityController+CacheMode", module, registry)
      .Value("LoadCacheOnly", AC::CacheMode::LoadCacheOnly)
      .Value("DownloadAndCache", AC::CacheMode::DownloadAndCache)
      .Value("Off", AC::CacheMode::Off);
  engine::RegisterEnum<AC::BothandsMode>("ActivityController+BothandsMode", module, registry)
      .Value("None", AC::BothandsMode::None)
      .Value("PlayScenario", AC::BothandsMode::PlayScenario)
      .Value("Screenshots", AC::BothandsMode::Screenshots);
  // These names are the keys of the launch JSON, so renaming one changes the format a host shell
  // has to send. A new AppDetails member needs an entry here as well.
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

namespace {
struct Context {
  // Starts as an empty record, not null, so the launch routine can write an id into it straight
  // away.
  std::shared_ptr<WebPlatform::LearningResource> currentLearningResource =
      std::make_shared<WebPlatform::LearningResource>();
  std::string currentAppName;
  std::string currentAppId;
  std::string currentSceneId;
  std::string currentLearningResourceId;
  bool scormMode = false;
  ActivityController::BothandsMode botHands = ActivityController::BothandsMode::None;
  std::string language_str = "en_us";
  std::string measurementSystem_str = "Imperial";
  std::string region_str = "us";
};
engine::PerWorld<Context> context;

// Shared by the three mode tests. The null check is needed because currentLearningResource() hands
// out a writable reference, through which the pointer can be cleared.
bool HasLevelMode(WebPlatform::LevelMode mode) {
  const auto& resource = context->currentLearningResource;
  return resource != nullptr && resource->level_mode_enum() == mode;
}
}  // namespace

std::shared_ptr<WebPlatform::LearningResource>& ActivityController::currentLearningResource() {
  return context->currentLearningResource;
}

const std::string& ActivityController::currentAppName() {
  return context->currentAppName;
}
void ActivityController::currentAppName(const std::string& value) {
  context->currentAppName = value;
  const std::shared_ptr<WebPlatform::User> user = WebPlatform::UserBridge::user();
  if (!user) return;
  // Cleared before the fetch so that permissions for the previous app name are not read meanwhile.
  // For a user without authentication it stays null.
  user->member = nullptr;
  if (user->hasAuth()) user->GetMemberPermissions();
}

const std::string& ActivityController::currentAppId() {
  return context->currentAppId;
}
void ActivityController::currentAppId(const std::string& value) {
  context->currentAppId = value;
}
const std::string& ActivityController::currentSceneId() {
  return context->currentSceneId;
}
void ActivityController::currentSceneId(const std::string& value) {
  context->currentSceneId = value;
}
const std::string& ActivityController::currentLearningResourceId() {
  return context->currentLearningResourceId;
}
void ActivityController::currentLearningResourceId(const std::string& value) {
  context->currentLearningResourceId = value;
}
bool& ActivityController::scormMode() {
  return context->scormMode;
}
ActivityController::BothandsMode& ActivityController::botHands() {
  return context->botHands;
}
std::string& ActivityController::language_str() {
  return context->language_str;
}
std::string& ActivityController::measurementSystem_str() {
  return context->measurementSystem_str;
}
std::string& ActivityController::region_str() {
  return context->region_str;
}

bool ActivityController::isTrainingMode() {
  return HasLevelMode(WebPlatform::LevelMode::training);
}
bool ActivityController::isChallengeMode() {
  return HasLevelMode(WebPlatform::LevelMode::challenge);
}
bool ActivityController::isAssessmentMode() {
  return HasLevelMode(WebPlatform::LevelMode::assessment);
}

// An unknown or differently cased code falls through to the default: "es_MX" gives EN_US, not
// ES_MX.
Globalization::Language ActivityController::GetLanguage() {
  if (context->language_str == "es_mx") return Globalization::Language::ES_MX;
  if (context->language_str == "en_za") return Globalization::Language::EN_ZA;
  return Globalization::Language::EN_US;
}
Globalization::Region ActivityController::GetRegion() {
  return context->region_str == "za" ? Globalization::Region::ZA : Globalization::Region::US;
}
Globalization::MeasurementSystem ActivityController::GetMeasurementSystem() {
  return context->measurementSystem_str == "Metric" ? Globalization::MeasurementSystem::Metric
                                                    : Globalization::MeasurementSystem::Imperial;
}

void ActivityController::Reset() {
  // A new record is made instead of clearing the old one, because a pending launch callback may
  // still hold the old one through its own shared pointer.
  context->currentLearningResource = std::make_shared<WebPlatform::LearningResource>();
}

void ActivityController::StartApp(const std::string& appDetailsJSON) {
  std::string error;
  const auto details = engine::FieldJson::FromJson<AppDetails>(appDetailsJSON, {}, &error);
  if (!details) {
    engine::Log::ErrorFormat("The launch details do not read: {0}", error);
    UI::DialogAlert* alert = UI::DialogManager::CreateAlert();
    // Without an alert to show, the log entry above is the only trace of the failure.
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

// Does its own part synchronously and leaves what may take several frames to the routine started
// at the end.
void ActivityController::StartAppWithAppDetails(const AppDetails& receivedDetails) {
  // Both flags follow every launch record: a QA or SCORM launch must not carry over into
  // the next launch of the process (unversioned reads, unencrypted attempts).
  WebPlatform::ActivityBridge::productAppVersion() =
      receivedDetails.qa ? -1 : WebPlatform::ActivityBridge::kDefaultAppVersion;
  scormMode() = receivedDetails.scorm_mode;
  botHands() = receivedDetails.botHands;
  // An empty platform leaves both roots as they are, including values from an earlier launch. A
  // given one replaces both, so the staging and production choices lead to the same host. This
  // comes before the login so that its requests can use the new root.
  if (!receivedDetails.platform.empty()) {
    WebPlatform::PlatformBridge::stagingEndpointRoot() = receivedDetails.platform;
    WebPlatform::PlatformBridge::productionEndpointRoot() = receivedDetails.platform;
  }
  // Without a token nobody is logged in here, and a user from an earlier launch is not logged out.
  if (!receivedDetails.token.empty()) {
    WebPlatform::UserBridge::LogIn(receivedDetails.username, receivedDetails.token);
  }
  StartRoutine(LaunchAfterInitGlobalization(receivedDetails), "LaunchAfterInitGlobalization");
}

// Takes the record by value on purpose. The coroutine can suspend while translations load, and by
// then the record that StartApp holds as a local is gone; a reference parameter would dangle.
engine::Routine ActivityController::LaunchAfterInitGlobalization(AppDetails receivedDetails) {
  // Comes first so that recording is already on when the learning resource is requested further
  // down.
  if (receivedDetails.record_download_test) {
    engine::SceneObject* holder = engine::SceneObject::Create("DownloadDataDebug");
    holder->hideFlags(engine::HideFlags::HideAndDontSave);
    auto* recorder = holder->AddComponent<WebPlatform::DownloadedDataDebug>();
    recorder->fromActivityController = true;
    recorder->BeginRecording();
  }
  // Only an explicit empty string keeps the current value. A missing key leaves the AppDetails
  // default "Imperial", which is not empty and so overwrites an earlier "Metric". Region and
  // language below work the same way with "us" and "en_us".
  if (!receivedDetails.measurement_system.empty()) {
    measurementSystem_str() = receivedDetails.measurement_system;
  }
  if (!receivedDetails.region.empty()) region_str() = receivedDetails.region;
  if (!receivedDetails.language.empty()) {
    // Stored before LoadGlobalization() so that the load can see the new language.
    language_str() = receivedDetails.language;
    Globalization::GlobalizationController* translations =
        Globalization::GlobalizationController::Instance();
    if (translations != nullptr) translations->LoadGlobalization();
    // Waits frame by frame, and not at all when the translations are ready at once.
    const engine::Ref<Globalization::GlobalizationController> watched = translations;
    // The reference is tested again on every pass before init is read. With no controller the loop
    // is skipped and the launch goes on without translations.
    while (watched && !watched->init) {
      co_await engine::Wait::NextFrame();
    }
  }
  // The app name and activity id are applied only together with a resource id; a record without
  // one leaves the previous values in place.
  if (!receivedDetails.learning_resource_id.empty()) {
    // Setting the name can fetch the membership of the logged-in user, which is why the login has
    // to happen before this routine starts.
    currentAppName(receivedDetails.app);
    currentAppId(receivedDetails.activity_item_id);
    // Copies the shared pointer instead of binding the reference. The callback below then keeps
    // this very record alive and launches it, even if Reset() has since put another in its place.
    // The id is still written into the record that is current now.
    const std::shared_ptr<WebPlatform::LearningResource> resource = currentLearningResource();
    resource->id = receivedDetails.learning_resource_id;
    WebPlatform::ActivityBridge::GetLearningResourceOverwrite(resource,
                                                              [resource](float, bool done) {
                                                                // The callback also receives progress reports; those
                                                                // with done false are ignored, so the launch waits
                                                                // for the final one.
                                                                if (!done) return;
                                                                // Set so that the launch does not
                                                                // fetch the metadata again.
                                                                resource->meta_data = "{}";
                                                                resource->Launch(nullptr);
                                                              },
                                                              {});
  }
  // A recording starts only when asked for and when the launch does not itself involve a mouse
  // test: either the runner flag or a non-empty test JSON rules it out. The resource request above
  // is not awaited, so this may run before the resource launches.
  if (!receivedDetails.mouse_test_runner && receivedDetails.mouse_test_json.empty() &&
      receivedDetails.record_mouse_test) {
    if (auto* recorder = TestRunner::TestRecorder::Instance()) recorder->CreateRecording();
  }
}

}  // namespace Quorvanta
