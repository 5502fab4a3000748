// The procedure guide model: target search, moving on, rewinding, scoring and attempts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "tests/guides/GuideTreeFixture.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::GuideModel;
using UI::ResourceUI::ProcedureGuideModel;

class ProcedureGuideModelTest : public GuideTreeFixture {
 protected:
  // The shared fixture gets the accessor rather than a model, so its helpers work on the procedure
  // guide's model.
  ProcedureGuideModelTest() : GuideTreeFixture(&ProcedureGuideModel::Get) {}
};

// Percent complete is the number of answered cards over the path length, and the score is the
// number of those whose first answer was right. With a path of three, a wrong first answer on a
// gives 1/3 and 0; the right one after it changes neither. Right answers on b and c then end at 1
// and 2/3.
TEST_F(ProcedureGuideModelTest, FirstAnswersAreScoredOverTheCorrectPath) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, bool>> answers;
    // Each list opens with zeros from before the first answer, has one pair for each answer, and
    // closes with a repeat of the last pair when the guide ends. Four answers therefore make six
    // attempts.
    std::vector<std::pair<float, float>> attempts;  // percent complete, score
  };
  const std::vector<Case> cases = {
      {"first card wrong, then right",
       {{'a', false}, {'a', true}, {'b', true}, {'c', true}},
       {{0, 0}, {1.f / 3, 0}, {1.f / 3, 0}, {2.f / 3, 1.f / 3}, {1, 2.f / 3}, {1, 2.f / 3}}},
      {"all right",
       {{'a', true}, {'b', true}, {'c', true}},
       {{0, 0}, {1.f / 3, 1.f / 3}, {2.f / 3, 2.f / 3}, {1, 1}, {1, 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The cases share one test body, so the world is rebuilt by hand for each. The framework's own
    // TearDown then matches the last SetUp.
    TearDown();
    SetUp();
    BuildPathOfThree();
    ASSERT_TRUE(Start());
    Record();
    EXPECT_EQ(model().state().correctAnswerPath, (std::vector<std::string>{a->id, b->id, c->id}));
    ASSERT_EQ(model().currentCard(), a);
    for (auto [which, right] : test.answers) {
      Answer(which == 'a' ? a : which == 'b' ? b : c, right);
    }
    ASSERT_EQ(attempts.size(), test.attempts.size());
    for (size_t i = 0; i < attempts.size(); ++i) {
      EXPECT_FLOAT_EQ(attempts[i].first, test.attempts[i].first) << i;
      EXPECT_FLOAT_EQ(attempts[i].second, test.attempts[i].second) << i;
    }
    EXPECT_EQ(ShownAlertTitle(), "Congratulations!");
    // The guide has ended but keeps its state.
    EXPECT_EQ(model().currentCard(), c);
    EXPECT_EQ(model().state().window, window);
  }
}

// The model looks for a target in the answer key first, then by the fault number, and last at the
// end of the default path. Whatever it finds is written back into the key under the window's id,
// which is why the key is checked after the start.
TEST_F(ProcedureGuideModelTest, TheTargetComesFromTheKeyThenTheFaultNumberThenTheDefaultPath) {
  struct Case {
    const char* name;
    const char* fault;
    bool windowCarriesTwelve;
    const char* target;  // 'k' card with legacyId 12, 'd' end of default path, 'w' window
    bool cardCurrent;
  };
  const std::vector<Case> cases = {
      {"fault number names a card", "12", false, "k", true},
      {"fault that does not read counts as -1", "x12", false, "d", true},
      {"no fault parameter", "", false, "d", true},
      {"the window itself carries the number", "12", true, "w", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TearDown();
    SetUp();
    BuildPathOfThree(false);
    // The card with number 12 hangs below offA, off the default path, so reaching it proves that
    // the number was used.
    auto keyed = Card(offA, "Gas valve failed", 12);
    if (test.windowCarriesTwelve) {
      // When the window itself has the number it wins over the card. The path then ends at the
      // window, and no card becomes current.
      window->SetPropertyData(std::make_shared<UI::ResourceUI::IntPropertyData>("legacyId", 12));
    }
    loader->answers.push_back({"another question", "7.0"});
    faultParameter = test.fault;
    ASSERT_TRUE(Start());
    // The target marks are C strings; they are wrapped in std::string so that == compares their
    // text and not their addresses.
    const std::string expected = std::string(test.target) == "k"   ? keyed->id
                                 : std::string(test.target) == "d" ? c->id
                                                                   : window->id;
    EXPECT_EQ(GuideModel::AnswerKeyEntry(window->id), expected);
    EXPECT_EQ(GuideModel::AnswerKeyEntry("another question"), "7.0") << "other entries kept";
    EXPECT_EQ(askedKeys, std::vector<std::string>{GuideModel::kFaultParameter});
    ASSERT_FALSE(model().state().correctAnswerPath.empty());
    EXPECT_EQ(model().state().correctAnswerPath.back(), expected);
    EXPECT_EQ(model().currentCard() != nullptr, test.cardCurrent);
  }
}

TEST_F(ProcedureGuideModelTest, AKeyEntryNamingNoCardLeavesNoTargetAndAsksNothingMore) {
  BuildPathOfThree(false);
  // An entry in the key settles the search even when it names no card. The fault parameter is not
  // asked for and the default path is not tried.
  loader->answers.push_back({window->id, "missing"});
  ASSERT_TRUE(Start());
  EXPECT_TRUE(model().state().correctAnswerPath.empty());
  EXPECT_EQ(model().currentCard(), nullptr);
  EXPECT_TRUE(askedKeys.empty());
  model().NextCard();  // nothing to move, no crash
  EXPECT_EQ(model().currentCard(), nullptr);
}

// With an empty path the divisor is the number of registered cards. One right and one wrong among
// four give a score of 1/4 and 2/4 complete.
TEST_F(ProcedureGuideModelTest, WithoutAPathScoresShareOutOverTheRegisteredCards) {
  BuildPathOfThree(false);
  loader->answers.push_back({window->id, "missing"});
  offA->childrenIDs.clear();
  // Dropping offB leaves four of the five cards to register.
  std::erase(b->childrenIDs, offB->id);
  // a, b, c and the off-path a2: four cards, one right.
  ASSERT_TRUE(Start());
  ASSERT_EQ(model().state().cards.size(), 4u);
  a->status = true;
  b->status = false;
  EXPECT_FLOAT_EQ(model().Score(), 0.25f);
  EXPECT_FLOAT_EQ(model().PercentComplete(), 0.5f);
}

TEST_F(ProcedureGuideModelTest, AnEmptiedRegistryWithoutAPathScoresZeroNotNaN) {
  BuildPathOfThree(false);
  loader->answers.push_back({window->id, "missing"});
  ASSERT_TRUE(Start());
  a->status = true;
  // Now neither the path nor the registry offers a divisor, and 0 / 0 in floating point would be
  // NaN, which would then spread into the score.
  model().state().cards.clear();
  EXPECT_EQ(model().Score(), 0.0f);
  EXPECT_EQ(model().PercentComplete(), 0.0f);
  EXPECT_FALSE(std::isnan(model().Score()));
}

TEST_F(ProcedureGuideModelTest, AssessmentModeRunsNoGuide) {
  resource->level_mode = "assessment";
  BuildPathOfThree();
  EXPECT_FALSE(Start());
  EXPECT_EQ(model().state().window, nullptr);
  EXPECT_TRUE(model().state().cards.empty()) << "no card initialised";
  EXPECT_EQ(resource->attempt, nullptr);
}

TEST_F(ProcedureGuideModelTest, CardsRegisterOnceAndCarryTheirDepth) {
  BuildPathOfThree();
  ASSERT_TRUE(Start());
  // Start has registered the five cards already, so a repeat must leave the count as it is.
  model().RegisterCard(a);
  EXPECT_EQ(model().state().cards.size(), 5u);
  // The step is the depth below the window, counted from 1. Siblings share it: b and offA both
  // hang under a and are both 2.
  EXPECT_EQ(a->step, 1);
  EXPECT_EQ(b->step, 2);
  EXPECT_EQ(c->step, 3);
  EXPECT_EQ(offA->step, 2);
  // The index is the position among a card's children of the one that lies on the correct path, or
  // -1 when none does.
  EXPECT_EQ(model().CorrectAnswerIndex(*a), 0);
  EXPECT_EQ(model().CorrectAnswerIndex(*b), 0);
  EXPECT_EQ(model().CorrectAnswerIndex(*c), -1) << "the target";
  EXPECT_EQ(model().CorrectAnswerIndex(*offA), -1) << "off the path";
}

TEST_F(ProcedureGuideModelTest, ACardWithoutAPathAnswerStaysCurrent) {
  BuildPathOfThree();
  // With a child below it offA is not an end card, so a missing next card there cannot pass for
  // the end of the guide.
  Card(offA, "Igniter failed");
  ASSERT_TRUE(Start());
  // The target moves to a branch below a while the guide runs.
  model().SetCorrectAnswer(offA->id);
  model().NextCard();
  ASSERT_EQ(model().currentCard(), offA);
  engine::LogCapture log;
  const int shown = offA->activations;
  // Moving the target back to c leaves the current card beside the path. NextCard then finds no
  // child to go to, so it logs a warning and neither shows offA again nor ends the guide.
  model().SetCorrectAnswer(c->id);
  model().NextCard();
  EXPECT_EQ(model().currentCard(), offA);
  EXPECT_EQ(offA->activations, shown);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stays current"));
  EXPECT_EQ(ShownAlertTitle(), "") << "the guide has not ended";
}

TEST_F(ProcedureGuideModelTest, RewindingGoesBackOnlyToAShownCard) {
  BuildPathOfThree();
  ASSERT_TRUE(Start());
  // NextCard follows the correct path without needing an answer, so two calls show b and then c.
  model().NextCard();
  model().NextCard();
  ASSERT_EQ(model().state().activePath, (std::vector<UI::ResourceUI::UIDataPtr>{a, b, c}));
  {
    engine::LogCapture log;
    // offB is a real card of this guide, but it is not on the active path, so there is nothing to
    // go back to.
    model().TraverseToCard(offB);
    EXPECT_EQ(model().state().activePath.size(), 3u) << "a card never shown is refused";
    EXPECT_EQ(c->rewinds, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rewind"));
  }
  const int shown = b->activations;
  model().TraverseToCard(b);
  // The path is cut after the chosen card. The cards left behind and the chosen one are each told
  // of the rewind, those before it are not, and the chosen card is shown once more.
  EXPECT_EQ(model().state().activePath, (std::vector<UI::ResourceUI::UIDataPtr>{a, b}));
  EXPECT_EQ(c->rewinds, 1);
  EXPECT_EQ(b->rewinds, 1);
  EXPECT_EQ(a->rewinds, 0);
  EXPECT_EQ(b->activations, shown + 1);
}

TEST_F(ProcedureGuideModelTest, ACallerRunReportsToItsCallerAndReturnsToIdle) {
  BuildPathOfThree(false);
  struct Result {
    float score;
    std::string id;
  };
  std::vector<Result> results;
  auto onDone = [&results](float score, const std::string& id) { results.push_back({score, id}); };
  int barHidden = 0;
  // The hook belongs to the shared model, so it is kept here and put back at the end of the test.
  const auto hook = model().onCallerRunEnded;
  model().onCallerRunEnded = [&barHidden] { ++barHidden; };
  // The second run shows that the first one left the model idle and ready to start again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(model().StartForCaller(
        window, [this] { window->Initialize(); }, c->id, onDone));
    ASSERT_EQ(model().currentCard(), a);
    // A second start while this one runs is refused and registers nothing.
    auto other = std::make_shared<UI::ResourceUI::ResourceWindowData>("Other");
    loader->sceneData.push_back(other);
    auto stray = Card(other, "Stray");
    EXPECT_FALSE(model().StartForCaller(
        other, [other] { other->Initialize(); }, stray->id, onDone));
    EXPECT_EQ(model().state().window, window);
    EXPECT_EQ(model().state().cards.size(), 5u);
    // A status set beforehand stands for a wrong first answer. The loop fills in only the statuses
    // still missing, so the first run scores 2/3 and the second 3/3.
    if (run == 0) a->status = false;
    for (auto& card : {a, b, c}) {
      if (!card->status) card->status = true;
      model().UpdateAttempt();
      // On c, the target, this call finds the end of the run: it reports to the caller and empties
      // the state checked below.
      model().NextCard();
    }
    EXPECT_EQ(model().state().window, nullptr);
    EXPECT_TRUE(model().state().activePath.empty());
    EXPECT_TRUE(model().state().cards.empty());
    // The statuses belong to the card records and outlive the run. Left in place, the wrong one on
    // a would count against the second run too.
    for (auto& card : {a, b, c})
      card->status.reset();  // the key holds no entry for them
  }
  EXPECT_EQ(resource->attempt, nullptr) << "a caller's run sends no attempt";
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FLOAT_EQ(results[0].score, 2.f / 3);
  EXPECT_EQ(results[0].id, c->id);
  EXPECT_FLOAT_EQ(results[1].score, 1.f);
  EXPECT_EQ(barHidden, 2);
  model().onCallerRunEnded = hook;
}

TEST_F(ProcedureGuideModelTest, ACallerStartWithAnUnknownTargetDropsTheOldPath) {
  BuildPathOfThree(false);
  // A path left over from an earlier guide is put in by hand. It has to go when the new target is
  // not found, or the guide would walk towards the old one.
  model().state().correctAnswerPath = {a->id, b->id};
  ASSERT_TRUE(model().StartForCaller(
      window, [this] { window->Initialize(); }, "missing", nullptr));
  EXPECT_TRUE(model().state().correctAnswerPath.empty());
  EXPECT_EQ(model().currentCard(), nullptr);
}

TEST_F(ProcedureGuideModelTest, ALateFaultParameterForAGuideThatNoLongerRunsIsIgnored) {
  struct Case {
    const char* name;
    std::function<void(ProcedureGuideModelTest&)> between;
  };
  const std::vector<Case> cases = {
      {"scenario unloaded", [](ProcedureGuideModelTest& t) { t.model().Reset(); }},
      {"another guide started",
       [](ProcedureGuideModelTest& t) {
         t.model().Reset();
         auto other = std::make_shared<UI::ResourceUI::ResourceWindowData>("Other");
         t.loader->sceneData.push_back(other);
         t.model().StartForCaller(other, nullptr, "", nullptr);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TearDown();
    SetUp();
    BuildPathOfThree(false);
    // The parameter source now holds its answer in pendingReply, which lets the guide change
    // between the question and the reply.
    deferParameter = true;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(pendingReply);
    test.between(*this);
    // An empty reply normally picks the default path, as the end of this test shows. Here it must
    // write no target into the key and show no card, because the guide that asked is gone.
    pendingReply("");
    EXPECT_EQ(GuideModel::AnswerKeyEntry(window->id), "");
    EXPECT_EQ(model().currentCard(), nullptr);
    EXPECT_EQ(a->activations, 0);
  }
  // In time, the same reply finds the default path.
  TearDown();
  SetUp();
  BuildPathOfThree(false);
  deferParameter = true;
  ASSERT_TRUE(Start());
  pendingReply("");
  EXPECT_EQ(model().currentCard(), a);
  EXPECT_EQ(GuideModel::AnswerKeyEntry(window->id), c->id);
}

TEST_F(ProcedureGuideModelTest, ANewWorldStartsWithAFreshModel) {
  BuildPathOfThree(false);
  ASSERT_TRUE(Start());
  // This proves that the old model was really in use, so that a fresh one afterwards means
  // something.
  ASSERT_EQ(askedKeys.size(), 1u) << "the fixture's parameter source answered";
  ASSERT_EQ(model().currentCard(), a);

  GuideModel& fresh = ResetWorldExpectingFreshModel();
  // The window record's hooks are in place again.
  EXPECT_TRUE(fresh.onCallerRunEnded);
  EXPECT_TRUE(fresh.onCurrentCardShown);
}

TEST_F(ProcedureGuideModelTest, LeavesAreTheEndCardsInTreeOrder) {
  BuildPathOfThree();
  auto leaves = GuideModel::GetProcedureGuideAnswers(window);
  // The walk goes down before it goes sideways: through a and b to c, then to offB, the second
  // child of b, and last to offA beside b.
  EXPECT_EQ(leaves, (std::vector<UI::ResourceUI::UIDataPtr>{c, offB, offA}));
  auto empty = std::make_shared<UI::ResourceUI::ResourceWindowData>("Empty");
  // A window with no cards counts as its own leaf, so the list is not empty.
  EXPECT_EQ(GuideModel::GetProcedureGuideAnswers(empty),
            (std::vector<UI::ResourceUI::UIDataPtr>{empty}));
}

}  // namespace
}  // namespace Quorvanta::Tests
