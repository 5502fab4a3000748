#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interaction/AnswerAttempt.h"
#include "resource_ui/views/ResourceWindowData.h"

namespace Quorvanta::UI {
class ImageData;
}

namespace Quorvanta::UI::ResourceUI {

class ClipboardWindowView;

// The window that holds the scenario's questions; its answers are the learner's attempt of
// the learning resource.
class ClipboardWindowData : public ResourceWindowData {
 public:
  ClipboardWindowData() = default;
  explicit ClipboardWindowData(const std::string& text) : ResourceWindowData(text) {}
  explicit ClipboardWindowData(const UIData& data) : ResourceWindowData(data) {}
  using UIData::Draw;

  // The default icon: the solid clipboard-check glyph.
  static std::shared_ptr<ImageData> icon();
  ClipboardWindowView* clipboardView() const;

  // Initialises the children, then reports the attempt when the window holds questions.
  void Initialize() override;
  // Sends percent complete, score and the answers as JSON to the learning resource, then
  // refreshes the footer.
  void UpdateAttempt() override;
  void Draw() override;

  // Every answer of the scored descendants, as [{"id","answer","answerStatus"}].
  std::vector<InteractionSystem::AnswerAttempt> Attempts() const;
  static std::string AttemptsJson(const std::vector<InteractionSystem::AnswerAttempt>& attempts);
};

}  // namespace Quorvanta::UI::ResourceUI
