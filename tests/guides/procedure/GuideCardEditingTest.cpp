// The authors' commands on guide cards: adding children (typed in, from the lines' "+"
// buttons, pasted), duplicating, deleting with and without children, the question link,
// the card menu and the arrow-key paths between cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "guides/procedure/ProcedureGuideCardEditing.h"
#include "resource_ui/UIDataCopier.h"
#include "tests/guides/GuideTestFixture.h"
#include "tests/guides/procedure/GuideViewFixture.h"
#include "tests/support/DialogTestSupport.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::GuideEditorEntry;
using UI::ResourceUI::ProcedureGuideCardEditing;
using UI::ResourceUI::UIDataCopier;

// Runs the card editing commands on small guide trees and checks that the stored tree and the
// drawn view still agree afterwards. The shared tree is built first, then the guide is started,
// then edit mode is switched on, because the commands take card views and those have to be drawn.
// Commands run either directly or through the card's menu entries. Where one opens a prompt,
// Confirm types the texts in field order and the change happens only then. Results are read from
// the child lists, the loader's scene data and answer entries, and from the buttons, dropdown and
// navigation of the views.
class GuideCardEditingTest : public GuideViewFixture {
 protected:
  // A top card with three children; the middle one leads on to the target.
  void BuildTree() {
    // The last argument is the card's answer, the text its parent offers as a choice; a top-level
    // card gets none. The cards also carry a question made from the label, so "Power" asks
    // "Power?", and later expectations rely on that.
    top = Add(window, "Power", "");
    a = Add(top, "Breaker", "Off");
    b = Add(top, "Thermostat", "On");
    c = Add(top, "Fuse", "Blown");
    leaf = Add(b, "Done", "Calls");
    Start(leaf);
    view().OnAdminEditMode(true);
    // The tests go on to use the views of a, b and c, so after this click all three have to be
    // drawn, although only b lies on the way to the target.
    ViewOf(top)->OnPointerClick();
  }
  Card top, a, b, c, leaf;
};

TEST_F(GuideCardEditingTest, AddChildCardAppendsAThirdChildAndTheControlsBecomeADropdown) {
  Card parent = Add(window, "Power", "");
  Add(parent, "Breaker", "Off");
  Add(parent, "Thermostat", "On");
  Start(nullptr);
  view().OnAdminEditMode(true);
  ASSERT_FALSE(ViewOf(parent)->dropdown.shown);
  // This only opens the prompt; the card is made on Confirm. The position -1 means behind the
  // existing children, so with two present the new card is found at index 2.
  ASSERT_NE(ProcedureGuideCardEditing::AddChildCard(*ViewOf(parent), nullptr, -1), nullptr);
  // The field order is answer, summary, question, which is why "S" ends up as the label and "A" as
  // the answer.
  Confirm({"A", "S", "Q"});
  const auto kids = parent->children();
  ASSERT_EQ(kids.size(), 3u);
  auto added = std::dynamic_pointer_cast<UI::ResourceUI::GuideCardElementData>(kids[2]);
  EXPECT_EQ(added->label(), "S");
  EXPECT_EQ(added->answer(), "A");
  EXPECT_EQ(added->question()->data.value_or(""), "Q");
  // Two choices fit on the two buttons; the third switches the card to the dropdown, and the
  // buttons must disappear in the same step.
  EXPECT_TRUE(ViewOf(parent)->dropdown.shown);
  EXPECT_FALSE(ViewOf(parent)->button1.shown);
  EXPECT_NE(view().ViewOf(added.get()), nullptr) << "drawn";
  // Calls the step behind the prompt directly, with the summary text left empty, to show that an
  // incomplete set of texts yields null instead of a half-filled card.
  EXPECT_EQ(ProcedureGuideCardEditing::AddNewCardResponse(*ViewOf(parent), {"A", "", "Q"}, -1),
            nullptr)
      << "empty texts make no card";
}

