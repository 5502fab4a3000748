/*
 * Loads the translations of the current language over HTTP and looks texts up in them.
 * LoadGlobalization starts LoadRoutine, which sends the request, waits frame by frame until the
 * callback marks the shared Download as ended, and then fills staticTranslations. The routine sets
 * init even when the download or the parse failed, so true means that loading is over, not that
 * texts were found.
 */
#include "ui/GlobalizationController.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "core/ActivityController.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::Globalization {

QV_REGISTER_TYPES(GlobalizationController) {
  engine::RegisterClass<GlobalizationController>("Quorvanta.Globalization.GlobalizationController",
                                                 kSystemModule, registry)
      .Field("init", &GlobalizationController::init);
}

namespace {
engine::PerWorld<std::string> baseUrl;

// The download of the translations document: its text once it has ended.
struct Download {
  bool ended = false;
  std::string text;
};
}  // namespace

std::string& GlobalizationController::translationsBaseUrl() {
  return baseUrl.Get();
}

void GlobalizationController::LoadGlobalization() {
  const std::string language = ActivityController::language_str();
  if (language == lang_us) {
    init = true;
    return;
  }
  // Cleared before the routine starts, so that code waiting on init does not take an earlier load
  // for this one.
  init = false;
  StartRoutine(LoadRoutine(language), "LoadGlobalization");
}

// The language is taken by value because the routine outlives the caller's local string.
engine::Routine GlobalizationController::LoadRoutine(std::string language) {
  // Shared by the routine and the callback, so it stays valid whichever of them finishes last.
  auto download = std::make_shared<Download>();
  if (translationsBaseUrl().empty()) {
    // Without a base URL the text stays empty, so the wait and the parse below are both skipped.
    download->ended = true;
  } else {
    // The language is appended directly, so the base URL must end with its own slash.
    engine::HttpClient::Main().Send(
        engine::HttpRequest::Get(translationsBaseUrl() + language + ".json"),
        [download](engine::HttpTransfer& transfer) {
          // The text is stored before ended is set, since the routine reads it once ended is true.
          if (transfer.isSuccess()) download->text = transfer.text();
          download->ended = true;
        });
  }
  while (!download->ended) {
    co_await engine::Wait::NextFrame();
  }

  if (!download->text.empty()) {
    // A document that does not read leaves the language without translations; the load
    // still ends.
    const nlohmann::json document = nlohmann::json::parse(download->text, nullptr, false);
    // With exceptions turned off, a failed parse gives a discarded value, which is not an array,
    // so it reaches the warning below like any other wrong document.
    if (document.is_array()) {
      for (const auto& entry : document) {
        if (!entry.is_object()) continue;
        const auto key = entry.find("key");
        const auto data = entry.find("data");
        if (key != entry.end() && key->is_string() && data != entry.end() && data->is_string()) {
          // For a repeated key the last entry wins.
          staticTranslations.insert_or_assign(key->get<std::string>(), data->get<std::string>());
        }
      }
    } else {
      engine::Log::WarningFormat("The translations of '{0}' could not be read", language);
    }
  }
  // The scene's language document joins here once scenes carry their resource data.
  init = true;
}

std::string GlobalizationController::GetTranslation(std::string_view key) const {
  auto found = staticTranslations.find(std::string(key));
  return found != staticTranslations.end() ? found->second : std::string(key);
}

}  // namespace Quorvanta::Globalization
