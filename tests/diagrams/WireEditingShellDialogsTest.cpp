#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/editing/ShellAuthoringDialogs.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Button = AuthoringDialogs::PromptButton;

class WireEditingShellDialogsTest : public Tests::DialogFixture {
 protected:
  ShellAuthoringDialogs dialogs;
};

TEST_F(WireEditingShellDialogsTest, ListsReportTheChosenRow) {
  int32_t chosen = -1;
  dialogs.ShowList("Set Wire Color", "PAINT_BRUSH", {{"Black", {}}, {"White", {}}},
                   [&](int32_t i) { chosen = i; });
  auto* list = manager->GetComponentInChildren<DialogSimpleList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->options.size(), 2u);
  list->options[1]->button->onClick.Invoke();
  EXPECT_EQ(chosen, 1);
}

TEST_F(WireEditingShellDialogsTest, PromptsHandBackTheirTextsAndTheirButton) {
  std::vector<std::pair<Button, std::vector<std::string>>> got;
  dialogs.ShowPrompt("Override Terminal Locations", "ARROWS_ALT", {{"x", "0.5"}, {"y", "0.25"}},
                     "Save", "Cancel", "Remove Override",
                     [&](Button b, const std::vector<std::string>& texts) {
                       got.push_back({b, texts});
                       return true;
                     });
  auto* prompt = manager->GetComponentInChildren<DialogPrompt>();
  ASSERT_NE(prompt, nullptr);
  prompt->AffirmativeButtonClicked();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, Button::Affirmative);
  EXPECT_EQ(got[0].second, (std::vector<std::string>{"0.5", "0.25"}));
  EXPECT_EQ(prompt->neutralButtonText, "Remove Override");
}

TEST_F(WireEditingShellDialogsTest, ToastsReachTheShell) {
  dialogs.Toast("Value was not set as it could not be converted into a float!");
  EXPECT_EQ(DialogManager::toasts().back(),
            "Value was not set as it could not be converted into a float!");
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
