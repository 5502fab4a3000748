// The answer counts a guide keeps between answers agree with a full count after every
// answer of a long walk: wrong answers, right ones, answers on cards ahead of the current
// one and a rewind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Player.h"
#include "guides/procedure/GuideStatusTally.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/Attempt.h"
#include "tests/guides/GuideTestFixture.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::GuideStatusTally;
using UI::ResourceUI::ProcedureGuideModel;

constexpr int kSteps = 400;
constexpr int kLeaves = 4;  // off-path answers under each step: 2,000 cards in all

class GuideStatusTallyTest : public ProcedureGuideFixture {
 protected:
  void SetUp() override {
    ProcedureGuideFixture::SetUp();
    OpenWindow("training", "Long guide");
    std::shared_ptr<UI::ResourceUI::UIData> parent = window;
    for (int i = 0; i < kSteps; ++i) {
      const std::string n = std::to_string(i);
      const Card step = Add(parent, "Step " + n, "Go on " + n);
      if (i > 0) {
        for (int j = 0; j < kLeaves; ++j)
          Add(parent, "Leaf " + n + "." + std::to_string(j), "No " + n);
      }
      steps.push_back(step);
      parent = step;
    }
    loader->answers.push_back({window->id, steps.back()->id});
    window->Initialize();
  }

  // {right, answered} over every scored record of the window, read afresh.
  std::pair<int, int> FullCount() const {
    int right = 0;
    int answered = 0;
    for (const auto& scored : window->GetChildAssesables(true)) {
      const auto status = GuideStatusTally::StatusOf(*scored);
      if (!status) continue;
      ++answered;
      if (*status) ++right;
    }
    return {right, answered};
  }

  // The counts the guide holds and sends agree with a full count.
  void ExpectCountsAgree() {
    const auto [right, answered] = FullCount();
    const float d = static_cast<float>(kSteps);
    auto& model = ProcedureGuideModel::Get();
    ASSERT_EQ(model.Score(), static_cast<float>(right) / d);
    ASSERT_EQ(model.PercentComplete(), static_cast<float>(answered) / d);
    ASSERT_NE(resource->attempt, nullptr);
    ASSERT_EQ(resource->attempt->score, static_cast<float>(right) / d);
    ASSERT_EQ(resource->attempt->percent_complete, static_cast<float>(answered) / d);
  }

  std::vector<Card> steps;
};

TEST_F(GuideStatusTallyTest, CountsAgreeWithAFullCountAfterEveryAnswerOfALongWalk) {
  auto& model = ProcedureGuideModel::Get();
  ASSERT_EQ(model.state().correctAnswerPath.size(), static_cast<size_t>(kSteps));
  for (int i = 0; i < kSteps; ++i) {
    SCOPED_TRACE(i);
    const Card& step = steps[static_cast<size_t>(i)];
    ASSERT_EQ(model.currentCard(), step);
    const int right = step->correctAnswerIndex();
    if (i + 1 == kSteps) {
      ASSERT_EQ(right, -1) << "the target";
    } else {
      ASSERT_EQ(right, 0);
    }
    if (i % 3 == 1) {
      step->Answered(kLeaves);  // a wrong answer first: it stays current
      engine::Player::Run(1);
      ASSERT_NO_FATAL_FAILURE(ExpectCountsAgree());
    }
    if (i % 7 == 2 && i + 2 < kSteps) {
      // A card further down, not the current one, is answered wrong before it is reached.
      steps[static_cast<size_t>(i + 2)]->Answered(1);
      ASSERT_NO_FATAL_FAILURE(ExpectCountsAgree());
    }
    if (i == kSteps / 2) {
      // Back to an earlier card and on again: first answers keep their status.
      model.TraverseToCard(steps[10]);
      ASSERT_EQ(model.currentCard(), steps[10]);
      for (size_t k = 10; k < static_cast<size_t>(i); ++k) {
        steps[k]->Answered(0);
        engine::Player::Run(1);
        ASSERT_NO_FATAL_FAILURE(ExpectCountsAgree());
      }
      ASSERT_EQ(model.currentCard(), step);
    }
    step->Answered(right);
    engine::Player::Run(1);
    ASSERT_NO_FATAL_FAILURE(ExpectCountsAgree());
  }
  EXPECT_EQ(model.PercentComplete(), 1.0f);
  EXPECT_EQ(model.state().activePath.size(), static_cast<size_t>(kSteps));
}

}  // namespace
}  // namespace Quorvanta::Tests
