#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ActivityContext.h"
#include "core/SingletonComponent.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta {

// The entry point through which a host shell starts a scenario. The activity context it
// fills in (ActivityContext) is static: reachable before any instance exists.
class ActivityController : public AutoGenerateSingleton<ActivityController>,
                           public ActivityContext {
 public:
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
