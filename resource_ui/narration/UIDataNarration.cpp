/*
 * Ties each record to the loader last made for it, in a table kept per world. The Initialize
 * functions ask the controller for a loader and store it through Remember; PlayAudio and StopAudio
 * look it up through Loader and hand it to the controller. A record therefore has to be
 * initialised before it can be played.
 */
#include "resource_ui/narration/UIDataNarration.h"

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/PerWorld.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/narration/TTSAudioLoader.h"
#include "resource_ui/narration/TTSController.h"

namespace Quorvanta::UI::ResourceUI::UIDataNarration {

namespace {
// Records hold no loader themselves; a record that is gone drops out of the table.
using Table = std::vector<std::pair<std::weak_ptr<UIData>, engine::Ref<TTSAudioLoader>>>;
engine::PerWorld<Table> loaders;

TTSAudioLoader* Remember(const std::shared_ptr<UIData>& record, TTSAudioLoader* loader) {
  Table& table = loaders.Get();
  // One pass drops both the entries whose record has gone and this record's own entry, so a record
  // has at most one loader. With a null loader nothing is added afterwards, which is how a record
  // forgets its clip.
  std::erase_if(table, [&record](const auto& entry) {
    const auto owner = entry.first.lock();
    return !owner || owner == record;
  });
  if (loader != nullptr) table.emplace_back(record, loader);
  return loader;
}
}  // namespace

TTSAudioLoader* Loader(const std::shared_ptr<UIData>& record) {
  for (const auto& [owner, loader] : loaders.Get()) {
    if (owner.lock() == record) return loader.get();
  }
  return nullptr;
}

TTSAudioLoader* InitializeAudioPropertyData(const std::shared_ptr<UIData>& record) {
  if (!record) return nullptr;
  auto audio = record->GetPropertyData<AudioPropertyData>();
  // A record without a clip forgets the one it had, so its next play is not the old clip.
  if (!audio || !audio->url || audio->url->empty()) return Remember(record, nullptr);
  return Remember(record, TTSController::Instance()->CreateTTSAudioLoader(*audio->url));
}

TTSAudioLoader* InitializeTTS(const std::shared_ptr<UIData>& record, const std::string& language,
                              const std::string& text) {
  if (!record) return nullptr;
  return Remember(record,
                  TTSController::Instance()->CreateTTSAudioLoader(record->id, language, text));
}

void PlayAudio(const std::shared_ptr<UIData>& record, engine::Delegate<> onFinished) {
  TTSController::Instance()->Play(Loader(record), std::move(onFinished));
}

void StopAudio(const std::shared_ptr<UIData>& record) {
  TTSController::Instance()->Stop(Loader(record));
}

}  // namespace Quorvanta::UI::ResourceUI::UIDataNarration
