// The authors' editor of a conversation window: the first card, the window's and the
// cards' edit menus, duplicating, deleting, the arrow-key paths, "View All Cards", the
// current-scenario filter, and the chat scrolling to a card.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "diagrams/authoring/EMSUnitTestEditor.h"
#include "diagrams/authoring/EMSUnitTestPropertyData.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/conversation/ConversationCardEditing.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/conversation/ConversationWindowViewCreator.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/EditorCardSelectable.h"
#include "resource_ui/elements/Label.h"
#include "tests/guides/GuideTestFixture.h"
#include "tests/guides/conversation/ConversationSceneFixture.h"
#include "tests/platform/assets/AssetTestSupport.h"
#include "tests/support/DialogTestSupport.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/dialogs/MaterialDialog.h"
#include "ui/shell/ScrollRectToTarget.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::AnswerKey;
using UI::ResourceUI::ConversationCardEditing;
using UI::ResourceUI::ConversationCardElementData;
using UI::ResourceUI::ConversationCardItem;
using UI::ResourceUI::ConversationDefinition;
using UI::ResourceUI::ConversationEditor;
using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowData;
using UI::ResourceUI::ConversationWindowView;
using UI::ResourceUI::ConversationWindowViewCreator;
using UI::ResourceUI::GuideCardElementData;
using UI::ResourceUI::GuideEditorEntry;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataCopier;
using Entries = std::vector<GuideEditorEntry>;

// Reduces a menu to its texts in order, so that a whole menu can be compared with a list of
// strings.
std::vector<std::string> Texts(const Entries& entries) {
  std::vector<std::string> texts;
  for (const auto& entry : entries)
    texts.push_back(entry.text);
  return texts;
}

// Runs the first entry whose text matches exactly and that has an action. A missing entry marks
// the test as failed but does not stop it, so later checks still run. Entries that change their
// text with their state must be asked for by the text they show at that moment.
void Choose(const Entries& entries, const std::string& text) {
  for (const auto& entry : entries) {
    if (entry.text == text && entry.action) return entry.action();
  }
  ADD_FAILURE() << "no entry " << text;
}

// Builds a small reply tree, opens it in a chat window and switches authoring on. The cards are
// the stored records, while the items are their drawn views and exist only for cards that have
// been drawn.
class ConversationEditorTest : public ConversationSceneFixture<AssetTest> {
 protected:
  void SetUp() override { ConversationSceneFixture::SetUp(); }
  void TearDown() override {
    // Admin mode sits on a shared instance and would outlast this test, so it is switched off
    // before the scene is taken down.
    AdminController::Instance()->SetAdminMode(false);
    ConversationSceneFixture::TearDown();
  }
  // "Homeowner": greeting with three replies; "look" leads on to "thanks", the target.
  void BuildTree() {
    // The order of these calls is the order of the replies under the greeting: rude, look, later.
    // The expected answer lists and the left and right arrow checks depend on it.
    greeting = Add(window, "Hi, the furnace won't heat.", "");
    rude = Add(greeting, "Fine.", "Not today.");
    look = Add(greeting, "Thanks!", "I'll take a look.");
    later = Add(greeting, "Tomorrow then.", "Later.");
    thanks = Add(look, "It works!", "Fixed it.");
  }
  // Opens the window with the given card id as its target, or with an empty id for no target. Two
  // frames run before the view is fetched. The result is null if the window's element is not a
  // conversation view, so callers assert on it first.
  ConversationWindowView* Open(const std::string& target) {
    ConversationDefinition definition;
    definition.answerID = target;
    creator->conversations.push_back(std::move(definition));
    creator->CreateConverationWindow(0);
    engine::Player::Run(2);
    return dynamic_cast<ConversationWindowView*>(window->resourceElement.get());
  }
  // The records are built before the window opens, and admin mode comes on only once the view
  // exists. The target is the last card, which makes greeting, look, thanks the correct path.
  ConversationWindowView* Edit() {
    BuildTree();
    ConversationWindowView* chat = Open(thanks->id);
    if (chat == nullptr) return nullptr;
    AdminController::Instance()->SetAdminMode(true);
    return chat;
  }
  // Looks the view up afresh on each call and gives null for a card that is not drawn or has been
  // deleted. The result is a plain pointer, so fetch it again after a step that may remove the
  // item.
  ConversationCardItem* ItemOf(const Card& card) {
    auto* chat = dynamic_cast<ConversationWindowView*>(window->resourceElement.get());
    return chat ? chat->editor().ViewOf(card.get()) : nullptr;
  }
  // Unfolds the card's children, as the author's click does.
  void Unfold(const Card& card) {
    // A failed assertion here leaves only this helper, not the test that called it. The card
    // itself must already be drawn, so unfold from the top down: the greeting before "look".
    ASSERT_NE(ItemOf(card), nullptr);
    ItemOf(card)->editor->OnPointerClick(*ItemOf(card));
  }