TEST_F(GuideCardEditingTest, TheLinesPlusButtonsInsertALevelOrACardAboveAChild) {
  BuildTree();
  // From the line to the first child: the new card takes all of the top's children.
  ASSERT_TRUE(ViewOf(a)->parentChildBranch);
  // The tree changes from top with Breaker, Thermostat and Fuse to top with Level, and the three
  // old children move below Level in their old order.
  ASSERT_TRUE(ViewOf(a)->parentChildBranch->PressAddChildToParent());
  Confirm({"Checked", "Level", "Level?"});
  ASSERT_EQ(top->children().size(), 1u);
  auto level = std::dynamic_pointer_cast<Card::element_type>(top->children()[0]);
  EXPECT_EQ(Labels(level), (std::vector<std::string>{"Breaker", "Thermostat", "Fuse"}));

  // From the line to any child: the new card takes that child's place, the child below it.
  ASSERT_NE(ViewOf(c), nullptr);
  // Fuse has hung below Level since the first insertion, so the button has to act on its present
  // parent: index 2 of Level becomes Above, while index 2 of the old top no longer exists.
  ASSERT_TRUE(ViewOf(c)->parentChildBranch->PressAddParentToChild());
  Confirm({"Maybe", "Above", "Above?"});
  EXPECT_EQ(Labels(level), (std::vector<std::string>{"Breaker", "Thermostat", "Above"}));
  auto above = std::dynamic_pointer_cast<Card::element_type>(level->children()[2]);
  EXPECT_EQ(Labels(above), std::vector<std::string>{"Fuse"});
}

TEST_F(GuideCardEditingTest, DeleteKeepingChildrenMovesAllOfThemInOrder) {
  Card root = Add(window, "Root", "");
  Card inner = Add(root, "Inner", "Go");
  Add(root, "Sibling", "Stop");
  Card x = Add(inner, "X", "1");
  Add(inner, "Y", "2");
  Add(inner, "Z", "3");
  Add(x, "Below X", "deep");
  // Starting with x as the target leaves Y and Z without a drawn view. That is the point of the
  // case: moving the children must go by the stored child list, since going by the drawn ones
  // would lose Y and Z.
  Start(x);
  view().OnAdminEditMode(true);
  ASSERT_NE(ViewOf(x), nullptr);
  ASSERT_EQ(ViewOf(inner)->activeChildren().size(), 1u) << "one child drawn";
  ProcedureGuideCardEditing::DeleteKeepChildren(*ViewOf(inner));
  // The children are appended behind the remaining siblings and don't take the deleted card's
  // place: Inner was at index 0, yet Sibling now comes first and X, Y, Z follow.
  EXPECT_EQ(Labels(root), (std::vector<std::string>{"Sibling", "X", "Y", "Z"}));
  EXPECT_EQ(Labels(x), std::vector<std::string>{"Below X"}) << "subtrees move along";
  EXPECT_EQ(loader->GetSceneData(inner->id), nullptr);
  EXPECT_EQ(view().ViewOf(inner.get()), nullptr);
  // Root had two choices and now has four, one lost and three gained, so its control must have
  // been rebuilt as a dropdown.
  EXPECT_EQ(ViewOf(root)->dropdown.options.size(), 4u);
}

TEST_F(GuideCardEditingTest, DeleteTakesTheSubtreeItsKeyEntriesAndTheTargetEntry) {
  BuildTree();
  loader->answers.push_back({b->id, "x"});
  // Answer entries may be stored under the card's id or under the id with a suffix; deleting the
  // card has to clear both forms.
  loader->answers.push_back({b->id + "_1", "y"});
  ProcedureGuideCardEditing::Delete(*ViewOf(b));
  EXPECT_EQ(Labels(top), (std::vector<std::string>{"Breaker", "Fuse"}));
  EXPECT_EQ(loader->GetSceneData(leaf->id), nullptr);
  EXPECT_EQ(view().ViewOf(leaf.get()), nullptr);
  EXPECT_EQ(loader->GetCorrectAnswer(b->id), "");
  EXPECT_EQ(loader->GetCorrectAnswer(b->id + "_1"), "");
  // The guide's target lay below the deleted card: the entry would dangle.
  EXPECT_EQ(loader->GetCorrectAnswer(window->id), "");
  // With Thermostat gone two choices remain, so the buttons are back in use and the second one
  // carries the answer of Fuse.
  EXPECT_EQ(ViewOf(top)->button2.text, "Blown") << "one choice fewer";

  // Deleting the only top-level card brings the first-step button back.
  ProcedureGuideCardEditing::Delete(*ViewOf(top));
  EXPECT_TRUE(window->childrenIDs.empty());
  EXPECT_TRUE(view().addButtonShown);
}

