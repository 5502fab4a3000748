// A conversation card with three replies: they are offered in the reply area's dropdown,
// whose list opens over the window's blocker, and the learner's reply step picks from it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LearnerSteps.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/conversation/ConversationWindowViewCreator.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/guides/conversation/ConversationSceneFixture.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/WindowBlocker.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationCardElementData;
using UI::ResourceUI::ConversationDefinition;
using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowData;
using UI::ResourceUI::ConversationWindowView;
using UI::ResourceUI::ConversationWindowViewCreator;
using UI::ResourceUI::QuorvantaDropdown;
using UI::ResourceUI::UIData;

// Tests the chat window when a card has three replies, which moves them from the two buttons into
// a dropdown. Press sends a pointer click through the event system, so a test takes the same route
// as a learner's click. The fixture builds the Homeowner tree, Open shows it and runs the frames
// the window needs, and the tests then look at the dropdown rows, the window's blocker and the
// model's current card. The last test drives the same dropdown through the learner's "reply" step.
void Press(engine::SceneObject* object) {
  engine::PointerEventData click;
  engine::ExecuteEvents::Execute(object, click, engine::ExecuteEvents::pointerClickHandler);
}

// "Homeowner": the greeting offers three replies; only "I'll take a look." goes on, to
// the thanks that ends the chat.
class ConversationReplyDropdownTest : public ConversationSceneFixture<engine::testing::EngineTest> {
 protected:
  // The flag has to be cleared in the constructor because the base SetUp reads it when it adds the
  // canvas group. Left true, the canvas would start with alpha 0.
  ConversationReplyDropdownTest() { startTransparent = false; }
  void SetUp() override {
    ConversationSceneFixture::SetUp();
    // Replies at once with an empty value, so no test waits for a scenario parameter. It is set
    // after the base SetUp, which has by then saved the original function for TearDown to put
    // back.
    ConversationModel::Get().requestParameter =
        [](const std::string&, std::function<void(std::string)> reply) { reply(""); };
    greeting = Add(window, "Hi, the furnace won't heat. Can you look at it?", "");
    Add(greeting, "Fine, I'll call someone else.", "Not today.");
    polite = Add(greeting, "Thanks! It has been cold all morning.", "I'll take a look.");
    Add(greeting, "They never answer.", "Call the office.");
    ConversationDefinition definition;
    definition.answerID = polite->id;
    creator->conversations.push_back(std::move(definition));
  }
  // Opens the first conversation and returns its view, or null when the record has no view after
  // two frames. The creator does not hand the view back, so it is read from the window record.
  ConversationWindowView* Open() {
    creator->CreateConverationWindow(0);
    engine::Player::Run(2);
    return dynamic_cast<ConversationWindowView*>(window->resourceElement.get());
  }
  UI::WindowBlocker* Blocker(ConversationWindowView* chat) const {
    return chat->GetComponentInChildren<UI::WindowBlocker>(true);
  }
  // A list counts as open when its popup exists, is active and takes input. A popup that is still
  // active but no longer interactable therefore counts as closed.
  static bool ListOpen(const QuorvantaDropdown& dropdown) {
    return dropdown.popupContent && dropdown.popupContent->sceneObject()->activeSelf() &&
           dropdown.popupContent->interactable();
  }
  // Finds a row by the exact reply text and returns the first match, or null when no row offers
  // it.
  static engine::SceneObject* Row(const QuorvantaDropdown& dropdown, const std::string& text) {
    for (const auto& row : dropdown.dropdownOptions) {
      if (row && row->option.answerText == text) return row->sceneObject();
    }
    return nullptr;
  }

  Card greeting, polite;
};

TEST_F(ConversationReplyDropdownTest, ThreeRepliesAreOfferedInTheDropdownOverTheWindowsBlocker) {
  ConversationWindowView* chat = Open();
  ASSERT_NE(chat, nullptr);
  ASSERT_NE(chat->answerDropdown, nullptr);
  QuorvantaDropdown& dropdown = *chat->answerDropdown;
  EXPECT_TRUE(dropdown.transform()->IsChildOf(chat->replyArea.get()));
  EXPECT_TRUE(dropdown.sceneObject()->activeSelf());
  EXPECT_FALSE(chat->answerButton1->sceneObject()->activeSelf()) << "no buttons beside it";
  EXPECT_FALSE(chat->answerButton2->sceneObject()->activeSelf());
  std::vector<std::string> offered;
  for (const auto& row : dropdown.dropdownOptions)
    offered.push_back(row->option.answerText);
  // The rows keep the order in which SetUp added the cards, which the colour test relies on when
  // it picks rows by index.
  EXPECT_EQ(offered,
            (std::vector<std::string>{"Not today.", "I'll take a look.", "Call the office."}));

  UI::WindowBlocker* blocker = Blocker(chat);
  ASSERT_NE(blocker, nullptr);
  EXPECT_FALSE(blocker->interactable());
  ASSERT_TRUE(dropdown.interactable());
  Press(dropdown.sceneObject());
  EXPECT_TRUE(ListOpen(dropdown));
  EXPECT_TRUE(blocker->interactable()) << "the list opens over the blocker";
  engine::PointerEventData beside;
  blocker->OnPointerClick(beside);
  // Closing is given 40 frames; at 1/60 s a frame on the virtual clock that is about 0.67 s.
  engine::Player::Run(40);
  EXPECT_FALSE(ListOpen(dropdown)) << "a click beside the list closes it";
  EXPECT_FALSE(blocker->interactable());
  // An empty status means that no answer was recorded, which differs from a recorded wrong answer,
  // where the status holds false.
  EXPECT_FALSE(greeting->GetCurrentAnswerAttempt().answerStatus.has_value()) << "nothing chosen";

  // Controls that are not usable keep the list shut.
  greeting->EnableButtons(false);
  EXPECT_FALSE(dropdown.interactable());
  // The same press that opened the list above is sent again, so the disabled state is the one
  // thing that can keep it shut.
  Press(dropdown.sceneObject());
  EXPECT_FALSE(ListOpen(dropdown));
  greeting->EnableButtons(true);
  EXPECT_TRUE(dropdown.interactable());
}

