/*
 * Opens lists, alerts, prompts and a toast through ShellAuthoringDialogs, then finds the resulting
 * dialog components under the fixture's manager and clicks or inspects them directly. Callbacks
 * write into locals of the test, so the assertions compare what a handler received with what was
 * clicked. Glyphs are compared with what the icon helpers give for the same name, not with fixed
 * characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/WiringDiagramIconHelper.h"
#include "diagrams/editing/ShellAuthoringDialogs.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Button = AuthoringDialogs::PromptButton;
using Row = AuthoringDialogs::Row;

class WireEditingShellDialogsTest : public Tests::DialogFixture {
 protected:
  ShellAuthoringDialogs dialogs;
};

TEST_F(WireEditingShellDialogsTest, ListsReportTheChosenRow) {
  // Starts at -1, which is no row index, so a callback that never runs can't pass for a choice.
  int32_t chosen = -1;
  dialogs.ShowList("Set Wire Color", "PAINT_BRUSH", {{"Black", {}}, {"White", {}}},
                   [&](int32_t i) { chosen = i; });
  auto* list = manager->GetComponentInChildren<DialogSimpleList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->options.size(), 2u);
  // The second row is clicked because a handler that was given 0 for every row would pass with the
  // first.
  list->options[1]->button->onClick.Invoke();
  EXPECT_EQ(chosen, 1);
}

// The character a glyph image draws, empty without one.
std::string GlyphText(const std::shared_ptr<ImageData>& image) {
  return WiringDiagramIconHelper::GlyphText(image);
}

TEST_F(WireEditingShellDialogsTest, ListRowsAndTitlesShowTheirGlyphs) {
  // The two names are looked up through different helpers, while the rows below take both through
  // the same glyph field.
  const std::string fuse = GlyphText(WiringDiagramIconHelper::GetIcon("FUSE_NORMAL"));
  const std::string brush = GlyphText(FontAwesomeSolidHelper::GetIcon("PAINT_BRUSH"));
  // An empty glyph here would turn the matching row below into a no-glyph case, and the comparison
  // would prove nothing.
  ASSERT_FALSE(fuse.empty());
  ASSERT_FALSE(brush.empty());
  struct Case {
    const char* glyph;
    std::string shows;  // empty: no glyph
  };
  const std::vector<Case> cases = {
      {"FUSE_NORMAL", fuse}, {"PAINT_BRUSH", brush}, {"", ""}, {"NO_SUCH_ICON", ""}};
  std::vector<Row> rows;
  for (const Case& c : cases)
    rows.push_back({std::string("row ") + c.glyph, c.glyph});
  dialogs.ShowList("Override Locale Icon", "PAINT_BRUSH", rows, [](int32_t) {});
  auto* list = manager->GetComponentInChildren<DialogSimpleList>();
  ASSERT_NE(list, nullptr);
  Frame();
  ASSERT_EQ(list->options.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].glyph);
    const DialogSimpleOption* row = list->options[i].get();
    EXPECT_EQ(row->text(), rows[i].text);
    // Both the empty name and the unknown NO_SUCH_ICON expect no glyph, yet their rows must still
    // carry their text.
    EXPECT_EQ(row->glyphShown(), !cases[i].shows.empty());
    if (row->glyphShown()) {
      EXPECT_EQ(row->fontIcon->text(), cases[i].shows);
    }
  }
  EXPECT_EQ(GlyphText(list->iconImage), brush);
}

TEST_F(WireEditingShellDialogsTest, PromptsAndAlertsShowTheirTitleGlyph) {
  dialogs.ShowAlert("Delete it?", "Delete", "TRASH", "Delete", "Cancel", [] {});
  dialogs.ShowPrompt("Override Terminal Rotations", "UNDO", {{"Angle", "90"}}, "Save", "Cancel", "",
                     [](Button, const std::vector<std::string>&) { return true; });
  auto* alert = manager->GetComponentInChildren<DialogAlert>();
  auto* prompt = manager->GetComponentInChildren<DialogPrompt>();
  ASSERT_NE(alert, nullptr);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(GlyphText(alert->iconImage), GlyphText(FontAwesomeSolidHelper::GetIcon("TRASH")));
  EXPECT_EQ(GlyphText(prompt->iconImage), GlyphText(FontAwesomeSolidHelper::GetIcon("UNDO")));
  // The comparison above would also hold for two empty strings, so this makes sure that there is a
  // glyph at all.
  EXPECT_FALSE(GlyphText(prompt->iconImage).empty());
}

// "Remove Override" is a neutral button, which by itself leaves a dialog open: the handler's
// answer decides. Save and Cancel close the prompt whatever the handler answers, so a refused
// Save leaves its toast and the stored value.
TEST_F(WireEditingShellDialogsTest, TheHandlersAnswerClosesAPromptOnTheNeutralButton) {
  struct Case {
    const char* name;
    Button button;
    bool answer;
    bool staysOpen;
  };
  for (const Case& c : {Case{"neutral, closes", Button::Neutral, true, false},
                        Case{"neutral, refuses", Button::Neutral, false, true},
                        Case{"save, refuses", Button::Affirmative, false, false},
                        Case{"cancel", Button::Dismissive, true, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<Button> got;
    dialogs.ShowPrompt("Override Terminal Locations", "ARROWS_ALT", {{"x", "a"}, {"y", "0.25"}},
                       "Save", "Cancel", "Remove Override",
                       [&, c](Button b, const std::vector<std::string>&) {
                         got.push_back(b);
                         return c.answer;
                       });
    DialogPrompt* prompt = nullptr;
    // A prompt hidden by an earlier case could still be among the children, so the search takes
    // the one that is on show.
    for (auto* candidate : manager->GetComponentsInChildren<DialogPrompt>())
      if (candidate->isShown()) prompt = candidate;
    ASSERT_NE(prompt, nullptr);
    if (c.button == Button::Neutral) prompt->NeutralButtonClicked();
    if (c.button == Button::Affirmative) prompt->AffirmativeButtonClicked();
    if (c.button == Button::Dismissive) prompt->DismissiveButtonClicked();
    // Exactly one entry: a click reaches the handler once, with the button that was clicked, even
    // when the handler refuses.
    EXPECT_EQ(got, std::vector<Button>{c.button});
    EXPECT_EQ(prompt->isShown(), c.staysOpen);
    // The refused neutral click leaves its prompt up. It is hidden here so that the next case's
    // search finds only its own.
    if (prompt->isShown()) prompt->Hide();
  }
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
  // The texts come back in field order, x before y, and hold the initial values because nothing
  // was typed.
  EXPECT_EQ(got[0].second, (std::vector<std::string>{"0.5", "0.25"}));
  EXPECT_EQ(prompt->neutralButtonText, "Remove Override");
}

TEST_F(WireEditingShellDialogsTest, ToastsReachTheShell) {
  dialogs.Toast("Value was not set as it could not be converted into a float!");
  // Only the newest toast is compared, so entries already in the static list don't matter.
  EXPECT_EQ(DialogManager::toasts().back(),
            "Value was not set as it could not be converted into a float!");
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
