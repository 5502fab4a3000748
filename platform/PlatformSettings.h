#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvanta::WebPlatform {

// The deployment's host roots and keys. None is built into the program: each comes from
// the settings file or the environment, and the defaults point at the local platform
// (`quorvanta serve`) on 127.0.0.1:kLocalPort.
//
// Sources, later ones winning: the defaults; the JSON file named by the environment
// variable QUORVANTA_PLATFORM_SETTINGS (else "<persistent data folder>/platform.json"
// when it exists), keys as the field names; then one environment variable per field,
// "QUORVANTA_" followed by the field name in upper case (QUORVANTA_PRODUCTION_ENDPOINT_ROOT).
struct PlatformSettings {
  static constexpr int kLocalPort = 8765;

  std::string production_endpoint_root;
  std::string staging_endpoint_root;
  std::string content_delivery_root;
  std::string storage_bucket_root;
  std::string storage_bucket_host_root;
  std::string asset_bucket_name;
  std::string test_recording_bucket_name;
  // Where the step recorder posts its signed upload forms.
  std::string internal_storage_endpoint;
  std::string asset_gallery_root;
  std::string tts_service;
  std::string diagnostics_root;
  // The cloud-storage key pair of signed uploads; empty unless configured. The secret is
  // never logged, written or shown.
  std::string storage_access_key_id;
  std::string storage_secret_access_key;
  // The attempt cipher, shared with the platform and the host page: the fixed
  // 8-character key text and the 16-byte initialisation vector as 32 hexadecimal digits.
  // Never logged, written or shown.
  std::string attempt_cipher_key;
  std::string attempt_cipher_iv;
  // The origin of the host page that receives attempts posted to a frame (scheme, host
  // and port, "https://lms.example"); posted messages go to this origin only.
  std::string host_page_origin;
  // The app of the platform that holds the JSON template library (a record key of the
  // platform: letters, digits, "_" and "-").
  std::string json_prefab_app_id;
  // Guided tours: the app whose resource data holds the tour records, the two tours the
  // guide top bar asks for when it shows, the resource bar's tour, and the picture a new
  // tour step starts with.
  std::string tour_app_id;
  std::string guide_bar_tour_id;
  std::string guide_bar_answers_tour_id;
  std::string resource_bar_tour_id;
  std::string tour_step_image_url;
  // The app of the platform that holds the electrical model template library (a record
  // key of the platform, as above).
  std::string prefab_library_app_id;

  // Every root on the local platform of that port.
  static PlatformSettings Local(int port = kLocalPort);

  // Reads the sources above with `getenv` as the environment (replaceable for tests).
  // A file that does not read is reported in `error` and leaves its values out.
  static PlatformSettings Read(
      const std::function<std::optional<std::string>(std::string_view)>& getenv,
      const std::filesystem::path& defaultFile, std::string* error = nullptr);

  // The settings of the process, read from the real environment on first use.
  static PlatformSettings& current();
  static void Reload();
};

}  // namespace Quorvanta::WebPlatform
