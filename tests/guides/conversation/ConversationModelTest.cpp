// The conversation model: the guide logic over a state of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "tests/guides/GuideTreeFixture.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowData;
using UI::ResourceUI::GuideModel;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::UIDataPtr;

// Tests the conversation model on its own state: how a start finds the path to its target card,
// how answers move along that path, and what a reset leaves behind. The constructor hands the
// conversation model's getter to the shared tree fixture, so the fixture's helpers and model()
// work on the conversation and not on the procedure guide. The tests build windows and cards, put
// them in the loader's scene data, start a run and then read currentCard() and state(). The last
// two tests go through the window record instead of starting the model directly.
class ConversationModelTest : public GuideTreeFixture {
 public:
  ConversationModelTest() : GuideTreeFixture(&ConversationModel::Get) {}
  void TearDown() override {
    // The base fixture is given the conversation model alone, and the first test also starts the
    // procedure guide. Without this reset that guide's run would carry over into the next test.
    ProcedureGuideModel::Get().Reset();
    GuideTreeFixture::TearDown();
  }
};

TEST_F(ConversationModelTest, RunsBesideAGuideWithoutTouchingIt) {
  BuildPathOfThree();
  GuideModel& guide = ProcedureGuideModel::Get();
  auto guideWindow = std::make_shared<UI::ResourceUI::ResourceWindowData>("Guide");
  loader->sceneData.push_back(guideWindow);
  auto first = std::make_shared<TestCard>(guide, "Is the flame lit?");
  auto end = std::make_shared<TestCard>(guide, "Finish the job");
  for (const auto& card : {first, end})
    loader->sceneData.push_back(card);
  guideWindow->childrenIDs = {first->id};
  first->childrenIDs = {end->id};
  // The answer entry pairs the window's id with the target card's id, which makes the guide's path
  // first, then end.
  loader->answers.push_back({guideWindow->id, end->id});
  ASSERT_TRUE(guide.StartAtLoad(guideWindow, [&] { guideWindow->Initialize(); }));
  ASSERT_TRUE(Start());

  EXPECT_EQ(model().currentCard(), a);
  EXPECT_EQ(guide.currentCard(), first);
  // Both trees sit in the same loader, so the counts 5 and 2 prove that a model gathers the cards
  // of its own window and none from the other.
  EXPECT_EQ(model().state().cards.size(), 5u);
  EXPECT_EQ(guide.state().cards.size(), 2u);
  // Wrong, then right: the card stays wrong but the conversation moves on.
  Answer(a, false);
  EXPECT_EQ(model().currentCard(), a);
  Answer(a, true);
  EXPECT_EQ(model().currentCard(), b);
  EXPECT_EQ(guide.currentCard(), first);
  // The first answer on a was wrong and the later right one does not repair it, so the score stays
  // 0. Progress still counts a as done: one of the path's three cards gives 1/3.
  EXPECT_FLOAT_EQ(model().Score(), 0.0f);
  EXPECT_FLOAT_EQ(model().PercentComplete(), 1.f / 3);
  model().Reset();
  EXPECT_EQ(model().currentCard(), nullptr);
  EXPECT_EQ(guide.currentCard(), first) << "the guide keeps running";
}

