#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Language.h"
#include "core/SingletonComponent.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::WebPlatform {
class LearningResource;
}

namespace Quorvanta {

// The entry point through which a host shell starts a scenario, and the holder of the
// activity context every subsystem reads. The context is static: it is reachable before
// any instance exists and lives for the process (each engine world starts afresh).
class ActivityController : public AutoGenerateSingleton<ActivityController> {
 public:
  enum class CacheMode : int32_t { LoadCacheOnly = 0, DownloadAndCache = 1, Off = 2 };
  enum class BothandsMode : int32_t { None = 0, PlayScenario = 1, Screenshots = 2 };

  // The launch-details record, read and written with the field utility: keys are the
  // field names, a missing key keeps the initial value, enumerations are numbers.
  struct AppDetails {
    std::string app;
    std::string platform;
    bool qa = false;
    std::string activity_item_id;
    std::string learning_resource_id;
    std::string token;
    std::string username;
    bool scorm_mode = false;
    CacheMode cache_mode = CacheMode::Off;
    std::string mouse_test_json;
    bool record_download_test = false;
    bool mouse_test_runner = false;
    float mouse_test_speed_modifier = 0.0f;
    bool record_mouse_test = false;
    std::string language = "en_us";
    std::string measurement_system = "Imperial";
    std::string region = "us";
    BothandsMode botHands = BothandsMode::None;
  };

  // --- The activity context.
  static std::shared_ptr<WebPlatform::LearningResource>& currentLearningResource();
  static const std::string& currentAppName();
  // Stores the name, drops the logged-in user's cached membership and, for an
  // authenticated user, fetches it again for the new name.
  static void currentAppName(const std::string& value);
  static const std::string& currentAppId();
  static void currentAppId(const std::string& value);
  static const std::string& currentSceneId();
  static void currentSceneId(const std::string& value);
  static const std::string& currentLearningResourceId();
  static void currentLearningResourceId(const std::string& value);
  // Attempts go unencrypted to a SCORM host.
  static bool& scormMode();
  static BothandsMode& botHands();
  static std::string& language_str();
  static std::string& measurementSystem_str();
  static std::string& region_str();

  // The level mode of the current learning resource; all false without one.
  static bool isTrainingMode();
  static bool isChallengeMode();
  static bool isAssessmentMode();
  // Exact, case-sensitive readings of the raw codes: "es_mx" and "en_za" (else EN_US),
  // "za" (else US), "Metric" (else Imperial).
  static Globalization::Language GetLanguage();
  static Globalization::Region GetRegion();
  static Globalization::MeasurementSystem GetMeasurementSystem();
  // Always Off: the record's cache mode has no effect.
  static CacheMode cacheMode() { return CacheMode::Off; }
  // The current learning resource becomes a new, empty record.
  static void Reset();

  // The text alert shown for a launch record that does not read.
  static constexpr const char* kAppDataErrorTitle =
      "Error in application data. Please restart the app.";

  // Reads the text as a launch record and starts with it; a text that does not read
  // shows a modal alert and changes nothing else.
  void StartApp(const std::string& appDetailsJSON);
  // Applies the record and starts the launch routine on the controller.
  void StartAppWithAppDetails(const AppDetails& receivedDetails);
  // The launch routine: context, translations, learning resource, step recording.
  engine::Routine LaunchAfterInitGlobalization(AppDetails receivedDetails);
};

}  // namespace Quorvanta