TEST_F(GuideCardEditingTest, TheDeleteAlertOffersKeepingChildrenOnlyUnderACard) {
  BuildTree();
  UI::DialogAlert* alert = ProcedureGuideCardEditing::ConfirmDelete(*ViewOf(b));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->titleText, "Delete");
  // The neutral button cancels. The same alert is then pressed again, so cancelling must leave
  // both the tree and the alert's actions intact.
  alert->NeutralButtonClicked();
  EXPECT_EQ(top->childrenIDs.size(), 3u) << "cancelled";
  // Under a parent card the affirmative button is the one that keeps the children: Done moves up
  // from Thermostat to the end of the top's list.
  alert->AffirmativeButtonClicked();
  EXPECT_EQ(Labels(top), (std::vector<std::string>{"Breaker", "Fuse", "Done"}));

  // A top-level card has no card to hand its children to: "Delete" takes the subtree.
  UI::DialogAlert* topAlert = ProcedureGuideCardEditing::ConfirmDelete(*ViewOf(top));
  // The same button now removes everything. Done was handed to the top card just before, so it is
  // still part of the subtree and must go too.
  topAlert->AffirmativeButtonClicked();
  EXPECT_TRUE(window->childrenIDs.empty());
  EXPECT_EQ(loader->GetSceneData(leaf->id), nullptr);
}

// Runs the card menu's entry of that text.
void RunEntry(UI::ResourceUI::ProcedureGuideCardElementView& view, const std::string& text) {
  // The entries are fetched afresh on every call, so they fit the card as earlier steps left it.
  // An entry without an action counts as missing, and a text that isn't found fails the test
  // instead of passing silently.
  for (const GuideEditorEntry& entry : ProcedureGuideCardEditing::EditorOptions(view)) {
    if (entry.text == text && entry.action) return entry.action();
  }
  ADD_FAILURE() << "no entry " << text;
}

TEST_F(GuideCardEditingTest, TheMenuEditsAnswersAndDuplicatesThroughPrompts) {
  BuildTree();
  RunEntry(*ViewOf(top), "Edit Answers (Children)");
  // One text per child, in child order: Breaker gets "Tripped", Thermostat "Calling" and Fuse
  // "Open".
  Confirm({"Tripped", "Calling", "Open"});
  EXPECT_EQ(top->childAnswers(), (std::vector<std::string>{"Tripped", "Calling", "Open"}));
  EXPECT_EQ(ViewOf(top)->dropdown.options.front(), "Tripped") << "the controls follow";

  // The answer belongs to the child but is displayed by the parent, so editing it on a must also
  // change the first option of the top card.
  RunEntry(*ViewOf(a), "Edit Answer");
  Confirm({"Reset"});
  EXPECT_EQ(a->answer(), "Reset");
  EXPECT_EQ(ViewOf(top)->dropdown.options.front(), "Reset");

  RunEntry(*ViewOf(a), "Duplicate");
  // Duplicating asks for nothing but the new answer; the label is taken over from Breaker and the
  // copy goes to the end of the list.
  Confirm({"Again"});
  EXPECT_EQ(top->childAnswers().back(), "Again");
  EXPECT_EQ(top->children().back()->label(), "Breaker");

  // "Paste" onto a card: it takes the clipboard card's entries.
  RunEntry(*ViewOf(c), "Paste");
  EXPECT_EQ(c->label(), "Breaker");
}

