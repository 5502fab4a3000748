#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"

namespace Quorvanta::UI::ResourceUI {

class TTSAudioLoader;
class UIData;

// Narration of an authored record, for the kinds that read themselves aloud (procedure
// guide and conversation cards): each record keeps the last loader made for it.
namespace UIDataNarration {
// A loader of the clip named by the record's audio property; null without one.
TTSAudioLoader* InitializeAudioPropertyData(const std::shared_ptr<UIData>& record);
// A loader of the text spoken in the language.
TTSAudioLoader* InitializeTTS(const std::shared_ptr<UIData>& record, const std::string& language,
                              const std::string& text);
// The record's loader, or null.
TTSAudioLoader* Loader(const std::shared_ptr<UIData>& record);
// Plays or stops the record's loader through the narration controller.
void PlayAudio(const std::shared_ptr<UIData>& record, engine::Delegate<> onFinished);
void StopAudio(const std::shared_ptr<UIData>& record);
}  // namespace UIDataNarration

}  // namespace Quorvanta::UI::ResourceUI
