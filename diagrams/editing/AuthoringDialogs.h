#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quorvanta::UI::ResourceUI {

// The dialogs the diagram authoring operations open, behind one seam: the UI shell fills it
// in for the program, tests answer it directly.
class AuthoringDialogs {
 public:
  struct Row {
    std::string text;
    std::string glyph;  // empty: no glyph
  };
  struct Field {
    std::string name;
    std::string text;  // prefilled text
  };
  enum class PromptButton { Affirmative, Dismissive, Neutral };
  // Answers a prompt button with the fields' texts. On the neutral button, true closes the
  // prompt; the affirmative and dismissive buttons close the shell's prompt in any case.
  using PromptHandler = std::function<bool(PromptButton, const std::vector<std::string>&)>;

  virtual ~AuthoringDialogs() = default;
  // A simple list; `onChoose` gets the chosen row's index.
  virtual void ShowList(const std::string& title, const std::string& glyph,
                        const std::vector<Row>& rows, std::function<void(int32_t)> onChoose) = 0;
  // A yes/no alert; `onAffirm` runs on the affirmative button only.
  virtual void ShowAlert(const std::string& text, const std::string& title,
                         const std::string& glyph, const std::string& affirmative,
                         const std::string& dismissive, std::function<void()> onAffirm) = 0;
  // A prompt with text fields and up to three buttons (an empty label: no such button).
  virtual void ShowPrompt(const std::string& title, const std::string& glyph,
                          const std::vector<Field>& fields, const std::string& affirmative,
                          const std::string& dismissive, const std::string& neutral,
                          PromptHandler onButton) = 0;
  // A checkbox list with one button; `onOk` gets one flag per row.
  virtual void ShowCheckboxList(const std::vector<Row>& rows, const std::string& button,
                                std::function<void(const std::vector<bool>&)> onOk) = 0;
  // The model-node picker preset to `initialPath`; `onChoose` gets the chosen index path,
  // `onCancel` (when set) runs on the dismissive button.
  virtual void ShowLocalePicker(const std::vector<int32_t>& initialPath,
                                std::function<void(const std::vector<int32_t>&)> onChoose,
                                std::function<void()> onCancel) = 0;
  virtual void Toast(const std::string& text) = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