  Card greeting, rude, look, later, thanks;
};

// Runs on a window without cards, the one state in which an author is offered the button. It
// follows the button from hidden, to shown, to hidden by the first card, and back once that card
// is deleted.
TEST_F(ConversationEditorTest, AddFirstStepMakesCardOneAndComesBackWhenTheLastCardGoes) {
  ConversationWindowView* chat = Open("");
  ASSERT_NE(chat, nullptr);
  ConversationEditor& editor = chat->editor();
  EXPECT_FALSE(editor.addButtonShown) << "only while authoring";
  AdminController::Instance()->SetAdminMode(true);
  EXPECT_TRUE(editor.addButtonShown);
  EXPECT_TRUE(editor.zoomSliderShown);
  EXPECT_TRUE(editor.horizontalScroll);
  UI::QuorvantaButton* button = chat->addChildElementButton.get();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->text);
  EXPECT_EQ(button->text->text(), "Add First Step");
  EXPECT_TRUE(button->sceneObject()->activeSelf());
  auto* place = static_cast<engine::RectTransform*>(button->transform());
  EXPECT_EQ(place->anchoredPosition(), engine::Vector2(0, -10));
  EXPECT_EQ(place->sizeDelta(), engine::Vector2(300, 60));

  button->onClick.Invoke();
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->titleText, "Add First Card");
  // The typed texts go in field order: the label first, then the question, as the checks on the
  // new card show.
  Confirm({"Greeting", "Hello there?"});
  ASSERT_EQ(window->children().size(), 1u);
  auto card = std::dynamic_pointer_cast<ConversationCardElementData>(window->children()[0]);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->label(), "Greeting");
  EXPECT_EQ(card->question()->data.value_or(""), "Hello there?");
  EXPECT_EQ(card->stepNumber, 1);
  EXPECT_FALSE(button->sceneObject()->activeSelf());
  ASSERT_NE(editor.ViewOf(card.get()), nullptr) << "drawn at once";
  // One empty text is enough to refuse: the label is empty here while the question is not.
  EXPECT_EQ(editor.AddFirstCard("", "Q"), nullptr) << "empty texts make no card";

  // Deletes directly, without the confirmation dialog. The local shared pointer keeps the record
  // itself alive through the call.
  ConversationCardEditing::Delete(*editor.ViewOf(card.get()));
  EXPECT_TRUE(window->childrenIDs.empty());
  EXPECT_TRUE(button->sceneObject()->activeSelf()) << "the button is back";
}

