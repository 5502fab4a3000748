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

// A link of a rich-text label and the title of the dialog it opens; empty: nothing opens.
struct LinkRow {
  const char* linkId;
  const char* title;
};

// The add-on links of an element's label, in the order its summary lists them.
inline std::vector<LinkRow> AddOnLinkRows() {
  return {{"Link-IT", "Set Teleport Location"}, {"Link-T", "Set Tool"},
          {"Link-MI", "Set More Info Text"},    {"Link-EL", "Set External Link"},
          {"Link-IH", "Interaction Helper"},    {"Link-AO", "Set Action Object"},
          {"Link-RW", "Resource Window Toggle"}};
}

// `first`, then the add-on links, then `last`.
inline std::vector<LinkRow> LinkRows(std::vector<LinkRow> first, const std::vector<LinkRow>& last) {
  const std::vector<LinkRow> addOns = AddOnLinkRows();
  first.insert(first.end(), addOns.begin(), addOns.end());
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

// The links of a guide card's label: label, question and add-ons, then `noAction`, which
// opens nothing.
inline std::vector<LinkRow> CardLinkRows(const char* noAction) {
  return LinkRows({{"Link-L", "Edit Label"}, {"Link-Q", "Edit Question"}}, {{noAction, ""}});
}

// Each row's link, run by `open`, opens the dialog of its title (or nothing, and `open`
// answers false).
template <class Open>
void ExpectLinksOpen(const std::vector<LinkRow>& rows, Open open) {
  int32_t newest = 0;
  NewDialogTitle(newest);
  for (const LinkRow& row : rows) {
    SCOPED_TRACE(row.linkId);
    EXPECT_EQ(open(std::string(row.linkId)), *row.title != '\0');
    EXPECT_EQ(NewDialogTitle(newest), row.title);
  }
}

// Running each of the label's link actions opens no dialog.
template <class Actions>
void ExpectActionsOpenNothing(const Actions& actions) {
  int32_t newest = 0;
  NewDialogTitle(newest);
  for (const auto& [id, action] : actions) {
    SCOPED_TRACE(id);
    action();
    EXPECT_EQ(NewDialogTitle(newest), "");
  }
}

}  // namespace Quorvanta::Tests
