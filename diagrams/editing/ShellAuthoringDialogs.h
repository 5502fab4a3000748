#pragma once

#include "diagrams/editing/AuthoringDialogs.h"

namespace Quorvanta::UI::ResourceUI {

// The diagram authoring dialogs as the UI shell's dialogs; titles and list rows show their
// glyphs. The affirmative and dismissive buttons always close a prompt (a refused entry
// leaves the stored value and its toast); the neutral button closes it when its handler
// answers true.
class ShellAuthoringDialogs : public AuthoringDialogs {
 public:
  void ShowList(const std::string& title, const std::string& glyph, const std::vector<Row>& rows,
                std::function<void(int32_t)> onChoose) override;
  void ShowAlert(const std::string& text, const std::string& title, const std::string& glyph,
                 const std::string& affirmative, const std::string& dismissive,
                 std::function<void()> onAffirm) override;
  void ShowPrompt(const std::string& title, const std::string& glyph,
                  const std::vector<Field>& fields, const std::string& affirmative,
                  const std::string& dismissive, const std::string& neutral,
                  PromptHandler onButton) override;
  void ShowCheckboxList(const std::vector<Row>& rows, const std::string& button,
                        std::function<void(const std::vector<bool>&)> onOk) override;
  void ShowLocalePicker(const std::vector<int32_t>& initialPath,
                        std::function<void(const std::vector<int32_t>&)> onChoose,
                        std::function<void()> onCancel) override;
  void Toast(const std::string& text) override;
};

}  // namespace Quorvanta::UI::ResourceUI