TEST_F(ConversationEditorTest, TheWindowMenuSwitchesNarrationDrawsEveryCardAndFilters) {
  ConversationWindowView* chat = Edit();
  ASSERT_NE(chat, nullptr);
  ConversationEditor& editor = chat->editor();
  const auto entries = Texts(chat->EditorOptions());
  // Four entries are needed because the checks below take the first three as a range and then read
  // index 3.
  ASSERT_GE(entries.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(entries.begin(), entries.begin() + 3),
      (std::vector<std::string>{"Automatic TTS On", "View All Cards", "View Current Scenario"}));
  // A find result of 0 means the text begins with the window's name; whatever follows the name is
  // left open.
  EXPECT_EQ(entries[3].find("Homeowner"), 0u) << "then the window's own entries";
  EXPECT_EQ(chat->EditorOptions()[0].icon, "VOLUME_UP");

  // The entry names the present state, not the effect of choosing it: picking "Automatic TTS On"
  // turns narration off. The menu is built again for each check, since a list fetched earlier
  // would keep the old text and icon.
  Choose(chat->EditorOptions(), "Automatic TTS On");
  EXPECT_FALSE(window->allowTTS());
  EXPECT_EQ(chat->EditorOptions()[0].text, "Automatic TTS Off");
  EXPECT_EQ(chat->EditorOptions()[0].icon, "VOLUME_OFF");

  // Behind the progress dialog, after half a second, every card; then the entry goes.
  EXPECT_LT(editor.loadedCards, editor.totalCards());
  Choose(chat->EditorOptions(), "View All Cards");
  EXPECT_TRUE(editor.isLoadingAllCards);
  ASSERT_TRUE(editor.progress);
  // Ten frames must stay below the half second and the fifty in total must reach it. The test
  // therefore needs a frame step of at least 0.01 and less than 0.05 seconds.
  engine::Player::Run(10);
  EXPECT_EQ(editor.ViewOf(thanks.get()), nullptr) << "not before half a second";
  engine::Player::Run(40);
  EXPECT_FALSE(editor.isLoadingAllCards);
  EXPECT_FALSE(editor.progress);
  EXPECT_EQ(editor.loadedCards, editor.totalCards());
  EXPECT_NE(editor.ViewOf(thanks.get()), nullptr);
  // "View All Cards" has gone once everything is drawn, so the filter entry moves up from index 2
  // to index 1.
  EXPECT_EQ(Texts(chat->EditorOptions())[1], "View Current Scenario");

  // The filter keeps the correct path in sight.
  Choose(chat->EditorOptions(), "View Current Scenario");
  // The correct path is greeting, look, thanks. The other two replies are off it and get hidden,
  // but their items still exist, which is why the shown flag can be read from them.
  EXPECT_TRUE(editor.viewOnlyCurrentScenario);
  EXPECT_FALSE(ItemOf(rude)->shown);
  EXPECT_FALSE(ItemOf(later)->shown);
  EXPECT_TRUE(ItemOf(look)->shown);
  EXPECT_TRUE(ItemOf(thanks)->shown);
  Choose(chat->EditorOptions(), "View Full Tree");
  EXPECT_TRUE(ItemOf(rude)->shown);
}

TEST_F(ConversationEditorTest, TheCardMenuListsItsEntriesInOrder) {
  ConversationWindowView* chat = Edit();
  ASSERT_NE(chat, nullptr);
  Unfold(greeting);
  // The entries every card offers, in menu order. Whole lists are compared, so a new, missing or
  // moved entry fails the test and has to be entered here too.
  const std::vector<std::string> addOns = {"Set Teleport Location",
                                           "Set Tool",
                                           "Set Action Object",
                                           "Set More Info Text",
                                           "Set External Link",
                                           "Set Interaction Helper",
                                           "Set Resource Window Toggle",
                                           "Set EMS Unit Test",
                                           "Wait For Audio To Complete Off",
                                           "Cut",
                                           "Copy"};
  // Puts the expected menu together from the shared parts and the two that depend on the card: the
  // answer entry, and the tail after the add-ons. The greeting gets 4 + 1 + 1 + 11 + 1 = 18
  // entries; a reply gets 19, as its tail also has "Duplicate".
  auto expected = [&addOns](const Card& card, std::vector<std::string> answers,
                            std::vector<std::string> tail) {
    std::vector<std::string> texts{ConversationCardEditing::HeaderText(*card), "Edit Label",
                                   "Edit Audio URL", "Edit Question"};
    texts.insert(texts.end(), answers.begin(), answers.end());
    texts.push_back("Set As Correct Answer");
    texts.insert(texts.end(), addOns.begin(), addOns.end());
    texts.insert(texts.end(), tail.begin(), tail.end());
    return texts;
  };
  // A top-level card: no "Edit Answer", no "Duplicate"; a leaf: no "Edit Answers (Children)".
  EXPECT_EQ(Texts(ConversationCardEditing::EditorOptions(*ItemOf(greeting))),
            expected(greeting, {"Edit Answers (Children)"}, {"Delete"}));
  EXPECT_EQ(Texts(ConversationCardEditing::EditorOptions(*ItemOf(rude))),
            expected(rude, {"Edit Answer"}, {"Duplicate", "Delete"}));
  // The header is the card's label with the element's type name in smaller letters on a second
  // line.
  EXPECT_EQ(ConversationCardEditing::HeaderText(*rude),
            "Fine.\n<size=11>Conversation Card Element</size>");

  // With a conversation card in the clipboard "Paste" joins before "Duplicate".
  UIDataCopier::CopyToClipboard(later);
  EXPECT_EQ(Texts(ConversationCardEditing::EditorOptions(*ItemOf(rude))),
            expected(rude, {"Edit Answer"}, {"Paste", "Duplicate", "Delete"}));

  // The flag entry switches the stored flag and shows it the next time.
  Choose(ConversationCardEditing::EditorOptions(*ItemOf(rude)), "Wait For Audio To Complete Off");
  const auto again = ConversationCardEditing::EditorOptions(*ItemOf(rude));
  EXPECT_NE(std::find(Texts(again).begin(), Texts(again).end(), "Wait For Audio To Complete On"),
            Texts(again).end());
}

