/*
 * Checks a category dropdown in a real window: its list height, switching between pages, hidden
 * pages, check marks, and changes to the set of pages. Records come first: pages go under the
 * dropdown's record and that under the window, and the views are drawn from them. The dropdown
 * view keeps the current page and a row for each page, and OptionOf leads from a page to its row.
 * Tests act through clicks, Show and the editor options, then compare rows, pages and records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Find.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/containers/CategoryDropdownData.h"
#include "resource_ui/elements/containers/CategoryDropdownPageOption.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/containers/CategoryPageView.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"
#include "ui/shell/WindowBlocker.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::CategoryDropdownData;
using UI::ResourceUI::CategoryDropdownPageOption;
using UI::ResourceUI::CategoryDropdownView;
using UI::ResourceUI::CategoryPageData;
using UI::ResourceUI::CategoryPageView;
using UI::ResourceUI::InputElementFieldData;
using UI::ResourceUI::InputElementFieldView;

class CategoryDropdownTest : public InputTest {
 protected:
  // A drawn window of that height holding a dropdown with pages of those labels.
  CategoryDropdownView* Dropdown(const std::vector<std::string>& labels, float height = 1000.0f,
                                 const std::vector<bool>& hidden = {}) {
    // Replaces the record on each call but appends to `pages`, so a test that calls this twice has
    // to clear the list in between.
    record = Add<CategoryDropdownData>("Systems");
    for (size_t i = 0; i < labels.size(); ++i) {
      auto page = AddTo<CategoryPageData>(std::shared_ptr<UIData>(record), labels[i]);
      // The list of hidden flags may be shorter than the labels; pages without a flag stay
      // visible. The flag is set before drawing, when the first page to show is chosen.
      if (i < hidden.size() && hidden[i]) page->hidden(true);
      pages.push_back(page);
    }
    // The order matters: the window's view supplies the parent for the dropdown and gets its size
    // first, and the pages are initialised before the dropdown is drawn.
    window->Draw(canvas->transform(), true);
    auto* windowView = window->windowView();
    windowView->rectTransform()->sizeDelta({400.0f, height});
    windowView->ToggleWindow(true);
    for (const auto& page : pages)
      page->Initialize();
    record->Draw(windowView->contentParent.get(), true);
    return record->dropdownView();
  }
  // Counts in the order of creation, which stays the same when a test moves the rows.
  CategoryPageView* Page(size_t i) const { return pages[i]->pageView(); }
  std::shared_ptr<CategoryDropdownData> record;
  std::vector<std::shared_ptr<CategoryPageData>> pages;
};

TEST_F(CategoryDropdownTest, ListHeightFollowsRowsAndWindowRoom) {
  struct Case {
    size_t pages;
    float window;
    float height;
  };
  // The expected heights fit 5 plus 45 for each row, with at least one row, capped at the window
  // height less 80 and never below 0. Three pages give 5 + 135 = 140; twelve would need 545, but a
  // window of 600 leaves 520; a window of 60 leaves nothing.
  const Case cases[] = {{3, 1000, 140}, {12, 1000, 545}, {12, 600, 520},
                        {2, 150, 70},   {0, 1000, 50},   {1, 60, 0}};
  for (const Case& c : cases) {
    // Without this, the pages of the previous round would be initialised again along with the new
    // ones.
    pages.clear();
    std::vector<std::string> labels;
    for (size_t i = 0; i < c.pages; ++i)
      labels.push_back("Page " + std::to_string(i + 1));
    CategoryDropdownView* view = Dropdown(labels, c.window);
    EXPECT_FLOAT_EQ(view->CalculateDropdownHeight(), c.height)
        << c.pages << " pages in a window " << c.window << " high";
  }
}

TEST_F(CategoryDropdownTest, OpeningHidesThePageAndTheBlockerShowsItAgain) {
  CategoryDropdownView* view = Dropdown({"Electrical", "Gas"});
  EXPECT_EQ(view->currentPage.get(), Page(0));
  EXPECT_TRUE(Page(0)->sceneObject()->activeSelf());
  EXPECT_FALSE(Page(1)->sceneObject()->activeSelf());
  EXPECT_EQ(view->headerText->text(), "Electrical");
  // Opening the list hides the current page and empties the header but does not forget the page:
  // currentPage is what closing returns to.
  Click(view->categoryDropdown.get());
  EXPECT_TRUE(view->show);
  EXPECT_FALSE(Page(0)->sceneObject()->activeSelf());
  EXPECT_EQ(view->headerText->text(), "");
  // The search includes inactive objects and starts at the window's view, since the blocker
  // belongs to the window and not to the dropdown.
  auto* blocker = window->windowView()->GetComponentInChildren<UI::WindowBlocker>(true);
  ASSERT_NE(blocker, nullptr);
  engine::PointerEventData click;
  // A click beside the list closes it without a choice, so the same page and header come back.
  blocker->OnPointerClick(click);
  EXPECT_FALSE(view->show);
  EXPECT_TRUE(Page(0)->sceneObject()->activeSelf());
  EXPECT_EQ(view->headerText->text(), "Electrical");
  // Choosing a row shows that page alone.
  Click(view->categoryDropdown.get());
  // The row is looked up by its page and not by position. Choosing it closes the matter in one
  // step: the new page becomes current, the old one stays hidden and the header takes the new
  // label.
  Click(view->OptionOf(Page(1))->button.get());
  EXPECT_EQ(view->currentPage.get(), Page(1));
  EXPECT_FALSE(Page(0)->sceneObject()->activeSelf());
  EXPECT_TRUE(Page(1)->sceneObject()->activeSelf());
  EXPECT_EQ(view->headerText->text(), "Gas");
}

TEST_F(CategoryDropdownTest, AHiddenFirstPageIsSkippedAndShownHalfInEditMode) {
  CategoryDropdownView* view = Dropdown({"Electrical", "Gas"}, 1000.0f, {true, false});
  EXPECT_EQ(view->currentPage.get(), Page(1));
  // A hidden page still has its row; the row is merely inactive, which lets edit mode bring it
  // back without rebuilding the list.
  CategoryDropdownPageOption* row = view->OptionOf(Page(0));
  EXPECT_FALSE(row->sceneObject()->activeSelf());
  SetEditMode(true);
  EXPECT_TRUE(row->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(row->canvasGroup->alpha(), 0.5f);
  EXPECT_TRUE(row->editorDropdown->sceneObject()->activeSelf());
  // The title starts 40 further in, leaving room for the row's edit menu that appears at the same
  // time.
  EXPECT_FLOAT_EQ(row->title->rectTransform()->offsetMin().x, 40.0f);
  EXPECT_FALSE(Page(0)->sceneObject()->activeSelf()) << "the edit mode leaves pages as they are";
}

TEST_F(CategoryDropdownTest, CheckMarkNeedsEveryAnswerRightAndHandedIn) {
  Mode("training");
  // Built by hand and not through Dropdown(), because the fields have to be under the page before
  // anything is drawn.
  record = Add<CategoryDropdownData>("Systems");
  auto page = AddTo<CategoryPageData>(std::shared_ptr<UIData>(record), "Electrical");
  pages.push_back(page);
  auto a = AddTo<InputElementFieldData>(std::shared_ptr<UIData>(page), "A");
  auto b = AddTo<InputElementFieldData>(std::shared_ptr<UIData>(page), "B");
  // The answer key goes by record id, so it can only be filled once both fields exist.
  Key({{a->id, "1"}, {b->id, "2"}});
  for (const auto& field : {a, b})
    field->Initialize();
  Ready(record);
  CategoryDropdownView* view = record->dropdownView();
  CategoryDropdownPageOption* row = view->OptionOf(Page(0));
  // The arguments are the answer, whether it is right, and whether it was handed in. Field a meets
  // both conditions from here on, so b alone decides each check below.
  a->UpdateCurrentAnswerAttempt("1", true, true);
  b->UpdateCurrentAnswerAttempt("3", false, true);
  // Marks are worked out when the list is shown, so every change of an answer or mode is followed
  // by another Show.
  view->Show(true);
  EXPECT_FLOAT_EQ(row->checkMark->alpha(), 0.0f) << "one wrong";
  b->UpdateCurrentAnswerAttempt("2", true, false);
  view->Show(true);
  EXPECT_FLOAT_EQ(row->checkMark->alpha(), 0.0f) << "right but not handed in";
  b->UpdateCurrentAnswerAttempt("2", true, true);
  view->Show(true);
  EXPECT_FLOAT_EQ(row->checkMark->alpha(), 1.0f);
  // The answers are unchanged and still all right; the mode alone takes the mark away.
  Mode("assessment");
  view->Show(true);
  EXPECT_FLOAT_EQ(row->checkMark->alpha(), 0.0f) << "no marks in assessment";
}

TEST_F(CategoryDropdownTest, ADeletedPageLeavesTheListAtOnce) {
  CategoryDropdownView* view = Dropdown({"Electrical", "Gas"});
  UI::ResourceUI::ResourceElementBaseExtensions::Delete(pages[1]);
  engine::Player::Run(1);
  // The fixture still holds the deleted record, so Page(1) can be asked for, but the dropdown no
  // longer has a row for it.
  EXPECT_EQ(view->OptionOf(Page(1)), nullptr);
  EXPECT_EQ(view->pageOptions.size(), 1u);
  EXPECT_EQ(view->categoryPages.size(), 1u);
  Click(view->categoryDropdown.get());
  // One row is left: 5 + 45 = 50.
  EXPECT_FLOAT_EQ(view->CalculateDropdownHeight(), 50.0f);
}

TEST_F(CategoryDropdownTest, MovingAPageReordersRecordsAndRows) {
  CategoryDropdownView* view = Dropdown({"Electrical", "Gas", "Water"});
  CategoryPageView* water = Page(2);
  // Moves the third page to the front. The record's child ids and the rows must change together,
  // or the order would differ after the next draw.
  view->MoveChild(*water, 0);
  EXPECT_EQ(record->childrenIDs.front(), pages[2]->id);
  EXPECT_EQ(view->pageOptions.front()->page.get(), water);
}

TEST_F(CategoryDropdownTest, LabelsAndVisibilityDialogsChangeThePages) {
  CategoryDropdownView* view = Dropdown({"Electrical", "Gas"});
  std::vector<std::string> texts;
  for (const auto& option : view->EditorOptions().options)
    texts.push_back(option->text);
  // More entries may follow, but the first three have fixed places because the steps below pick
  // them by index.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Add Category Page");
  EXPECT_EQ(texts[1], "Set Category Page Labels");
  EXPECT_EQ(texts[2], "Show/Hide Pages");
  view->EditorOptions().options[1]->onOptionSelected();
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  // The dialog has one text field for each page in page order, so field 1 belongs to "Gas".
  ASSERT_EQ(prompt->fields.size(), 2u);
  static_cast<UI::DialogPromptTextField*>(prompt->fields[1].get())->inputField->text("Fuel");
  prompt->AffirmativeButtonClicked();
  EXPECT_EQ(pages[1]->label(), "Fuel");
  // The record has the new label as soon as the dialog is confirmed; the row's title is read after
  // the list is shown again.
  view->Show(true);
  EXPECT_EQ(view->OptionOf(Page(1))->title->text(), "Fuel");
  // A new page comes after the others and gets its row.
  view->EditorOptions().options[0]->onOptionSelected();
  EXPECT_EQ(record->childrenIDs.size(), 3u);
  EXPECT_EQ(view->pageOptions.size(), 3u);
}

}  // namespace
}  // namespace Quorvanta::Tests
