#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <string_view>

#include "core/SingletonComponent.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Globalization {

// The translations of the current language. US English texts are their own keys: for
// "en_us" nothing is loaded and every lookup returns its key.
class GlobalizationController : public AutoGenerateSingleton<GlobalizationController> {
 public:
  static constexpr const char* meas_imp = "Imperial";
  static constexpr const char* meas_met = "Metric";
  static constexpr const char* reg_us = "us";
  static constexpr const char* reg_za = "za";
  static constexpr const char* lang_us = "en_us";
  static constexpr const char* lang_es = "es_mx";
  static constexpr const char* lang_za = "en_za";

  // The folder on the translations host (a setting) that holds "<language>.json"; empty
  // when the deployment has none, and then only the keys are shown.
  static std::string& translationsBaseUrl();

  // Key to translated text, from the language's translations document.
  tsl::ordered_map<std::string, std::string> staticTranslations;
  // True once the translations of the current language are ready.
  bool init = false;

  // "en_us": ready at once. Otherwise not ready until the load routine has read the
  // language's translations document.
  void LoadGlobalization();
  // The translation of the key, or the key itself.
  std::string GetTranslation(std::string_view key) const;

 private:
  engine::Routine LoadRoutine(std::string language);
};

}  // namespace Quorvanta::Globalization
