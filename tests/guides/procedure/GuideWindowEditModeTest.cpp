// The guide window's authoring side and its collected layout requests: edit mode, zoom,
// the edit menu's guide entries, "View All Cards", the current-scenario filter, the
// rewind switch and the rewind itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/guides/procedure/GuideViewFixture.h"
#include "ui/dialogs/DialogProgress.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::GuideEditorEntry;
using UI::ResourceUI::ProcedureGuideTreeFormatter;
using UI::ResourceUI::ProcedureGuideWindowView;

class GuideWindowViewEditTest : public GuideViewFixture {
 protected:
  // A top card with two children; the right one leads on to a leaf, the target.
  void BuildTree() {
    // The correct path is top, right, leaf. Start draws those three, so left has no view until
    // something unfolds the top card. Under the top, "Off" is answer 0 and "On" is answer 1.
    top = Add(window, "Power", "");
    left = Add(top, "Breaker", "Off");
    right = Add(top, "Thermostat", "On");
    leaf = Add(right, "Done", "Calls");
    Start(leaf);
  }
  // The entries are asked for again on each call, because their texts and number change with the
  // state of the window.
  std::vector<std::string> Entries() {
    std::vector<std::string> texts;
    for (const GuideEditorEntry& entry : view().EditorOptions())
      texts.push_back(entry.text);
    return texts;
  }
  // Returns as soon as the action has run, so the loop does not go on over entries that the action
  // may have made out of date. An entry without an action counts as missing and fails the test.
  void Run(const std::string& text) {
    for (const GuideEditorEntry& entry : view().EditorOptions()) {
      if (entry.text == text && entry.action) return entry.action();
    }
    ADD_FAILURE() << "no entry " << text;
  }
  Card top, left, right, leaf;
};

TEST_F(GuideWindowViewEditTest, EditModeTurnsTheWindowIntoTheTreeEditorAndBack) {
  BuildTree();
  view().Open();
  view().OnAdminEditMode(true);
  EXPECT_TRUE(view().horizontalScroll);
  EXPECT_EQ(view().formatter().treeViewMode(),
            ProcedureGuideTreeFormatter::TreeViewMode::editorView);
  EXPECT_EQ(view().formatter().lineContainerAlpha(), 1.0f);
  EXPECT_TRUE(view().zoomSliderShown);
  EXPECT_EQ(view().leftMargin, 45);
  EXPECT_STREQ(view().windowAlignment(), "MiddleCenter");
  // In edit mode a click on a card unfolds its children, while in the learner's window it asks for
  // a rewind.
  ViewOf(top)->OnPointerClick();
  ASSERT_NE(ViewOf(left), nullptr) << "the author unfolds the top card";
  EXPECT_EQ(ViewOf(top)->minWidth, 280) << "sizes change at the next layout";
  view().LayoutPass();
  EXPECT_EQ(ViewOf(top)->minWidth, 350);

  view().OnAdminEditMode(false);
  EXPECT_FALSE(view().horizontalScroll);
  EXPECT_EQ(view().formatter().lineContainerAlpha(), 0.0f);
  EXPECT_FALSE(view().zoomSliderShown);
  EXPECT_EQ(view().leftMargin, 5);
  EXPECT_STREQ(view().windowAlignment(), "MiddleLeft");
  // Leaving edit mode keeps the view of the card and only hides it.
  EXPECT_FALSE(ViewOf(left)->shown) << "off the walk: hidden again";
}

TEST_F(GuideWindowViewEditTest, AddFirstCardNumbersTheNewCardOne) {
  // The window goes straight into the model's state without Start, which gives a guide that has a
  // window but no card. That is the state in which the add button is offered.
  model().state().window = window;
  view().DrawGuide(model());
  view().OnAdminEditMode(true);
  EXPECT_TRUE(view().addButtonShown);
  view().LayoutPass();
  EXPECT_FLOAT_EQ(view().minWidth, 300.0f);
  EXPECT_FLOAT_EQ(view().addButtonRect.x, 0.0f) << "centred";
  EXPECT_FLOAT_EQ(view().addButtonRect.y, -10.0f);
  EXPECT_FLOAT_EQ(view().addButtonRect.width, 300.0f);
  EXPECT_FLOAT_EQ(view().addButtonRect.height, 60.0f);
  EXPECT_EQ(view().AddFirstCard("", "Q"), nullptr) << "empty texts are refused";
  auto card = view().AddFirstCard("S", "Q");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->label(), "S");
  EXPECT_EQ(card->question()->data.value_or(""), "Q");
  EXPECT_EQ(card->stepNumber, 1);
  // The refused call left nothing behind: the new card's id is the only child of the window.
  EXPECT_EQ(window->childrenIDs, std::vector<std::string>{card->id});
  EXPECT_NE(view().ViewOf(card.get()), nullptr) << "drawn at once";
  EXPECT_FALSE(view().addButtonShown);
}

