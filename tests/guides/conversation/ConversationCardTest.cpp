// Conversation cards: the guide card's judging on the conversation's own state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/guides/GuideTestFixture.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationCardElementData;
using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowData;
using UI::ResourceUI::UIData;

// Opens the "Customer" conversation for each test, after the base fixture is ready, so the tests
// only add cards to the window and start it.
class ConversationCardTest
    : public GuideTestFixture<ConversationWindowData, ConversationCardElementData> {
 protected:
  void SetUp() override {
    GuideTestFixture::SetUp();
    OpenWindow("challenge", "Customer");
  }
};

TEST_F(ConversationCardTest, RepliesMoveTheConversationOnAndTheLastOneFinishes) {
  // Still loading: a conversation card starts at once all the same.
  Json::JsonLoaderObject::finishedLoading() = false;
  // The arguments are the parent, the card's line and the reply that leads to it. The first card
  // hangs on the window and answers nothing, so its reply is empty.
  Card greeting = Add(window, "My furnace will not start.", "");
  Card rude = Add(greeting, "That is your problem.", "That is your problem.");
  Card polite = Add(greeting, "I will take a look.", "I will take a look.");
  // The second argument names the target card. With the polite card as target, the rude reply
  // under the same greeting is judged wrong.
  window->Initialize(nullptr, polite->id);
  ASSERT_EQ(ConversationModel::Get().currentCard(), greeting);
  EXPECT_TRUE(greeting->buttonsEnabled);
  EXPECT_TRUE(UI::ResourceUI::ProcedureGuideModel::Get().state().cards.empty())
      << "the guide's registry is untouched";

  // The wrong reply is recorded as an attempt with status false, and the greeting still accepts
  // the right reply afterwards.
  greeting->Answered(std::string("That is your problem."));
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, false);
  greeting->Answered(std::string("I will take a look."));
  // The move to the next card shows after one frame, so the current card is read only after that
  // frame has run.
  engine::Player::Run(1);
  ASSERT_EQ(ConversationModel::Get().currentCard(), polite);
  // The polite card has no replies to pick from, so -1 stands for the finishing answer, and the
  // attempt records the text "Finish" for it.
  polite->Answered(-1);
  EXPECT_EQ(polite->GetCurrentAnswerAttempt().answer, "Finish") << "translated, en_us";
  engine::Player::Run(1);
  EXPECT_EQ(ConversationModel::Get().state().window, nullptr) << "a caller's run ends idle";
  EXPECT_EQ(resource->attempt, nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
