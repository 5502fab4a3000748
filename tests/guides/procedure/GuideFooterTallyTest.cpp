// The footer a conversation keeps between replies agrees with a full count of its cards
// after every reply of a long chat: wrong replies, right ones and a rewind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/procedure/GuideCardElementData.h"
#include "tests/guides/conversation/ConversationSceneFixture.h"
#include "tests/platform/assets/AssetTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationDefinition;
using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowView;
using UI::ResourceUI::GuideCardElementData;
using UI::ResourceUI::GuideFooter;

constexpr int kSteps = 150;

class GuideFooterTallyTest : public ConversationSceneFixture<AssetTest> {
 protected:
  void SetUp() override {
    ConversationSceneFixture::SetUp();
    // A chain of lines, each with the reply that goes on and one wrong reply beside it.
    std::shared_ptr<UI::ResourceUI::UIData> parent = window;
    for (int i = 0; i < kSteps; ++i) {
      const std::string n = std::to_string(i);
      const Card step = Add(parent, "Line " + n, i == 0 ? "" : "Go on " + n);
      if (i > 0) Add(parent, "Goodbye " + n, "No " + n);
      steps.push_back(step);
      parent = step;
    }
    ConversationDefinition definition;
    definition.answerID = steps.back()->id;
    creator->conversations.push_back(std::move(definition));
    creator->CreateConverationWindow(0);
    engine::Player::Run(2);
    chat = dynamic_cast<ConversationWindowView*>(window->resourceElement.get());
  }

  // The footer counted afresh over every registered card's current attempt.
  static GuideFooter FullCount() {
    auto& s = ConversationModel::Get().state();
    GuideFooter footer;
    for (const auto& record : s.cards) {
      auto card = std::dynamic_pointer_cast<GuideCardElementData>(record);
      if (card == nullptr) continue;
      const auto status = card->GetCurrentAnswerAttempt().answerStatus;
      if (status) ++(*status ? footer.correct : footer.incorrect);
    }
    footer.unanswered =
        static_cast<int>(s.correctAnswerPath.size()) - footer.correct - footer.incorrect;
    return footer;
  }

  void ExpectFooterAgrees() {
    const GuideFooter full = FullCount();
    ASSERT_EQ(chat->footer.correct, full.correct);
    ASSERT_EQ(chat->footer.incorrect, full.incorrect);
    ASSERT_EQ(chat->footer.unanswered, full.unanswered);
  }

  void Reply(const std::string& text) {
    ASSERT_TRUE(chat->Choose(text)) << text;
    engine::Player::Run(2);
    ASSERT_NO_FATAL_FAILURE(ExpectFooterAgrees());
  }

  std::vector<Card> steps;
  ConversationWindowView* chat = nullptr;
};

TEST_F(GuideFooterTallyTest, FooterAgreesWithAFullCountAfterEveryReplyOfALongChat) {
  ASSERT_NE(chat, nullptr);
  auto& model = ConversationModel::Get();
  ASSERT_EQ(model.state().correctAnswerPath.size(), static_cast<size_t>(kSteps));
  int wrong = 0;
  for (int i = 0; i + 1 < kSteps; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(model.currentCard(), steps[static_cast<size_t>(i)]);
    const std::string next = std::to_string(i + 1);
    if (i % 3 == 1) {
      ASSERT_NO_FATAL_FAILURE(Reply("No " + next));  // wrong: the line stays current
      ++wrong;
      ASSERT_EQ(model.currentCard(), steps[static_cast<size_t>(i)]);
    }
    ASSERT_NO_FATAL_FAILURE(Reply("Go on " + next));
    if (i == kSteps / 2) {
      // Back to an earlier line and on again.
      model.TraverseToCard(steps[10]);
      engine::Player::Run(2);
      for (int k = 10; k <= i; ++k)
        ASSERT_NO_FATAL_FAILURE(Reply("Go on " + std::to_string(k + 1)));
    }
  }
  EXPECT_EQ(chat->footer.incorrect, wrong);
  EXPECT_EQ(chat->footer.unanswered, 1) << "the last line is the end";
}

}  // namespace
}  // namespace Quorvanta::Tests