TEST_F(ConversationEditorTest, TheCommandsChangeTheRecordTree) {
  ConversationWindowView* chat = Edit();
  ASSERT_NE(chat, nullptr);
  Unfold(greeting);
  Unfold(look);
  // Builds the menu anew from the card's current item, so each command works on the state the one
  // before it left.
  auto entries = [this](const Card& card) {
    return ConversationCardEditing::EditorOptions(*ItemOf(card));
  };
  // One menu command: the card it is chosen on, the texts typed into its prompt, and the card
  // whose replies are then compared. The last is the parent, because a card's own answer shows up
  // among its parent's replies.
  struct Case {
    Card card;
    std::string entry;
    std::vector<std::string> typed;
    Card checked;
    std::vector<std::string> answers;
  };
  // Each prompt's text lands in the records; replies are the children's answers in order.
  const std::vector<Case> cases = {
      {rude, "Edit Answer", {"No way."}, greeting, {"No way.", "I'll take a look.", "Later."}},
      {greeting, "Edit Answers (Children)", {"A", "B", "C"}, greeting, {"A", "B", "C"}},
      {look, "Duplicate", {"D"}, greeting, {"A", "B", "C", "D"}},
  };
  // The cases build on one another and must stay in this order. The second turns the replies into
  // A, B, C, and the third expects exactly those with D added at the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Choose(entries(c.card), c.entry);
    Confirm(c.typed);
    EXPECT_EQ(c.checked->childAnswers(), c.answers);
  }
  // The duplicate: the card's entries, not its children, and the original in the clipboard.
  auto copy = std::dynamic_pointer_cast<GuideCardElementData>(greeting->children().back());
  // The copy takes label and question from "look", while its answer is the D typed into the
  // prompt. It comes last among the greeting's replies, not beside the original.
  EXPECT_EQ(copy->label(), "Thanks!");
  EXPECT_EQ(copy->question()->data.value_or(""), "Thanks!");
  EXPECT_TRUE(copy->childrenIDs.empty());
  EXPECT_NE(ItemOf(std::static_pointer_cast<ConversationCardElementData>(copy)), nullptr);
  // Duplicating goes through the clipboard, so it replaces whatever an author had copied before.
  ASSERT_NE(UIDataCopier::primaryCopied(), nullptr);
  EXPECT_EQ(UIDataCopier::primaryCopied()->id, look->id);

  // The elements' label prompt edits the card, and the chat shows the new label.
  Choose(entries(look), "Edit Label");
  EXPECT_EQ(LastPrompt()->titleText, "Edit Label");
  Confirm({"Thanked"});
  EXPECT_EQ(look->label(), "Thanked");
  // The authoring label wraps each editable part in a link tag, and the link id decides which
  // prompt a click opens. Only the fragment is searched for, so the text around it may change
  // freely.
  EXPECT_NE(ItemOf(look)->label()->labelText.find("<link=\"Link-L\">Thanked</link>"),
            std::string::npos);

  // The question link of the edit-mode label opens the same prompt.
  EXPECT_TRUE(ConversationCardEditing::OpenLink(*ItemOf(look), "Link-Q"));
  EXPECT_EQ(LastPrompt()->titleText, "Edit Question");
  LastPrompt()->DismissiveButtonClicked();
  // An unknown link id is answered with false, which tells the caller that nothing was opened.
  EXPECT_FALSE(ConversationCardEditing::OpenLink(*ItemOf(look), "Link-X"));
  Choose(entries(look), "Edit Question");
  Confirm({"Great, thanks!"});
  EXPECT_EQ(look->question()->data.value_or(""), "Great, thanks!");
  EXPECT_NE(ItemOf(look)->label()->labelText.find("<link=\"Link-Q\">Great, thanks!</link>"),
            std::string::npos);

  Choose(entries(rude), "Set As Correct Answer");
  // The path lists the ids from the top card down to the chosen one. It replaces the earlier path
  // through "look" instead of adding to it.
  EXPECT_EQ(ConversationModel::Get().state().correctAnswerPath,
            (std::vector<std::string>{greeting->id, rude->id}));

  // The unit test is kept on the conversation card; a text that does not read leaves it.
  Choose(entries(rude), "Set EMS Unit Test");
  EXPECT_EQ(LastPrompt()->titleText, "EMS Unit Test");
  Confirm({R"({"actions":[],"assertions":[]})"});
  const auto test = UI::ResourceUI::EMSUnitTestEditor::CardTest(*rude);
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->key, "EMSUnitTest");
  Choose(entries(rude), "Set EMS Unit Test");
  Confirm({"{"});
  // A lone brace is not complete JSON. Comparing the pointers shows that the stored test is still
  // the same object, not an equal one built again.
  EXPECT_EQ(UI::ResourceUI::EMSUnitTestEditor::CardTest(*rude), test);

  // Pasting fills the card with the clipboard card's entries; moving reorders the replies.
  UIDataCopier::CopyToClipboard(later);
  Choose(entries(rude), "Paste");
  // Pasting overwrites the answer as well: this card's reply was A and becomes C, the reply of the
  // copied card. Its place among the siblings does not change.
  EXPECT_EQ(rude->label(), "Tomorrow then.");
  EXPECT_EQ(rude->answer(), "C");
  // After the paste the replies read C, B, C, D. The copied card stands at index 2, and moving it
  // to index 0 gives C, C, B, D.
  ConversationCardEditing::MoveChild(*ItemOf(greeting), *ItemOf(later), 0);
  EXPECT_EQ(greeting->childAnswers(), (std::vector<std::string>{"C", "C", "B", "D"}));

  // Empty prompts change nothing.
  Choose(entries(rude), "Edit Answer");
  Confirm({""});
  EXPECT_EQ(rude->answer(), "C");
}