TEST_F(GuideWindowViewEditTest, RequestsWithinTheDelayMakeOneMarking) {
  BuildTree();
  // Building the tree has already asked for layouts. These updates, half a second apart, let those
  // requests run out so that the count starts from rest.
  view().Update();
  engine::Player::Run(30);
  view().Update();
  const int before = view().dirtyMarkings;
  // Ten requests come one frame apart, with an update after each that could already mark. The 12
  // frames that follow, a fifth of a second, let the delay run out, and the count may rise only
  // once.
  for (int i = 0; i < 10; ++i) {
    view().SetDirty();
    engine::Player::Run(1);
    view().Update();
  }
  engine::Player::Run(12);
  view().Update();
  EXPECT_EQ(view().dirtyMarkings, before + 1);

  // While all cards load, requests are dropped; the load asks once at its end.
  view().OnAdminEditMode(true);
  // Entering edit mode also changes the layout, so its request is settled before the second count
  // is taken.
  engine::Player::Run(30);
  view().Update();
  const int loaded = view().dirtyMarkings;
  view().ViewAllCards();
  // A full second covers both the half-second wait before the load and the load itself.
  for (int frame = 0; frame < 60; ++frame) {
    engine::Player::Run(1);
    view().Update();
  }
  EXPECT_EQ(view().dirtyMarkings, loaded + 1);
}

TEST_F(GuideWindowViewEditTest, ViewAllCardsLoadsBehindAProgressDialogAfterHalfASecond) {
  BuildTree();
  view().OnAdminEditMode(true);
  view().Open();
  view().ViewAllCards();
  UI::DialogProgress* dialog = view().progress.get();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleText, "Loading Procedure Guide...");
  EXPECT_TRUE(view().isLoadingAllCards);
  view().ViewAllCards();
  EXPECT_EQ(view().progress.get(), dialog) << "a second call makes no second dialog";

  // 15 frames are a quarter of a second, so the load has not begun. The text counts the three
  // cards of the correct path as loaded; left is the fourth.
  engine::Player::Run(15);
  EXPECT_EQ(ViewOf(left), nullptr) << "not before half a second";
  EXPECT_FLOAT_EQ(view().treeAlpha(), 0.0f) << "the tree is hidden while it grows";
  EXPECT_FALSE(view().treeInteractable());
  EXPECT_EQ(dialog->body(),
            "Loaded 3 out of 4 cards ...\nThis may take a while ... please be "
            "patient!\n");
  // This makes 45 frames, or three quarters of a second, which is past the wait. The tree takes
  // clicks again as soon as the load ends, though its fade back in still needs the frames below.
  engine::Player::Run(30);
  EXPECT_NE(ViewOf(left), nullptr);
  EXPECT_EQ(view().loadedCards, 4);
  EXPECT_EQ(view().progress.get(), nullptr) << "the dialog goes at the end";
  EXPECT_FALSE(view().isLoadingAllCards);
  EXPECT_TRUE(view().treeInteractable());
  engine::Player::Run(70);
  EXPECT_FLOAT_EQ(view().treeAlpha(), 1.0f) << "faded back in";
}

TEST_F(GuideWindowViewEditTest, TheRewindParameterReadsOnlyTrueOrFalse) {
  BuildTree();
  std::function<void(std::string)> reply;
  model().requestParameter = [&reply](const std::string& key, std::function<void(std::string)> r) {
    EXPECT_EQ(key, "Allow_PG_Rewind");
    reply = std::move(r);
  };
  struct Case {
    std::string value;
    bool before, after;
  };
  // Spaces and letter case do not matter, so " TRUE " turns rewinding on. An empty reply keeps the
  // value that was there, and a word that is neither true nor false, such as "yes", turns it off.
  for (const Case& c : std::vector<Case>{{" TRUE ", false, true},
                                         {"", true, true},
                                         {"yes", true, false},
                                         {"False", true, false}}) {
    view().allowRewind = c.before;
    view().AllowRewind(model());
    ASSERT_TRUE(reply);
    reply(c.value);
    EXPECT_EQ(view().allowRewind, c.after) << '"' << c.value << '"';
  }
  // A reply that arrives after the view forgot its guide changes nothing.
  view().AllowRewind(model());
  // The last case left rewinding off, so the late "true" would show if it were still applied.
  view().Reset();
  reply("true");
  EXPECT_FALSE(view().allowRewind);
}