TEST_F(ConversationModelTest, ACardWithoutAPathAnswerEndsTheConversation) {
  BuildPathOfThree(false);
  Card(offA, "Igniter failed");
  std::vector<std::string> ended;
  ASSERT_TRUE(model().StartForCaller(
      window, [this] { window->Initialize(); }, offA->id,
      [&ended](float, const std::string& id) { ended.push_back(id); }));
  // No answer was given on a, yet NextCard goes to offA, because the caller named offA as the
  // target of the path.
  model().NextCard();
  ASSERT_EQ(model().currentCard(), offA);
  // Moving the target to c while offA is current leaves offA off the path, so the next step has
  // nowhere to go.
  model().SetCorrectAnswer(c->id);
  engine::LogCapture log;
  model().NextCard();
  // The end callback gets the id of the card the run stopped on, not the id of the new target c.
  EXPECT_EQ(ended, std::vector<std::string>{offA->id});
  EXPECT_EQ(model().state().window, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the run ends here"));
}

TEST_F(ConversationModelTest, ACallerStartWithoutTargetSearchesAsAtLoad) {
  struct Case {
    const char* name;
    bool givenTarget;
    bool keyed;
  };
  const std::vector<Case> cases = {
      {"given target ignores key and parameter", true, true},
      {"empty target reads the answer key", false, true},
      {"empty target, no key: the default path", false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The cases share one test body, so the fixture is rebuilt by hand for a clean loader and
    // model. The pairs stay balanced: gtest's own SetUp ran before the first TearDown here, and
    // its TearDown follows the last SetUp.
    TearDown();
    SetUp();
    BuildPathOfThree(test.keyed);
    auto other = Card(offA, "Gas valve failed");
    ASSERT_TRUE(model().StartForCaller(
        window, [this] { window->Initialize(); }, test.givenTarget ? other->id : "", nullptr));
    ASSERT_FALSE(model().state().correctAnswerPath.empty());
    EXPECT_EQ(model().state().correctAnswerPath.back(), test.givenTarget ? other->id : c->id);
    // The parameter source is asked in the third case alone; a given target or an answer key
    // settles the path before it is needed.
    EXPECT_EQ(askedKeys.size(), test.keyed || test.givenTarget ? 0u : 1u);
    EXPECT_EQ(model().currentCard(), a);
  }
  // A later start replaces the running conversation.
  auto second = std::make_shared<UI::ResourceUI::ResourceWindowData>("Second");
  loader->sceneData.push_back(second);
  auto only = Card(second, "Thanks!");
  EXPECT_TRUE(model().StartForCaller(
      second, [second] { second->Initialize(); }, only->id, nullptr));
  EXPECT_EQ(model().state().window, second);
  EXPECT_EQ(model().currentCard(), only);
}

TEST_F(ConversationModelTest, ANewWorldStartsWithAFreshModel) {
  BuildPathOfThree(false);
  ASSERT_TRUE(Start());
  ASSERT_EQ(askedKeys.size(), 1u) << "the fixture's parameter source answered";
  ASSERT_EQ(model().currentCard(), a);

  ResetWorldExpectingFreshModel();
}

TEST_F(ConversationModelTest, TheWindowRecordRunsOnTheConversationStateAndResets) {
  auto record = std::make_shared<ConversationWindowData>("Customer");
  loader->sceneData.push_back(record);
  // The fixture's window handle is pointed at the record as well, so both name the same
  // conversation.
  window = record;
  auto single = Card(record, "My furnace will not start");
  record->Initialize();
  // A single top-level card with no answer key: the default path ends on it.
  EXPECT_EQ(model().state().correctAnswerPath, std::vector<std::string>{single->id});
  EXPECT_EQ(model().currentCard(), single);
  ASSERT_NE(resource->attempt, nullptr);
  EXPECT_EQ(resource->attempt->percent_complete, 0.0f);
  // The status is set on the card directly, without an answer step. With one card on the path, one
  // right card gives a score of 1.
  single->status = true;
  EXPECT_FLOAT_EQ(record->Score(), 1.0f);
  EXPECT_TRUE(record->allowTTS());
  record->allowTTS(false);
  EXPECT_FALSE(record->allowTTS());
  ConversationWindowData::Reset();
  EXPECT_EQ(model().state().window, nullptr);
  EXPECT_TRUE(model().state().cards.empty());
  EXPECT_TRUE(model().state().activePath.empty());
}

// A conversation window without an icon of its own shows the list glyph, as the guide does.
TEST_F(ConversationModelTest, AWindowWithoutAnIconShowsTheListGlyph) {
  UI::ResourceUI::ConversationWindowData window("Customer");
  std::shared_ptr<UI::ImageData> shown;
  bool called = false;
  // The callback writes to locals by reference, so the checks below hold only if it runs before
  // this call returns; the called flag proves that it did.
  window.GetIconImageData([&](std::shared_ptr<UI::ImageData> image) {
    called = true;
    shown = std::move(image);
  });
  ASSERT_TRUE(called) << "no icon address: answered at once";
  ASSERT_NE(shown, nullptr);
  const auto expected = UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::LIST_ALT);
  ASSERT_EQ(shown->imageDataType, UI::ImageDataType::FontIconImageData);
  ASSERT_TRUE(shown->fontIconImageData && expected->fontIconImageData);
  // The glyphs are compared by code point, so the test does not depend on both images sharing one
  // glyph object.
  EXPECT_EQ(shown->fontIconImageData->glyph->m_Unicode,
            expected->fontIconImageData->glyph->m_Unicode);
}

}  // namespace
}  // namespace Quorvanta::Tests