TEST_F(ConversationEditorTest, EachLinkOfTheCardLabelOpensTheEditorItShows) {
  ASSERT_NE(Edit(), nullptr);
  Unfold(greeting);
  ConversationCardItem* item = ItemOf(look);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->label(), nullptr);
  EXPECT_TRUE(item->label()->sceneObject()->activeSelf()) << "shown while authoring";
  // The callback holds the item as a plain pointer, so none of the rows may delete this card.
  ExpectLinksOpen(CardLinkRows("Link-X"), [item](const std::string& id) {
    return ConversationCardEditing::OpenLink(*item, id);
  });
  // The add-on editors write the card: its label lists the new add-on at once.
  look->moreInfo("Check the filter");
  item->SetLabel(true);
  EXPECT_NE(item->label()->labelText.find("<link=\"Link-MI\">"), std::string::npos);
  // The learner's chat draws its cards itself.
  item->SetLabel(false);
  EXPECT_FALSE(item->label()->sceneObject()->activeSelf());
  // The learner's text is the bare line without link tags, so no editing link is left in it.
  EXPECT_EQ(item->label()->labelText, "Thanks!");
}

TEST_F(ConversationEditorTest, ALinkOfADeletedCardOpensNothing) {
  ASSERT_NE(Edit(), nullptr);
  Unfold(greeting);
  ASSERT_NE(ItemOf(later), nullptr);
  // The actions outlive the item in a copy of the map.
  const auto actions = ItemOf(later)->label()->linkActions;
  // With an empty map the last check would pass without having tried a single action.
  ASSERT_FALSE(actions.empty());
  // Deleting removes the item and takes the record out of the scene, but the fixture's own pointer
  // still holds the record. That is why the lookup below can still ask for it and get null.
  ConversationCardEditing::Delete(*ItemOf(later));
  ASSERT_EQ(ItemOf(later), nullptr);
  ExpectActionsOpenNothing(actions);
}

