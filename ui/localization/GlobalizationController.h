#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::Globalization {

// One entry of a scene language document: the translations of one authored UI record
// (by its id) or of the scene-wide texts (id "generic").
struct LanguageData {
  struct Translation {
    std::string key;
    std::string data;
  };
  std::string id;
  std::vector<Translation> translations;
};

// The translations of the current language. US English texts are their own keys: for
// "en_us" nothing is loaded and every lookup returns its key. Translations come from the
// language's translations document (shared by all scenarios) and from the scene's
// language document.
class GlobalizationController : public AutoGenerateSingleton<GlobalizationController> {
 public:
  static constexpr const char* meas_imp = "Imperial";
  static constexpr const char* meas_met = "Metric";
  static constexpr const char* reg_us = "us";
  static constexpr const char* reg_za = "za";
  static constexpr const char* lang_us = "en_us";
  static constexpr const char* lang_es = "es_mx";
  static constexpr const char* lang_za = "en_za";
  static constexpr const char* kGenericId = "generic";
  // The fatal load error of a scene language document that cannot be fetched.
  static constexpr const char* kSceneDocumentError = "Failed to load globalization routine";

  // The folder on the translations host (a setting) that holds "<language>.json"; empty
  // when the deployment has none, and then only the keys are shown.
  static std::string& translationsBaseUrl();

  // Record id to the entry of the scene language document.
  tsl::ordered_map<std::string, LanguageData> languageDatas;
  // Key to translated text, from the language's translations document.
  tsl::ordered_map<std::string, std::string> staticTranslations;
  // True once the translations of the current language are ready.
  bool init = false;

  // "en_us": ready at once. Otherwise not ready until the load routine has read the
  // language's translations document and the scene's language document. A change of
  // language forgets the translations of the previous one, and only the latest load
  // sets the ready flag.
  void LoadGlobalization();
  // The translation of the key: the translations document, then the scene's "generic"
  // entry, else the key itself.
  std::string GetTranslation(std::string_view key) const;
  // The translation of the key in the scene entry of `id`; `fallback` when the id or the
  // key is not there (the first translation of an equal key wins).
  std::string GetTranslation(std::string_view id, std::string_view key,
                             std::string_view fallback) const;
  // The same lookup: true with the translation in `data`, or false with `data` := fallback.
  bool TryGetTranslation(std::string_view id, std::string_view key, std::string& data,
                         std::string_view fallback) const;

  // The separator of the pairs of a variant list: a double quote, a comma, a double quote.
  static constexpr std::string_view stringSeparators = "\",\"";
  // The text with every variant section ("{{" pairs of "name":"value" "}}", or a named set)
  // resolved against the current region, then the measurement system. A "{{" without
  // "}}", a section under two characters and an unknown set name stay as written.
  static std::string GetRegionText(std::string_view text);
  // One section (the text between the braces): the value of the first pair named by the
  // current region or measurement system; the section itself when none matches; nullopt
  // for an unknown set name.
  static std::optional<std::string> ReplaceSection(std::string_view section);
  // Reads a scene language document (an array of {"id", "translations": [{"key", "data"}]},
  // absent members empty) into `languageDatas`, a later entry of an id replacing an
  // earlier; false, with nothing added, when the text is not such an array.
  bool AddSceneDocument(const std::string& text);
  // The scene's "LanguageDocument" record for the current language, or null (no current
  // learning resource, no launch content, no scene being loaded, or no such record).
  std::shared_ptr<WebPlatform::ResourceData> sceneLanguageDocument() const;

 private:
  engine::Routine LoadRoutine(std::string language, uint64_t generation);
  void ForgetOtherLanguage(const std::string& language);

  // The language whose translations the tables hold.
  std::string loadedLanguage_ = lang_us;
  // Counts the loads; a routine sets `init` only while it is the latest.
  uint64_t generation_ = 0;
};

}  // namespace Quorvanta::Globalization