TEST_F(GuideCardEditingTest, DuplicateCopiesTheEntriesNotTheChildren) {
  BuildTree();
  ASSERT_NE(ViewOf(b), nullptr);
  auto copy = ProcedureGuideCardEditing::DuplicateChild(*ViewOf(top), *ViewOf(b), "B");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(top->childrenIDs.back(), copy->id);
  EXPECT_EQ(copy->label(), "Thermostat");
  EXPECT_EQ(copy->question()->data.value_or(""), "Thermostat?");
  EXPECT_EQ(copy->answer(), "B");
  // The source has Done below it, so an empty list shows that the child was left out and not
  // merely absent.
  EXPECT_TRUE(copy->childrenIDs.empty());
  EXPECT_EQ(UIDataCopier::primaryId(), b->id) << "the duplicated card stays in the clipboard";

  // Pasting it: no second prompt, since it has an answer; appended last, numbered below.
  ASSERT_NE(ProcedureGuideCardEditing::AddChildCard(*ViewOf(a), nullptr, -1), nullptr);
  // The empty text means no new answer was typed, so the clipboard card's own "On" is kept. It is
  // b's answer and not the "B" of the copy, because the clipboard holds the original.
  auto pasted = ProcedureGuideCardEditing::PasteNewCard(*ViewOf(a), "");
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->answer(), "On");
  EXPECT_EQ(Labels(pasted), std::vector<std::string>{"Done"}) << "with its subtree";
  EXPECT_EQ(pasted->stepNumber, a->stepNumber + 1);
}

TEST_F(GuideCardEditingTest, MovingAChildReordersTheChoices) {
  BuildTree();
  ProcedureGuideCardEditing::MoveChild(*ViewOf(top), *ViewOf(c), 0);
  EXPECT_EQ(Labels(top), (std::vector<std::string>{"Fuse", "Breaker", "Thermostat"}));
  EXPECT_EQ(ViewOf(top)->dropdown.options.front(), "Blown");
  // The path runs through Thermostat, which moves from index 1 to index 2 when Fuse goes to the
  // front; the highlight has to follow the card and not stay on the index.
  EXPECT_EQ(ViewOf(top)->dropdown.highlighted, 2) << "the correct choice moved along";
  EXPECT_EQ(ViewOf(top)->editorSelectable()->navigation().selectOnDown.get(),
            ViewOf(c)->editorSelectable())
      << "down reaches the new first child";
  // A position beyond the end is taken as the last place: 99 in a list of three puts Fuse at index
  // 2.
  ProcedureGuideCardEditing::MoveChild(*ViewOf(top), *ViewOf(c), 99);
  EXPECT_EQ(Labels(top).back(), "Fuse");
}

TEST_F(GuideCardEditingTest, ArrowKeysWalkUpDownAndBetweenSiblings) {
  BuildTree();
  auto* topFrame = ViewOf(top)->editorSelectable();
  auto* first = ViewOf(a)->editorSelectable();
  auto* middle = ViewOf(b)->editorSelectable();
  auto* last = ViewOf(c)->editorSelectable();
  EXPECT_EQ(middle->navigation().selectOnUp.get(), topFrame);
  EXPECT_EQ(middle->navigation().selectOnLeft.get(), first);
  EXPECT_EQ(middle->navigation().selectOnRight.get(), last);
  // Down leads to the first child even though the path to the target runs through the middle one.
  EXPECT_EQ(topFrame->navigation().selectOnDown.get(), first);
  // At both ends of the row the target is the card itself, so a further key press doesn't leave
  // the siblings.
  EXPECT_EQ(first->navigation().selectOnLeft.get(), first);
  EXPECT_EQ(last->navigation().selectOnRight.get(), last);
}

TEST_F(GuideCardEditingTest, TheQuestionLinkOpensEditQuestionAndTheMenuFitsTheCard) {
  BuildTree();
  // With the question property gone, the editor has to open all the same, and confirming it must
  // create the property.
  a->DeletePropertyData("question");
  ASSERT_TRUE(ProcedureGuideCardEditing::OpenLink(*ViewOf(a), "Link-Q"));
  EXPECT_EQ(LastPrompt()->titleText, "Edit Question");
  Confirm({"Is the breaker on?"});
  EXPECT_EQ(a->question()->data.value_or(""), "Is the breaker on?");
  // The return value tells whether the link id belongs to an editor; an unknown id is refused.
  EXPECT_FALSE(ProcedureGuideCardEditing::OpenLink(*ViewOf(a), "Link-X"));

  auto texts = [](const std::vector<GuideEditorEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries)
      result.push_back(entry.text);
    return result;
  };
  const auto topMenu = texts(ProcedureGuideCardEditing::EditorOptions(*ViewOf(top)));
  const auto leafMenu = texts(ProcedureGuideCardEditing::EditorOptions(*ViewOf(a)));
  auto has = [](const std::vector<std::string>& menu, const std::string& text) {
    return std::find(menu.begin(), menu.end(), text) != menu.end();
  };
  // A top-level card isn't a choice of another card, so it has no answer to edit and nothing to be
  // duplicated under.
  EXPECT_FALSE(has(topMenu, "Edit Answer") || has(topMenu, "Duplicate"));
  EXPECT_TRUE(has(topMenu, "Edit Answers (Children)"));
  EXPECT_TRUE(has(leafMenu, "Edit Answer") && has(leafMenu, "Duplicate"));
  // Breaker has no children, so there are no child answers to offer.
  EXPECT_FALSE(has(leafMenu, "Edit Answers (Children)"));
  EXPECT_TRUE(has(leafMenu, "Wait For Audio To Complete Off"));
}