TEST_F(ConversationEditorTest, DeletingACardWithChildrenKeepsThemOrTakesTheSubtree) {
  ConversationWindowView* chat = Edit();
  ASSERT_NE(chat, nullptr);
  Unfold(greeting);
  // A second child lets the test see that the children keep their order when they move up.
  Card more = Add(look, "Anything else?", "The filter.");
  // Answer keys are stored under the card's id and also under that id with a suffix such as "_0".
  // Deleting has to clear both forms.
  loader->answers.push_back(AnswerKey{look->id, "x"});
  loader->answers.push_back(AnswerKey{look->id + "_0", "y"});

  // Under a card a card with children offers keeping them.
  UI::DialogAlert* alert = ConversationCardEditing::ConfirmDelete(*ItemOf(look));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->bodyText, "Are you sure you want to delete Thanks!?");
  EXPECT_EQ(alert->affirmativeButtonText, "Delete (keep children)");
  alert->AffirmativeButtonClicked();
  // The children move up to the greeting and go to the end of its replies, after "Tomorrow then.",
  // not into the slot the deleted card had.
  EXPECT_EQ(Labels(greeting),
            (std::vector<std::string>{"Fine.", "Tomorrow then.", "It works!", "Anything else?"}));
  EXPECT_EQ(loader->GetSceneData(look->id), nullptr);
  EXPECT_EQ(ItemOf(look), nullptr);
  EXPECT_EQ(loader->GetCorrectAnswer(look->id), "");
  EXPECT_EQ(loader->GetCorrectAnswer(look->id + "_0"), "") << "its key entries go too";
  EXPECT_EQ(loader->GetSceneData(thanks->id), thanks) << "the children stay";

  // A top-level card goes with its whole subtree.
  alert = ConversationCardEditing::ConfirmDelete(*ItemOf(greeting));
  // The greeting has children too, but no card above it could take them in, so the dialog offers
  // only the plain delete.
  EXPECT_EQ(alert->affirmativeButtonText, "Delete");
  alert->AffirmativeButtonClicked();
  EXPECT_TRUE(window->childrenIDs.empty());
  // By now the two children of the deleted card hang under the greeting, so they go with it. The
  // shared pointers keep the records readable for the failure message.
  for (const Card& gone : {greeting, rude, later, thanks, more})
    EXPECT_EQ(loader->GetSceneData(gone->id), nullptr) << gone->label();
  EXPECT_TRUE(chat->editor().views().empty());
  EXPECT_TRUE(chat->addChildElementButton->sceneObject()->activeSelf());
}

TEST_F(ConversationEditorTest, DeletingTheTargetAlsoDropsTheTargetEntry) {
  BuildTree();
  ConversationWindowView* chat = Open("");
  ASSERT_NE(chat, nullptr);
  AdminController::Instance()->SetAdminMode(true);
  // The target is stored as an answer entry under the window's id, with the target card's id as
  // its value.
  ConversationModel::Get().SetCorrectAnswer(thanks->id);
  ASSERT_EQ(loader->GetCorrectAnswer(window->id), thanks->id);
  Unfold(greeting);
  // The card deleted here is the target's parent. The plain delete takes its subtree along, so the
  // target goes as well, and both the entry and the path that led to it must be emptied.
  ConversationCardEditing::Delete(*ItemOf(look));
  EXPECT_EQ(loader->GetCorrectAnswer(window->id), "") << "no entry naming a card that is gone";
  EXPECT_TRUE(ConversationModel::Get().state().correctAnswerPath.empty());
}

