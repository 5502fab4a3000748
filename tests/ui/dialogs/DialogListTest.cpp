/*
 * Opens simple, checkbox and radio list dialogs through the static Show functions of the dialog
 * manager and checks what they report and how they lay out their rows. Clicks are simulated by
 * invoking the handlers of rows and buttons, and the results arrive in callbacks that write to
 * local variables. Sizes and positions are read only after Frame, since dialogs are laid out in
 * the late step of a frame. A simple list reports on the row click itself, while the other two
 * report when the affirmative button is clicked.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/events/EventData.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogManager;

// The empty classes share one fixture but give each kind of list its own suite name.
class DialogSimpleListTest : public DialogFixture {};
class DialogCheckboxListTest : public DialogFixture {};
class DialogRadioListTest : public DialogFixture {};

std::shared_ptr<UI::ImageData> Glyph() {
  return std::make_shared<UI::ImageData>(std::make_shared<UI::FontIconImageData>());
}

TEST_F(DialogSimpleListTest, ARowClickReportsItsIndexThenRunsTheOptionsActionThenCloses) {
  std::vector<std::string> calls;
  auto list = std::make_shared<UI::OptionDataList>();
  for (const char* text : {"Copy", "Cut", "Paste"}) {
    const std::string name = text;
    list->options.push_back(
        std::make_shared<UI::OptionData>(name, nullptr, [&calls, name] { calls.push_back(name); }));
  }
  // The options are now Copy, null, Cut, Paste. The null gets no row, so Paste sits in row 2 but
  // still reports its index 3.
  list->options.insert(list->options.begin() + 1, nullptr);  // skipped, keeps its index
  UI::DialogSimpleList* dialog = DialogManager::ShowSimpleList(
      list, [&](int32_t i) { calls.push_back(std::to_string(i)); }, "Edit", nullptr);
  ASSERT_EQ(dialog->options.size(), 3u);
  EXPECT_TRUE(dialog->options[2]->sceneObject()->activeSelf());
  dialog->options[2]->button->onClick.Invoke();  // the third row: "Paste"
  // The order is part of the check: the list's callback comes first, then the option's own action.
  EXPECT_EQ(calls, (std::vector<std::string>{"3", "Paste"}));
  EXPECT_FALSE(dialog->isShown());
}

TEST_F(DialogSimpleListTest, TheThirdRowOfAPlainListReportsTwo) {
  // Starts at a value no row can report, so a callback that never runs fails the check.
  int32_t clicked = -1;
  UI::DialogSimpleList* dialog =
      DialogManager::ShowSimpleList({"A", "B", "C"}, [&](int32_t i) { clicked = i; });
  dialog->options[2]->button->onClick.Invoke();
  EXPECT_EQ(clicked, 2);
  EXPECT_FALSE(dialog->isShown());
  EXPECT_FALSE(dialog->buttonsContainer->activeSelf()) << "a simple list has no buttons";
}

TEST_F(DialogSimpleListTest, OnlyAnIconFontGlyphIsShownInGreyAndIndentsTheText) {
  UI::StyleManager::SetCurrentStyle(R"([{"id":"Grey","colorHex":"808080"}])");
  struct Case {
    const char* name;
    std::shared_ptr<UI::ImageData> image;
    bool glyph;
    float textLeft;
  };
  // The cast picks the sprite constructor, which a bare nullptr would not name clearly. The result
  // is image data that holds no font glyph, so the row must look as if it had no image.
  auto sprite = std::make_shared<UI::ImageData>(static_cast<engine::Sprite*>(nullptr));
  for (const Case& c : {Case{"glyph", Glyph(), true, 44.0f}, Case{"sprite", sprite, false, 10.0f},
                        Case{"none", nullptr, false, 10.0f}}) {
    SCOPED_TRACE(c.name);
    auto list = std::make_shared<UI::OptionDataList>();
    list->options.push_back(std::make_shared<UI::OptionData>("Row", c.image, engine::Delegate<>()));
    UI::DialogSimpleList* dialog = DialogManager::ShowSimpleList(list, {});
    Frame();
    UI::DialogSimpleOption* row = dialog->options[0].get();
    EXPECT_EQ(row->glyphShown(), c.glyph);
    auto* text = static_cast<engine::RectTransform*>(row->itemText->transform());
    // The text starts at 10, or at 10 + 34 = 44 when a glyph stands before it. The same 34 widens
    // the row below, from 41 to 75.
    EXPECT_FLOAT_EQ(text->offsetMin().x, c.textLeft);
    if (c.glyph) {
      EXPECT_EQ(row->fontIcon->color(), UI::StyleColor("Grey").GetColor());
    }
    // Row width: text 21 + 20, and 34 for the glyph.
    EXPECT_FLOAT_EQ(row->minWidth(), 21.0f + 20.0f + (c.glyph ? 34.0f : 0.0f));
  }
}

TEST_F(DialogSimpleListTest, TwentyRowsMakeAContentOf1105AndTheDialogStopsAtTheArea) {
  std::vector<std::string> rows;
  for (int i = 0; i < 20; ++i)
    rows.push_back("Row " + std::to_string(i));
  UI::DialogSimpleList* dialog = DialogManager::ShowSimpleList(rows, {});
  Frame();
  // A margin of 5, then 20 rows of 50 with a gap of 5 after each: 5 + 20 x 55 = 1105.
  EXPECT_FLOAT_EQ(dialog->contentHeight, 1105.0f);
  EXPECT_FLOAT_EQ(dialog->contentRect()->rect().height, 1105.0f);
  // The area is 700 high and the dialog keeps 150 of it free, so it stops at 550 while the content
  // keeps its full height.
  EXPECT_FLOAT_EQ(dialog->preferredHeight(), 700.0f - 150.0f);
  auto* last = dialog->options[19]->rectTransform();
  // Positions count downwards from the top and are negative: the last row starts at 5 + 19 x 55 =
  // 1050 and ends at 1100, leaving the final gap of 5.
  EXPECT_FLOAT_EQ(last->anchoredPosition().y, -(5.0f + 19 * 55.0f));
  EXPECT_FLOAT_EQ(last->rect().height, 50.0f);
}

TEST_F(DialogCheckboxListTest, PresetsOfTheRightLengthAreTickedAndUpdatedOthersAreIgnored) {
  struct Case {
    const char* name;
    std::vector<bool> presets;
    bool shared;
  };
  for (const Case& c : {Case{"right length", {true, false, true}, true},
                        Case{"wrong length", {true, true}, false}}) {
    SCOPED_TRACE(c.name);
    auto presets = std::make_shared<std::vector<bool>>(c.presets);
    DialogManager::Flags reported;
    UI::DialogCheckboxList* list = DialogManager::ShowCheckboxList(
        {"Mains", "Breaker", "Meter"}, [&](DialogManager::Flags f) { reported = f; }, "OK", "Check",
        nullptr, {}, "Cancel", presets);
    // Two presets for three rows do not fit, so that list starts with everything off.
    const std::vector<bool> start = c.shared ? c.presets : std::vector<bool>(3, false);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(list->selectionItems[i]->toggle->isOn(), start[i]);
    list->selectionItems[1]->toggle->isOn(true);
    list->AffirmativeButtonClicked();
    // The flags arrive as a shared pointer that is null until the callback runs, so this must hold
    // before it is dereferenced below.
    ASSERT_TRUE(reported);
    // Compares pointers, not contents. Fitting presets are updated in place and the caller gets
    // its own vector back; otherwise a separate one is reported.
    EXPECT_EQ(reported == presets, c.shared);
    std::vector<bool> expected = start;
    // Row 1 was switched on in both cases, giving all three on for the fitting presets and only
    // the middle one for the others.
    expected[1] = true;
    EXPECT_EQ(*reported, expected);
    EXPECT_FALSE(list->isShown());
  }
}

TEST_F(DialogCheckboxListTest, RowsStackByTheirHeightAndTheDismissiveButtonReportsNothing) {
  bool reported = false;
  bool dismissed = false;
  UI::DialogCheckboxList* list = DialogManager::ShowCheckboxList(
      {"A", "B"}, [&](DialogManager::Flags) { reported = true; }, "OK", "", nullptr,
      [&] { dismissed = true; }, "Cancel");
  Frame();
  // 5 + 2 x (30 + 5).
  EXPECT_FLOAT_EQ(list->contentHeight, 75.0f);
  // The second row starts below the margin and one row with its gap: 5 + 30 + 5 = 40.
  EXPECT_FLOAT_EQ(list->selectionItems[1]->rectTransform()->anchoredPosition().y, -40.0f);
  list->DismissiveButtonClicked();
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(reported);
}

TEST_F(DialogRadioListTest, AClickedRowReportsItsIndexAndKeepsExactlyOneToggleOn) {
  int32_t reported = -1;
  UI::DialogRadioList* list = DialogManager::ShowRadioList(
      {"120 V", "240 V", "480 V"}, [&](int32_t i) { reported = i; }, "OK", "Supply", nullptr);
  engine::PointerEventData click;
  // Row 2 is clicked twice to show that a second click does not switch it off; the click on row 1
  // then moves the selection.
  for (int32_t row : {2, 2, 1}) {
    SCOPED_TRACE(row);
    list->selectionItems[static_cast<size_t>(row)]->OnPointerClick(click);
    EXPECT_EQ(list->selectedIndex, row);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(list->selectionItems[i]->toggle->isOn(), static_cast<int32_t>(i) == row);
  }
  Frame();
  // The toggle sits 10 right of the label's end: label right offset -350, toggle at -340.
  auto* label = list->selectionItems[0]->labelText->rectTransform();
  EXPECT_FLOAT_EQ(label->offsetMax().x, -350.0f);
  auto* toggle = static_cast<engine::RectTransform*>(list->selectionItems[0]->toggle->transform());
  EXPECT_FLOAT_EQ(toggle->anchoredPosition().x, -340.0f);
  list->AffirmativeButtonClicked();
  // The callback gets the row selected when the dialog is confirmed, here the last one clicked.
  EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace Quorvanta::Tests