TEST_F(GuideWindowViewEditTest, TheZoomMinimumFitsTheTreeAndNeedsSizes) {
  BuildTree();
  view().OnAdminEditMode(true);
  view().SetUpWindowDefaultsForTreeView(true);
  view().LayoutPass();
  EXPECT_EQ(view().zoomMinimum, 0.1f) << "no viewport yet: the slider keeps its range";
  view().viewportWidth = 400;
  view().viewportHeight = 300;
  view().LayoutPass();
  const auto& content = view().formatter().content();
  // The smaller of the two ratios is the zoom at which the whole tree fits both ways; the larger
  // one would cut off the other side.
  const float fit = std::min(400 / content.width, 300 / content.height);
  EXPECT_FLOAT_EQ(view().zoomMinimum, fit);
  // A zoom below the minimum is raised to it.
  view().Zoom(0.01f);
  EXPECT_FLOAT_EQ(view().zoom, fit);
  // Dividing a width of 0 by the content would give a minimum of 0 and let the tree shrink to
  // nothing, so the earlier minimum is kept.
  view().viewportWidth = 0;
  view().Zoom(1.0f);
  EXPECT_FLOAT_EQ(view().zoomMinimum, fit) << "a zero-sized viewport leaves the minimum";
  // Here both ratios are far above 1, and the minimum is capped at 1.
  view().viewportWidth = 100000;
  view().viewportHeight = 100000;
  view().Zoom(1.0f);
  EXPECT_EQ(view().zoomMinimum, 1.0f) << "a small tree cannot be zoomed out";
}

TEST_F(GuideWindowViewEditTest, TheGuideEntriesOfTheEditMenu) {
  BuildTree();
  view().OnAdminEditMode(true);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Automatic TTS On", "View All Cards",
                                                 "View Current Scenario"}));
  // The text names the present state, not what a click will do: choosing "Automatic TTS On" stores
  // false and the entry then reads "Automatic TTS Off".
  Run("Automatic TTS On");
  EXPECT_FALSE(window->GetPropertyData<UI::ResourceUI::BoolPropertyData>("allowTTS")->data);
  EXPECT_EQ(Entries().front(), "Automatic TTS Off");

  // "View All Cards" unfolds one level below every drawn card; once all are drawn it goes.
  ASSERT_EQ(ViewOf(left), nullptr);
  Run("View All Cards");
  // 40 frames are two thirds of a second, enough for the half-second wait and the load.
  engine::Player::Run(40);
  EXPECT_NE(ViewOf(left), nullptr);
  EXPECT_EQ(view().loadedCards, 4);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Automatic TTS Off", "View Current Scenario"}));

  Run("View Current Scenario");
  EXPECT_FALSE(ViewOf(left)->shown) << "off the correct path";
  // The line to a filtered card has to go with it, or it would lead to an empty place.
  EXPECT_FALSE(ViewOf(left)->parentChildBranch->shown);
  EXPECT_TRUE(ViewOf(leaf)->shown);
  EXPECT_EQ(Entries().back(), "View Full Tree");
  Run("View Full Tree");
  EXPECT_TRUE(ViewOf(left)->shown);
}

TEST_F(GuideWindowViewEditTest, AClickOnAnAnsweredCardRewindsOnlyWhenAllowed) {
  BuildTree();
  view().Open();
  ASSERT_TRUE(ViewOf(top)->ClickAnswer(1)) << "On";
  engine::Player::Run(1);
  ASSERT_EQ(model().currentCard(), right);
  // Three clicks take the three cases in turn: an answered card with rewinding off, the current
  // card with it on, and an answered card with it on. Only the last one moves the guide.
  ViewOf(top)->OnPointerClick();
  EXPECT_EQ(model().currentCard(), right) << "rewinding is off";
  view().allowRewind = true;
  ViewOf(right)->OnPointerClick();
  EXPECT_EQ(model().currentCard(), right) << "the current card is not rewound to";
  ViewOf(top)->OnPointerClick();
  EXPECT_EQ(model().currentCard(), top);
  // Going back changes which card is current but does not clear the answer given before.
  EXPECT_EQ(top->GetCurrentAnswerAttempt().answerStatus, std::optional<bool>(true))
      << "recorded results stay";
  EXPECT_FALSE(ViewOf(right)->shown) << "the card below steps back";
  EXPECT_EQ(view().scrolledTo, ViewOf(top));
}

}  // namespace
}  // namespace Quorvanta::Tests