TEST_F(ConversationEditorTest, TheZoomMinimumFitsTheChatAndNeedsSizes) {
  ConversationWindowView* chat = Edit();
  ASSERT_NE(chat, nullptr);
  ConversationEditor& editor = chat->editor();
  // Without a viewport size there is no fitting scale: the minimum stays as it was.
  editor.zoomMinimum = 0.1f;
  editor.viewportWidth = 0;
  editor.viewportHeight = 0;
  // The request of 0.05 lies under the minimum and is raised to 0.1, so a missing size stops only
  // the new fit, not the limit.
  editor.Zoom(0.05f);
  EXPECT_FLOAT_EQ(editor.zoomMinimum, 0.1f);
  EXPECT_FLOAT_EQ(editor.zoom, 0.1f);
  // A tree twice as wide as the viewport fits at one half.
  editor.Layout();
  const auto& content = editor.formatter().content();
  // The viewport sizes below are worked out from the content width, which serves for that only if
  // the tree has a width of its own.
  ASSERT_FALSE(content.stretch) << "the editor's tree has its own width";
  editor.viewportWidth = content.width / 2.0f;
  // The width would fit at 0.5 and the height at 4, and the smaller scale has to win. The height
  // is made generous so that the width alone decides.
  editor.viewportHeight = content.height * 4.0f;
  // The request of 0.2 is raised to the fitted minimum of 0.5.
  editor.Zoom(0.2f);
  EXPECT_FLOAT_EQ(editor.zoomMinimum, 0.5f);
  EXPECT_FLOAT_EQ(editor.zoom, 0.5f);
  EXPECT_FLOAT_EQ(chat->contentParent->localScale().x, 0.5f) << "the content scales";
  // A chat that has grown past its viewport since the last fit (minimum still 1) takes
  // the value the new minimum allows, not the old minimum.
  editor.zoomMinimum = 1.0f;
  // The minimum is worked out again before the request is limited. In the other order 0.2 would
  // first be raised to the old minimum and end at 1 instead of 0.5.
  editor.Zoom(0.2f);
  EXPECT_FLOAT_EQ(editor.zoom, 0.5f);
}

// While authoring a card's label holds its summary, question and add-on lines, one below
// the other; the card grows to hold them all, so every link still shows and takes a click.
// (Long lines are cut at the right edge while authoring: the label does not wrap then.)
TEST_F(ConversationEditorTest, EveryLinkOfAnAuthoredCardShowsInsideItsBox) {
  ASSERT_NE(Edit(), nullptr);
  look->moreInfo("Check the filter.");
  Unfold(greeting);
  ItemOf(look)->SetLabel(true);
  // The authoring label adds lines to the card, so the layout has to run after the label is set;
  // the frames that follow let the text update before it is measured.
  ItemOf(look)->editor->Layout();
  engine::Player::Run(2);
  for (const Card& card : {greeting, look}) {
    ConversationCardItem* item = ItemOf(card);
    ASSERT_NE(item, nullptr);
    const engine::TextInfo info = item->label()->label()->textInfo();
    // At least two links must be there, or the loop below could pass without checking anything.
    ASSERT_GE(info.linkInfo.size(), 2u) << card->label();
    for (const engine::TextLinkInfo& link : info.linkInfo) {
      bool shown = false;
      // The range starts at the link's first character and stops before first plus length. One
      // visible character is enough, since a long line may be cut at the right edge.
      for (int32_t at = link.linkTextfirstCharacterIndex;
           at < link.linkTextfirstCharacterIndex + link.linkTextLength; ++at) {
        shown = shown || info.characterInfo.at(static_cast<size_t>(at)).isVisible;
      }
      EXPECT_TRUE(shown) << card->label() << " " << link.linkId << " in a card " << item->height
                         << " high";
    }
  }
}

TEST_F(ConversationEditorTest, TheLayoutPassKeepsTheChatAtLeast300Wide) {
  BuildTree();
  ConversationWindowView* chat = Open(thanks->id);
  ASSERT_NE(chat, nullptr);
  // The width is forced to 0 and the chat marked for layout, so the 300 seen one frame later can
  // only come from the layout pass. Admin mode stays off, so the rule holds for the learner's view
  // too.
  chat->minWidth(0.0f);
  chat->SetDirty();
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(chat->minWidth(), 300.0f);
}