TEST_F(GuideCardEditingTest, TheMenuRelabelsCutsAndOpensTheUnitTestPromptInItsPlace) {
  BuildTree();
  const auto menu = ProcedureGuideCardEditing::EditorOptions(*ViewOf(b));
  auto at = [&menu](const std::string& text) {
    for (size_t i = 0; i < menu.size(); ++i) {
      if (menu[i].text == text) return static_cast<int>(i);
    }
    return -1;
  };
  // The lookup gives -1 for a missing entry. Stopping here matters because the position is cast to
  // an unsigned index further down, where -1 would read far outside the list.
  ASSERT_GE(at("Set EMS Unit Test"), 0);
  EXPECT_EQ(at("Set EMS Unit Test"), at("Set Resource Window Toggle") + 1);
  EXPECT_EQ(at("Wait For Audio To Complete Off"), at("Set EMS Unit Test") + 1);
  EXPECT_EQ(menu[static_cast<size_t>(at("Set EMS Unit Test"))].icon, "EYE_DROPPER");
  RunEntry(*ViewOf(b), "Set EMS Unit Test");
  EXPECT_EQ(LastPrompt()->titleText, "EMS Unit Test");
  LastPrompt()->DismissiveButtonClicked();

  RunEntry(*ViewOf(b), "Edit Label");
  EXPECT_EQ(LastPrompt()->titleText, "Edit Label");
  Confirm({"Stat check"});
  EXPECT_EQ(b->label(), "Stat check");
  EXPECT_NE(ViewOf(b)->labelText.find("Stat check"), std::string::npos) << "the card redraws";
  RunEntry(*ViewOf(b), "Edit Audio URL");
  EXPECT_EQ(LastPrompt()->titleText, "Edit Audio URL");
  LastPrompt()->DismissiveButtonClicked();

  // The relabelling above comes first on purpose: the question in the alert and the card in the
  // clipboard must both show the new label.
  UI::DialogAlert* alert = ProcedureGuideCardEditing::ConfirmCut(*ViewOf(b));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->bodyText, "Are you sure you want to cut Stat check?");
  alert->AffirmativeButtonClicked();
  EXPECT_EQ(Labels(top), (std::vector<std::string>{"Breaker", "Fuse"}));
  EXPECT_EQ(loader->GetSceneData(leaf->id), nullptr) << "the subtree goes with it";
  ASSERT_NE(UIDataCopier::primaryCopied(), nullptr);
  EXPECT_EQ(UIDataCopier::primaryCopied()->label(), "Stat check");
  // Thermostat and Done are both in the clipboard, although both are already gone from the guide,
  // so a later paste can restore the whole subtree.
  EXPECT_EQ(UIDataCopier::copied().size(), 2u) << "the card and its child";
}

TEST_F(GuideCardEditingTest, TheAddOnEditorsWriteToTheCard) {
  BuildTree();
  RunEntry(*ViewOf(b), "Set More Info Text");
  EXPECT_EQ(LastPrompt()->titleText, "Set More Info Text");
  // Confirming writes to the card's property, which is read back from the data and not from the
  // drawn label.
  Confirm({"Check the breaker first"});
  EXPECT_EQ(b->moreInfo(), "Check the breaker first");
}

}  // namespace
}  // namespace Quorvanta::Tests
