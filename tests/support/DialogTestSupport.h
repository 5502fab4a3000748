#pragma once

// Finding and answering the dialogs a test opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::Tests {

// The last prompt made (shown or not); null when none.
inline UI::DialogPrompt* LastPrompt() {
  auto prompts = engine::FindObjectsOfType<UI::DialogPrompt>(true);
  UI::DialogPrompt* last = nullptr;
  for (UI::DialogPrompt* prompt : prompts) {
    if (!last || prompt->GetInstanceID() > last->GetInstanceID()) last = prompt;
  }
  return last;
}

// The title of the newest dialog made after the dialog with id `after`; empty when none.
inline std::string NewDialogTitle(int32_t& after) {
  std::string title;
  for (auto* dialog : engine::FindObjectsOfType<UI::MaterialDialog>(true)) {
    if (dialog->GetInstanceID() <= after) continue;
    after = dialog->GetInstanceID();
    title = dialog->titleText;
  }
  return title;
}

// Types the texts into the last prompt's fields and confirms it.
inline void Confirm(const std::vector<std::string>& texts) {
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  ASSERT_EQ(prompt->fields.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    static_cast<UI::DialogPromptTextField*>(prompt->fields[i].get())->inputField->text(texts[i]);
  prompt->AffirmativeButtonClicked();
}

}  // namespace Quorvanta::Tests