TEST_F(ConversationReplyDropdownTest, OnlyTrainingMarksTheRightReplysRow) {
  const engine::Color marked = UI::StyleManager::lightText().GetColor();
  for (const auto& [mode, marks] : {std::pair{"training", true}, std::pair{"challenge", false}}) {
    SCOPED_TRACE(mode);
    // Both modes reuse the same window record. The model is reset and the old view dropped, so
    // that Open cannot hand back the rows built for the previous mode.
    ConversationWindowData::Reset();
    window->resourceElement = nullptr;
    resource->level_mode = mode;
    ConversationWindowView* chat = Open();
    ASSERT_NE(chat, nullptr);
    const auto& rows = chat->answerDropdown->dropdownOptions;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->text->color() == marked, marks) << "the right reply";
    EXPECT_NE(rows[0]->text->color(), marked);
    EXPECT_NE(rows[2]->text->color(), marked);
  }
}

TEST_F(ConversationReplyDropdownTest, ARowAnswersTheCardAndTheEndCardTakesTheAreaBack) {
  ConversationWindowView* chat = Open();
  ASSERT_NE(chat, nullptr);
  QuorvantaDropdown& dropdown = *chat->answerDropdown;
  UI::WindowBlocker* blocker = Blocker(chat);

  Press(dropdown.sceneObject());
  ASSERT_NE(Row(dropdown, "Call the office."), nullptr);
  Press(Row(dropdown, "Call the office."));
  engine::Player::Run(2);
  EXPECT_EQ(ConversationModel::Get().currentCard(), greeting) << "a wrong reply stays";
  // The status is optional, and an empty optional does not equal false, so this also proves that
  // the wrong reply was recorded.
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, false);
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answer, "Call the office.");
  EXPECT_FALSE(blocker->interactable()) << "a pick closes the blocker with the list";

  Press(dropdown.sceneObject());
  // The card is still current after the wrong pick, so the same dropdown can be opened again for a
  // second try.
  Press(Row(dropdown, "I'll take a look."));
  engine::Player::Run(2);
  ASSERT_EQ(ConversationModel::Get().currentCard(), polite);
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, false) << "the first reply counts";
  const auto column = chat->Layout();
  // The column now holds the answered greeting and the polite card.
  ASSERT_EQ(column.size(), 2u);
  EXPECT_EQ(column[0].reply, "I'll take a look.") << "the bubble shows the reply that went on";

  EXPECT_FALSE(dropdown.sceneObject()->activeSelf()) << "the end card offers no list";
  // The rows are cleared as well as hidden, so no reply of the greeting is left behind on the end
  // card.
  EXPECT_TRUE(dropdown.dropdownOptions.empty());
  ASSERT_TRUE(chat->answerButton1->sceneObject()->activeSelf());
  EXPECT_EQ(chat->answerButton1->GetComponentInChildren<engine::Text>(true)->text(), "Finish");
}

TEST_F(ConversationReplyDropdownTest, TheLearnersReplyStepPicksFromTheDropdown) {
  ASSERT_NE(Open(), nullptr);
  const App::LearnerSteps::Kind* reply = App::LearnerSteps::Find("reply");
  ASSERT_NE(reply, nullptr);
  App::LearnerContext context;
  // The step gets its frames through this callback, so it can let the interface advance between
  // its own clicks.
  context.frame = [] { engine::Player::Run(1); };
  struct Case {
    const char* text;
    bool ok;
    const char* result;
  };
  // The cases run in this order on one open chat and build on each other. The unknown reply
  // changes nothing, the wrong one fixes the card's result, and the right one then moves on but is
  // still reported as wrong.
  for (const Case& c : {Case{"Maybe later.", false, "the reply dropdown offers no such reply"},
                        Case{"Call the office.", true, "wrong, stays"},
                        Case{"I'll take a look.", true, "wrong, moved on"}}) {
    SCOPED_TRACE(c.text);
    const App::LearnerOutcome outcome = reply->run(c.text, {}, context);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.result, c.result);
    auto* chat = dynamic_cast<ConversationWindowView*>(window->resourceElement.get());
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(ListOpen(*chat->answerDropdown)) << "the list is closed after the step";
  }
  // The attempt's text follows the latest pick, while its status keeps the first result.
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answer, "I'll take a look.")
      << "the step picked the row, the card counts its first reply";
  EXPECT_EQ(ConversationModel::Get().currentCard(), polite);
}

}  // namespace
}  // namespace Quorvanta::Tests
