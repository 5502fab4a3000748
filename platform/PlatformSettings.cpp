/*
 * Builds the platform settings in layers: local defaults first, then a JSON file, then environment
 * variables, each overriding the one before. One table of names and member pointers drives both
 * the file and the environment step. The result is read on the first call of current(), shared by
 * the whole process and kept until Reload drops it. Problems with the file do not stop the
 * reading; they end up as a logged warning while the remaining layers still apply.
 */
#include "platform/PlatformSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/Host.h"

namespace Quorvanta::WebPlatform {

namespace {
using Field = std::string PlatformSettings::*;
// The name serves as the JSON key and, through EnvName, as the environment variable. A setting
// left out of this table could be set neither way and would keep its local default.
const std::vector<std::pair<const char*, Field>>& Fields() {
  static const std::vector<std::pair<const char*, Field>> fields = {
      {"production_endpoint_root", &PlatformSettings::production_endpoint_root},
      {"staging_endpoint_root", &PlatformSettings::staging_endpoint_root},
      {"content_delivery_root", &PlatformSettings::content_delivery_root},
      {"storage_bucket_root", &PlatformSettings::storage_bucket_root},
      {"storage_bucket_host_root", &PlatformSettings::storage_bucket_host_root},
      {"asset_bucket_name", &PlatformSettings::asset_bucket_name},
      {"test_recording_bucket_name", &PlatformSettings::test_recording_bucket_name},
      {"internal_storage_endpoint", &PlatformSettings::internal_storage_endpoint},
      {"asset_gallery_root", &PlatformSettings::asset_gallery_root},
      {"tts_service", &PlatformSettings::tts_service},
      {"diagnostics_root", &PlatformSettings::diagnostics_root},
      {"storage_access_key_id", &PlatformSettings::storage_access_key_id},
      {"storage_secret_access_key", &PlatformSettings::storage_secret_access_key},
      {"attempt_cipher_key", &PlatformSettings::attempt_cipher_key},
      {"attempt_cipher_iv", &PlatformSettings::attempt_cipher_iv},
      {"host_page_origin", &PlatformSettings::host_page_origin},
      {"json_prefab_app_id", &PlatformSettings::json_prefab_app_id},
      {"tour_app_id", &PlatformSettings::tour_app_id},
      {"guide_bar_tour_id", &PlatformSettings::guide_bar_tour_id},
      {"guide_bar_answers_tour_id", &PlatformSettings::guide_bar_answers_tour_id},
      {"resource_bar_tour_id", &PlatformSettings::resource_bar_tour_id},
      {"tour_step_image_url", &PlatformSettings::tour_step_image_url},
      {"prefab_library_app_id", &PlatformSettings::prefab_library_app_id},
  };
  return fields;
}

// Upper-cases ASCII letters only, independent of the locale: `tts_service` becomes
// `QUORVANTA_TTS_SERVICE`.
std::string EnvName(std::string_view field) {
  std::string name = "QUORVANTA_";
  for (const char c : field)
    name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

// A variable that is set but empty gives an empty string, not nullopt, and callers treat the two
// differently. The name is copied first because a string_view need not end in the null that
// std::getenv expects.
std::optional<std::string> RealEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A function-local static is built on first use, so static initializers in other files can reach
// the settings whatever the order of initialization.
std::optional<PlatformSettings>& Current() {
  static std::optional<PlatformSettings> current;
  return current;
}
}  // namespace

PlatformSettings PlatformSettings::Local(int port) {
  // The root has no trailing slash, since the paths below and the endpoints joined to it elsewhere
  // bring their own. With port 8080 the storage roots end in `:8080/storage`.
  const std::string root = "http://127.0.0.1:" + std::to_string(port);
  PlatformSettings s;
  s.production_endpoint_root = root;
  s.staging_endpoint_root = root;
  s.content_delivery_root = root;
  s.storage_bucket_root = root + "/storage";
  s.storage_bucket_host_root = root + "/storage";
  s.asset_bucket_name = "assets";
  s.test_recording_bucket_name = "test-recordings";
  s.internal_storage_endpoint = root + "/storage";
  s.asset_gallery_root = root + "/gallery";
  s.tts_service = root + "/v1/TTSv2";
  s.diagnostics_root = root + "/diagnostics";
  // The local platform's own attempt cipher; a deployment sets the values its platform
  // and host page share.
  s.attempt_cipher_key = "qvLocal8";
  s.attempt_cipher_iv = "000102030405060708090a0b0c0d0e0f";
  s.host_page_origin = root;
  s.json_prefab_app_id = "json-prefab-library";
  s.tour_app_id = "app-tours";
  s.guide_bar_tour_id = "rd-tour-guide-bar";
  s.guide_bar_answers_tour_id = "rd-tour-guide-answers";
  s.resource_bar_tour_id = "resource-bar-tour";
  s.tour_step_image_url = root + "/images/tour-step.png";
  s.prefab_library_app_id = "ems-prefab-library";
  return s;
}

// The environment comes in as a function, so a caller can supply its own variables instead of the
// process's. `error` may be null; when several things go wrong, it holds the last one.
PlatformSettings PlatformSettings::Read(
    const std::function<std::optional<std::string>(std::string_view)>& getenv,
    const std::filesystem::path& defaultFile, std::string* error) {
  PlatformSettings settings = Local();
  std::filesystem::path file = defaultFile;
  const std::optional<std::string> named = getenv("QUORVANTA_PLATFORM_SETTINGS");
  // A named file replaces the default one entirely; the two are not merged. An empty name counts
  // as not set.
  if (named && !named->empty()) file = *named;
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing. A missing default file is normal and passes silently, whereas a missing named file
  // is reported below.
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    // Covers malformed text as well, because a discarded parse result is not an object.
    if (!json.is_object()) {
      if (error) *error = "the platform settings file " + file.string() + " is not a JSON object";
    } else {
      // Walking the table rather than the file means unknown keys are ignored. A key that is
      // absent or holds something other than a string leaves the earlier value in place.
      for (const auto& [key, field] : Fields()) {
        const auto it = json.find(key);
        if (it == json.end()) continue;
        if (it->is_string()) {
          settings.*field = it->get<std::string>();
        } else if (error) {
          *error = std::string("the platform setting ") + key + " is not a text";
        }
      }
    }
  } else if (named && !named->empty() && error) {
    *error = "the platform settings file " + file.string() + " does not exist";
  }
  // Has to run after the file so that the environment wins. A variable set to an empty text also
  // overrides, which blanks the setting.
  for (const auto& [key, field] : Fields()) {
    if (std::optional<std::string> value = getenv(EnvName(key))) settings.*field = *value;
  }
  return settings;
}

PlatformSettings& PlatformSettings::current() {
  std::optional<PlatformSettings>& current = Current();
  if (!current) {
    std::string error;
    // The settings are stored even when an error is reported, so the file is not read again and
    // the warning appears once per load.
    current = Read(RealEnv, engine::Host::persistentDataPath() / "platform.json", &error);
    if (!error.empty()) engine::Log::Warning(error);
  }
  return *current;
}

// The next call of current() reads everything again. References obtained from current() earlier
// refer to a destroyed object after this and must be fetched anew.
void PlatformSettings::Reload() {
  Current().reset();
}

}  // namespace Quorvanta::WebPlatform
