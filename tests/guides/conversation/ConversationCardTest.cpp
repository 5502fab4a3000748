// Conversation cards: the guide card's judging on the conversation's own state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActivityController.h"
#include "core/JsonLoaderObject.h"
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
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationCardElementData;
using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowData;
using UI::ResourceUI::UIData;
using Card = std::shared_ptr<ConversationCardElementData>;

class ConversationCardTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    auto* canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = "challenge";
    ActivityController::currentLearningResource() = resource;
    window = std::make_shared<ConversationWindowData>("Customer");
    loader->sceneData.push_back(window);
  }
  void TearDown() override {
    ConversationWindowData::Reset();
    ActivityController::currentLearningResource().reset();
    EngineTest::TearDown();
  }
  Card Add(const std::shared_ptr<UIData>& parent, const std::string& line,
           const std::string& reply) {
    auto card = std::make_shared<ConversationCardElementData>(line);
    card->question(line);
    if (!reply.empty()) card->answer(reply);
    loader->sceneData.push_back(card);
    parent->childrenIDs.push_back(card->id);
    return card;
  }

  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<ConversationWindowData> window;
};

TEST_F(ConversationCardTest, RepliesMoveTheConversationOnAndTheLastOneFinishes) {
  // Still loading: a conversation card starts at once all the same.
  Json::JsonLoaderObject::finishedLoading() = false;
  Card greeting = Add(window, "My furnace will not start.", "");
  Card rude = Add(greeting, "That is your problem.", "That is your problem.");
  Card polite = Add(greeting, "I will take a look.", "I will take a look.");
  window->Initialize(nullptr, polite->id);
  ASSERT_EQ(ConversationModel::Get().currentCard(), greeting);
  EXPECT_TRUE(greeting->buttonsEnabled);
  EXPECT_TRUE(UI::ResourceUI::ProcedureGuideModel::Get().state().cards.empty())
      << "the guide's registry is untouched";

  greeting->Answered(std::string("That is your problem."));
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, false);
  greeting->Answered(std::string("I will take a look."));
  engine::Player::Run(1);
  ASSERT_EQ(ConversationModel::Get().currentCard(), polite);
  polite->Answered(-1);
  EXPECT_EQ(polite->GetCurrentAnswerAttempt().answer, "Finish") << "translated, en_us";
  engine::Player::Run(1);
  EXPECT_EQ(ConversationModel::Get().state().window, nullptr) << "a caller's run ends idle";
  EXPECT_EQ(resource->attempt, nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
