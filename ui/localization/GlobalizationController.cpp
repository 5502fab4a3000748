/*
 * Loads the current language's texts into two tables and answers lookups from them; separately, it
 * resolves region and measurement variants inside a text. LoadGlobalization drops the tables of
 * another language and starts a routine that fills staticTranslations, then languageDatas, and
 * sets `init` at its end. Each load takes a number from generation_, and after its waits a routine
 * compares that number and stops if a newer load has begun. GetRegionText depends on no load, only
 * on the activity context and the fixed variant sets.
 */
#include "ui/localization/GlobalizationController.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "ui/localization/GlobalMarkupDict.h"

namespace Quorvanta::Globalization {

QV_REGISTER_TYPES(GlobalizationController) {
  engine::RegisterClass<GlobalizationController>("Quorvanta.Globalization.GlobalizationController",
                                                 kSystemModule, registry)
      .Field("init", &GlobalizationController::init);
}

namespace {
engine::PerWorld<std::string> baseUrl;

// A download or a document request: its text once it has ended.
struct Download {
  // Kept apart from the text because a failed or empty download also ends, with nothing in `text`.
  bool ended = false;
  std::string text;
};

// A member of another type counts as absent; reading it as a string unchecked would throw.
std::string TextMember(const nlohmann::json& entry, const char* name) {
  const auto found = entry.find(name);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A scene language document: an array of {"id", "translations": [{"key", "data"}]}.
// Members that are absent stay empty; false when the text is not such an array.
bool ReadSceneDocument(const std::string& text, std::vector<LanguageData>& entries) {
  // With exceptions turned off, malformed text parses to a discarded value, which the array test
  // below rejects.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_array()) return false;
  for (const auto& element : document) {
    if (!element.is_object()) continue;
    LanguageData entry;
    // An element without an id is still kept, under the empty id.
    entry.id = TextMember(element, "id");
    const auto translations = element.find("translations");
    if (translations != element.end() && translations->is_array()) {
      for (const auto& translation : *translations) {
        if (!translation.is_object()) continue;
        entry.translations.push_back(
            {TextMember(translation, "key"), TextMember(translation, "data")});
      }
    }
    entries.push_back(std::move(entry));
  }
  return true;
}
}  // namespace

bool GlobalizationController::AddSceneDocument(const std::string& text) {
  std::vector<LanguageData> entries;
  if (!ReadSceneDocument(text, entries)) return false;
  for (auto& entry : entries) {
    // The id is copied first because the next statement moves the entry it belongs to. Assignment
    // replaces a whole entry, so translations of a repeated id are not merged.
    std::string id = entry.id;
    languageDatas.insert_or_assign(std::move(id), std::move(entry));
  }
  return true;
}

std::string& GlobalizationController::translationsBaseUrl() {
  return baseUrl.Get();
}

void GlobalizationController::ForgetOtherLanguage(const std::string& language) {
  // Reloading the same language keeps the tables, so its texts stay available while the new
  // documents are read over them.
  if (language == loadedLanguage_) return;
  staticTranslations.clear();
  languageDatas.clear();
  loadedLanguage_ = language;
}

void GlobalizationController::LoadGlobalization() {
  const std::string language = ActivityContext::language_str();
  ForgetOtherLanguage(language);
  // Counted before the US English exit as well: switching to it during another load must stop that
  // routine from filling the tables just cleared.
  const uint64_t generation = ++generation_;
  if (language == lang_us) {
    init = true;
    return;
  }
  // Cleared before the start, since a routine with nothing to fetch reaches `init = true` without
  // waiting for a frame.
  init = false;
  StartRoutine(LoadRoutine(language, generation), "LoadGlobalization");
}

std::shared_ptr<WebPlatform::ResourceData> GlobalizationController::sceneLanguageDocument() const {
  const auto& resource = ActivityContext::currentLearningResource();
  if (resource == nullptr || resource->content() == nullptr) return nullptr;
  const std::shared_ptr<WebPlatform::Scene> scene = ScenarioStages::scene();
  if (scene == nullptr) return nullptr;
  const std::string& language = ActivityContext::language_str();
  for (const auto& document : scene->GetResourceDataOfType("LanguageDocument")) {
    if (document != nullptr && document->language == language) return document;
  }
  return nullptr;
}

engine::Routine GlobalizationController::LoadRoutine(std::string language, uint64_t generation) {
  // Shared with the callback, which can then write its result even if the routine is already gone.
  auto download = std::make_shared<Download>();
  if (translationsBaseUrl().empty()) {
    download->ended = true;
  } else {
    // The address is joined without a separator, so a base that names a folder has to end in its
    // own slash.
    engine::HttpClient::Main().Send(
        engine::HttpRequest::Get(translationsBaseUrl() + language + ".json"),
        [download](engine::HttpTransfer& transfer) {
          // A failed transfer leaves the text empty; the load goes on and the missing texts show
          // as their keys.
          if (transfer.isSuccess()) download->text = transfer.text();
          download->ended = true;
        });
  }
  while (!download->ended) {
    co_await engine::Wait::NextFrame();
  }
  // A later load for another language owns the tables now.
  if (generation != generation_) co_return;

  if (!download->text.empty()) {
    // A document that does not read leaves the language without translations; the load
    // still ends.
    const nlohmann::json document = nlohmann::json::parse(download->text, nullptr, false);
    if (document.is_array()) {
      for (const auto& entry : document) {
        if (!entry.is_object()) continue;
        const auto key = entry.find("key");
        const auto data = entry.find("data");
        if (key != entry.end() && key->is_string() && data != entry.end() && data->is_string()) {
          // A key given twice keeps its last text here, unlike in a scene entry, where the first
          // match is returned.
          staticTranslations.insert_or_assign(key->get<std::string>(), data->get<std::string>());
        }
      }
    } else {
      engine::Log::WarningFormat("The translations of '{0}' could not be read", language);
    }
  }

  if (auto sceneDocument = sceneLanguageDocument()) {
    auto scenePart = std::make_shared<Download>();
    auto failed = std::make_shared<bool>(false);
    WebPlatform::ResourceDataExtensions::GetJsonData(
        sceneDocument,
        [scenePart](std::string text) {
          scenePart->text = std::move(text);
          scenePart->ended = true;
        },
        {},
        [failed](std::string error) {
          // Empty errors are ignored and `failed` lets just the first real one through, so the
          // fatal error is raised once per load.
          if (error.empty() || *failed) return;
          *failed = true;
          ScenarioStages::HandleFatalError(kSceneDocumentError);
        });
    // A failed fetch never ends the scene part: the fatal error offers the way home and
    // nothing that waits for the translations goes on.
    while (!scenePart->ended) {
      co_await engine::Wait::NextFrame();
    }
    // Tested again because the language may have changed during this second wait, and the tables
    // would then belong to another load.
    if (generation != generation_) co_return;
    if (!scenePart->text.empty() && !AddSceneDocument(scenePart->text)) {
      engine::Log::WarningFormat("The scene language document of '{0}' could not be read",
                                 language);
    }
  }
  // Also reached when a document could not be parsed; only a scene document that never arrives
  // keeps the load from ending.
  init = true;
}

std::string GlobalizationController::GetTranslation(std::string_view key) const {
  auto found = staticTranslations.find(std::string(key));
  if (found != staticTranslations.end()) return found->second;
  // The key doubles as the fallback, so an untranslated "Save" comes back as "Save".
  return GetTranslation(kGenericId, key, key);
}

std::string GlobalizationController::GetTranslation(std::string_view id, std::string_view key,
                                                    std::string_view fallback) const {
  auto entry = languageDatas.find(std::string(id));
  if (entry != languageDatas.end()) {
    for (const auto& translation : entry->second.translations) {
      // A translation whose data is empty is returned as it is; the fallback stands in only for a
      // missing id or key.
      if (translation.key == key) return translation.data;
    }
  }
  return std::string(fallback);
}

bool GlobalizationController::TryGetTranslation(std::string_view id, std::string_view key,
                                                std::string& data,
                                                std::string_view fallback) const {
  auto entry = languageDatas.find(std::string(id));
  if (entry != languageDatas.end()) {
    for (const auto& translation : entry->second.translations) {
      if (translation.key == key) {
        data = translation.data;
        return true;
      }
    }
  }
  // `data` is written on failure too. The temporary string keeps this correct even if `fallback`
  // is a view into `data`.
  data = std::string(fallback);
  return false;
}

std::optional<std::string> GlobalizationController::ReplaceSection(std::string_view raw) {
  // The set names and pair names below are matched with plain quotes, so escaped ones are reduced
  // first.
  std::string section = engine::Strings::ReplaceAll(std::string(raw), "\\\"", "\"");
  std::string list = section;
  // Index 0 is the opening quote, so a set name such as "$feet" has its dollar sign at index 1.
  if (section.size() > 1 && section[1] == '$') {
    const auto& region = GlobalMarkupDict::region();
    const auto& measure = GlobalMarkupDict::measure();
    if (auto found = region.find(section); found != region.end()) {
      list = found->second;
    } else if (auto other = measure.find(section); other != measure.end()) {
      list = other->second;
    } else {
      // Tells GetRegionText to keep the braces, whereas the unmatched section returned at the end
      // loses them.
      return std::nullopt;
    }
  }
  // The pairs, with the quotes the split removed put back.
  std::vector<std::string> parts;
  // The list "us":"120v","za":"240v" splits into "us":"120v and za":"240v", and the loop after
  // this one restores the missing quotes. A bare comma inside a value does not split it.
  for (size_t at = 0;;) {
    const size_t next = list.find(stringSeparators, at);
    parts.push_back(list.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + stringSeparators.size();
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) parts[i].insert(0, "\"");
    if (i + 1 < parts.size()) parts[i] += '"';
  }
  // The quotes are part of the match, so "us" cannot match a longer name that begins with the same
  // letters.
  const std::string region = "\"" + ActivityContext::region_str() + "\"";
  const std::string measure = "\"" + ActivityContext::measurementSystem_str() + "\"";
  for (const std::string& part : parts) {
    size_t nameLength = 0;
    if (part.rfind(region, 0) == 0) {
      nameLength = region.size() - 2;
    } else if (part.rfind(measure, 0) == 0) {
      nameLength = measure.size() - 2;
    } else {
      continue;
    }
    // quote, name, quote, colon, quote ... value ... quote
    if (part.size() < nameLength + 5) return std::string();
    // For "us":"120v" the name length is 2 and the part has 11 characters, so 4 are taken from
    // index 6: 120v. The size test above keeps the unsigned subtraction from wrapping.
    return part.substr(nameLength + 4, part.size() - nameLength - 5);
  }
  return section;
}

std::string GlobalizationController::GetRegionText(std::string_view input) {
  // Built as it goes, so that a long text with many sections takes linear time.
  std::string text(input);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find("{{", pos);
    if (open == std::string::npos) break;
    const size_t close = text.find("}}", open + 2);
    if (close == std::string::npos) break;  // an open section stays as written
    // This views `text`, so it may be used only until `text` is reassigned below.
    const std::string_view section(text.data() + open + 2, close - open - 2);
    std::optional<std::string> replaced;
    if (section.size() >= 2) replaced = ReplaceSection(section);
    if (!replaced) {
      // Left as written; the search goes on after it.
      out.append(text, pos, close + 2 - pos);
      pos = close + 2;
      continue;
    }
    out.append(text, pos, open - pos);
    // A trailing brace counts as well, because it could form "{{" with a brace that follows the
    // section. Plain values go straight to the output: with region "us", {{"$120v"}} outlet
    // becomes 120v outlet.
    if (replaced->find("{{") == std::string::npos &&
        (replaced->empty() || replaced->back() != '{')) {
      out += *replaced;
      pos = close + 2;
      continue;
    }
    // The replacement may open a section closed further on: the search goes on from the
    // replacement's start. A replacement holds no "}}", so every step uses one up.
    text = *replaced + text.substr(close + 2);
    // Everything before the replacement is already in `out`, and `text` now begins with the
    // replacement.
    pos = 0;
  }
  // Adds the rest from `pos`, which is the whole input when it has no section and includes a "{{"
  // that is never closed.
  out.append(text, pos, std::string::npos);
  return out;
}

}  // namespace Quorvanta::Globalization