TEST_F(ConversationEditorTest, ArrowKeysWalkUpDownAndBetweenSiblings) {
  ConversationWindowView* chat = Edit();
  ASSERT_NE(chat, nullptr);
  Unfold(greeting);
  // Returns a copy of the navigation links, good for reading only; changing it would not change
  // the card.
  auto nav = [this](const Card& card) {
    return ItemOf(card)->editorSelectable()->CloneNavigation();
  };
  // The return type is spelled out so that the frame comes back as the base type and compares
  // directly with the navigation links.
  auto frame = [this](const Card& card) -> engine::Selectable* {
    return ItemOf(card)->editorSelectable();
  };
  EXPECT_EQ(nav(look).selectOnUp, frame(greeting));
  EXPECT_EQ(nav(look).selectOnLeft, frame(rude));
  EXPECT_EQ(nav(look).selectOnRight, frame(later));
  // Down leads to the first reply, not to the one on the correct path.
  EXPECT_EQ(nav(greeting).selectOnDown, frame(rude));
  EXPECT_EQ(nav(rude).selectOnLeft, frame(rude)) << "clamped at the first";
  EXPECT_EQ(nav(later).selectOnRight, frame(later)) << "clamped at the last";
}

TEST_F(ConversationEditorTest, TheChatScrollsToTheCurrentCard) {
  // A long chain of long lines: the current card ends up below the viewport.
  const std::string line(160, 'x');
  Card last = Add(window, line + " 0", "");
  std::vector<Card> chain{last};
  // Gives a chain of eight cards, each the only reply to the one before. The number at the end
  // makes every reply text unique, so each can be chosen by its text.
  for (int i = 1; i < 8; ++i) {
    last = Add(last, line + " " + std::to_string(i), "Go on " + std::to_string(i));
    chain.push_back(last);
  }
  ConversationWindowView* chat = Open(last->id);
  ASSERT_NE(chat, nullptr);
  ASSERT_NE(chat->scrollToTarget, nullptr);
  // A chat area of 600 by 740: the window 1000 by 800, the chat inset 400 and 60.
  static_cast<engine::RectTransform*>(chat->transform())->sizeDelta({1000, 800});
  auto* area = static_cast<engine::RectTransform*>(chat->transform()->Find("ScrollView"));
  area->anchorMin({0, 0});
  area->anchorMax({1, 1});
  area->offsetMin({400, 60});
  area->offsetMax({0, 0});
  // Starts at 1 because the first card is shown on opening and has no reply to choose. The frames
  // after each choice let the next card appear before its own reply is looked for.
  for (size_t i = 1; i < chain.size(); ++i) {
    ASSERT_TRUE(chat->Choose("Go on " + std::to_string(i)));
    engine::Player::Run(3);
  }
  ASSERT_EQ(ConversationModel::Get().currentCard(), chain.back());
  // Scrolling takes time, so the extra frames let it come to rest before positions are compared.
  engine::Player::Run(40);
  ConversationCardItem* item = chat->editor().ViewOf(chain.back().get());
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->rect(), nullptr);
  EXPECT_EQ(chat->editor().scrolledTo, item);
  engine::RectTransform* port = chat->scrollToTarget->scrollRect->viewport();
  ASSERT_NE(port, nullptr);
  // Both rectangles are read in world space, since the card moves with the content while the
  // viewport stays. Corner 0 gives the bottom edge and corner 2 the top edge.
  const auto view = port->GetWorldCorners();
  const auto card = item->rect()->GetWorldCorners();
  // Positions in the chat run downwards as negative numbers. With eight cards the last must start
  // more than 320 units below the top, or being in sight would prove little about scrolling.
  EXPECT_LT(chain.size() * 40.0f, -item->y) << "the card starts far below the top";
  EXPECT_GE(card[0].y, view[0].y - 0.5f) << "its bottom edge is in sight";
  EXPECT_LE(card[2].y, view[2].y + 0.5f) << "its top edge is in sight";
}

}  // namespace
}  // namespace Quorvanta::Tests
