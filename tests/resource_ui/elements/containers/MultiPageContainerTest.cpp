/*
 * Drives a multi-page container through its public calls and its drawn tabs, buttons and prompts,
 * checking what each leaves on screen and in the record. Most tests build a record, let Ready turn
 * it into a view and act on that view; the fixture keeps the record so that a test can change it
 * behind the view's back and see the tabs follow. Pages are counted from 1 in currentPage and in
 * answer suffixes, while the tabButtons vector counts from 0. Layout figures are fixed pixels, so
 * a changed gap or button width has to be changed here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/containers/MultiPageElementData.h"
#include "resource_ui/elements/containers/MultiPageElementTabButton.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementFieldData;
using UI::ResourceUI::InputElementFieldView;
using UI::ResourceUI::MultiPageElementData;
using UI::ResourceUI::MultiPageElementView;

class MultiPageContainerTest : public InputTest {
 protected:
  // Each call adds a new record and overwrites the fixture's pointer, so `record` stands for the
  // latest container only. The prefix is set before Ready, so the first tab is already drawn with
  // it; an empty argument leaves the record's prefix untouched.
  MultiPageElementView* Container(const std::string& prefix = "") {
    record = Add<MultiPageElementData>("Repeat readings");
    if (!prefix.empty()) record->pagePrefix(prefix);
    return static_cast<MultiPageElementView*>(Ready(record));
  }
  static std::vector<std::string> TabTexts(const MultiPageElementView* view) {
    std::vector<std::string> texts;
    for (const auto& tab : view->tabButtons)
      texts.push_back(tab->text->text());
    return texts;
  }
  // Switches the page's toggle on instead of setting currentPage, so the change runs through the
  // toggle's own handling. Page 3 is tabButtons[2]; page must lie between 1 and the number of
  // tabs, as the index is not checked.
  static void Choose(MultiPageElementView* view, int page) {
    view->tabButtons[static_cast<size_t>(page - 1)]->toggle()->isOn(true);
  }
  std::shared_ptr<MultiPageElementData> record;
};

TEST_F(MultiPageContainerTest, TabsReadThePrefixAndNumberAndFollowPrefixChanges) {
  struct Case {
    std::string prefix;
    std::vector<std::string> texts;
  };
  // The container starts with one page, so a single AddPage gives the two labels expected. With no
  // prefix the label is the bare number, without a leading space. The empty case runs last, which
  // leaves `record` on a container without a prefix for the steps below.
  for (const Case& c : {Case{"P", {"P 1", "P 2"}}, Case{"", {"1", "2"}}}) {
    MultiPageElementView* view = Container(c.prefix);
    view->AddPage();
    EXPECT_EQ(TabTexts(view), c.texts) << "prefix '" << c.prefix << "'";
  }
  // A new prefix, and then none, relabels the drawn tabs at once.
  record->pagePrefix("X");
  EXPECT_EQ(TabTexts(record->pageView()), (std::vector<std::string>{"X 1", "X 2"}));
  record->pagePrefix("");
  EXPECT_EQ(TabTexts(record->pageView()), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(record->pagePrefix(), "");
}

TEST_F(MultiPageContainerTest, TabBarPlacesTabsTwoApartThenThePageButtons) {
  MultiPageElementView* view = Container();
  view->AddPage();
  const auto& first = view->tabButtons[0];
  const auto& second = view->tabButtons[1];
  EXPECT_FLOAT_EQ(first->preferredWidth(), 70.0f);
  EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition().x, 0.0f);
  // Tabs are 70 wide with a gap of 2, so the second starts at 72. The delete button follows the
  // same step, 72 + 70 + 2 = 144, and the add button comes straight after it at 144 + 25 = 169,
  // with no gap.
  EXPECT_FLOAT_EQ(second->rectTransform()->anchoredPosition().x, 72.0f);
  EXPECT_FLOAT_EQ(second->rectTransform()->sizeDelta().y, 30.0f);
  auto* remove = view->deletePageButton->rectTransform();
  auto* add = view->addPageButton->rectTransform();
  EXPECT_FLOAT_EQ(remove->anchoredPosition().x, 144.0f);
  EXPECT_FLOAT_EQ(add->anchoredPosition().x, 169.0f);
  EXPECT_FLOAT_EQ(add->sizeDelta().x, 25.0f);
}

TEST_F(MultiPageContainerTest, PageButtonsHideAtEightAndAtOnePage) {
  MultiPageElementView* view = Container();
  EXPECT_FALSE(view->deletePageButton->sceneObject()->activeSelf());
  EXPECT_TRUE(view->addPageButton->sceneObject()->activeSelf());
  // One page is there from the start, so seven clicks reach the limit of eight. The clicks go
  // through the button, so its listener is tested along with AddPage.
  for (int i = 0; i < 7; ++i)
    Click(view->addPageButton.get());
  EXPECT_EQ(view->tabButtons.size(), 8u);
  EXPECT_FALSE(view->addPageButton->sceneObject()->activeSelf());
  EXPECT_TRUE(view->deletePageButton->sceneObject()->activeSelf());
  EXPECT_EQ(view->currentPage, 1) << "new pages are not selected";
}

TEST_F(MultiPageContainerTest, DeletingTheShownLastPageSelectsThePageBefore) {
  MultiPageElementView* view = Container();
  view->AddPage();
  view->AddPage();
  // The suffix comes from the record while the toggle belongs to the view, so this also shows that
  // choosing a tab reaches the record.
  Choose(view, 3);
  EXPECT_EQ(record->AnswerPageSuffix(), "_3");
  view->DeletePage();
  EXPECT_EQ(view->currentPage, 2);
  EXPECT_TRUE(view->tabButtons[1]->toggle()->isOn());
  // Two pages are left here. With page 1 shown, the deletion takes page 2, so the selection has no
  // reason to move.
  Choose(view, 1);
  view->DeletePage();
  EXPECT_EQ(view->currentPage, 1) << "deleting another page keeps the shown one";
  EXPECT_EQ(view->tabButtons.size(), 1u);
}

TEST_F(MultiPageContainerTest, InputsAnswerPerPageAndShowThePageAnswerAgain) {
  Mode("training");
  record = Add<MultiPageElementData>("Repeat readings");
  auto field = AddTo<InputElementFieldData>(std::shared_ptr<UIData>(record), "Volts");
  // Answers are keyed by field id plus page suffix, so each page needs its own entry. Both are in
  // place before the field is initialized and drawn.
  Key({{field->id + "_1", "24"}, {field->id + "_2", "24"}});
  field->Initialize();
  auto* view = static_cast<MultiPageElementView*>(Ready(record));
  EXPECT_EQ(view->currentPage, 1);
  auto* input = static_cast<InputElementFieldView*>(field->resourceElement.get());
  ASSERT_NE(input, nullptr);
  input->Answer("24");
  view->AddPage();
  Choose(view, 2);
  EXPECT_EQ(input->inputField->text(), "");
  // A different value from page 1 on purpose: had the two pages shared one answer, 23 would show
  // up again after the return to page 1.
  input->Answer("23");
  Choose(view, 1);
  EXPECT_EQ(input->inputField->text(), "24");
  EXPECT_EQ(field->GetAnswerAttempt(field->id + "_1").answer, "24");
  EXPECT_EQ(field->GetAnswerAttempt(field->id + "_2").answer, "23");
}

TEST_F(MultiPageContainerTest, HeightAddsChildrenWithGapsAndEditRoom) {
  record = Add<MultiPageElementData>("Repeat readings");
  AddTo<InputElementFieldData>(std::shared_ptr<UIData>(record), "Volts")->Initialize();
  auto* view = static_cast<MultiPageElementView*>(Ready(record));
  UI::ResourceUI::UIView* child = view->children().at(0);
  // The child is laid out first because its height is read as an input to the sum. With an inner
  // height of 30, for example, the container would need 40 + 30 + 2 = 72, and 104 in edit mode.
  Layout(child);
  const float inner = child->minHeight();
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), 40.0f + inner + 2.0f);
  SetEditMode(true);
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), 40.0f + inner + 2.0f + 32.0f);
}

TEST_F(MultiPageContainerTest, PrefixPromptSavesOrRemovesThePrefix) {
  MultiPageElementView* view = Container("Reading");
  std::vector<std::string> texts;
  for (const auto& option : view->EditorOptions().options)
    texts.push_back(option->text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "Add Child Element");
  EXPECT_EQ(texts[2], "Edit Page Prefix");
  EXPECT_EQ(texts[3], "Delete");
  // The options are asked for afresh before each use, and index 2 is the prefix entry checked
  // above. The affirmative answer stores the new text, while the dismissive button clears the
  // prefix instead of merely closing the prompt.
  view->EditorOptions().options[2]->onOptionSelected();
  AnswerPrompt("Run");
  EXPECT_EQ(TabTexts(view), (std::vector<std::string>{"Run 1"}));
  view->EditorOptions().options[2]->onOptionSelected();
  LastPrompt()->DismissiveButtonClicked();
  EXPECT_EQ(TabTexts(view), (std::vector<std::string>{"1"}));
}

TEST_F(MultiPageContainerTest, AddChildOptionAddsAContainer) {
  // The window has to be drawn first, since the option needs its view and content parent.
  // Selecting the option must both store the new record as the window's last child and draw it,
  // because the test itself never draws it.
  window->Draw(canvas->transform(), true);
  auto* windowView = window->windowView();
  auto option =
      MultiPageElementView::AddAsChildElementOption(windowView, windowView->contentParent.get());
  EXPECT_EQ(option->text, "Multi Page Container");
  option->onOptionSelected();
  auto added = std::dynamic_pointer_cast<MultiPageElementData>(
      loader->GetSceneData(window->childrenIDs.back()));
  ASSERT_TRUE(added);
  ASSERT_NE(added->pageView(), nullptr);
  EXPECT_EQ(added->pageView()->tabButtons.size(), 1u);
}

}  // namespace
}  // namespace Quorvanta::Tests
