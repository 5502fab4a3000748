/*
 * Drives a calculator through the two fields its expression refers to. Answering a field makes the
 * calculator evaluate again, and the tests then compare the text it shows, the answer it stores
 * and the result against the key. These can differ: a calculation that cannot be completed stores
 * the prepared expression instead of a number. The fields must exist before the calculator, since
 * their ids are written into its expression.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/inputs/InputElementCalculatorData.h"
#include "resource_ui/elements/inputs/InputElementCalculatorView.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementCalculatorData;
using UI::ResourceUI::InputElementCalculatorView;
using UI::ResourceUI::InputElementFieldData;
using UI::ResourceUI::InputElementFieldView;
using UI::ResourceUI::IntPropertyData;

class CalculatorInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Mode("training");
    a = Add<InputElementFieldData>("Reading 1");
    b = Add<InputElementFieldData>("Reading 2");
    viewA = static_cast<InputElementFieldView*>(Ready(a));
    viewB = static_cast<InputElementFieldView*>(Ready(b));
  }
  // A calculator over `expression`, where "A" and "B" stand for the two fields' ids.
  InputElementCalculatorView* Calculator(std::string expression, const std::string& key,
                                         std::optional<int> decimals = std::nullopt) {
    // The spaces belong to the search word, so letters inside a function name are left alone, and
    // they are put back around the id. "mean( A , A )" becomes "mean( id , id )", and the loop
    // ends once no placeholder is left.
    for (auto [word, id] : {std::pair{std::string(" A "), a->id}, {std::string(" B "), b->id}})
      for (size_t at; (at = expression.find(word)) != std::string::npos;)
        expression.replace(at, word.size(), " " + id + " ");
    calc = Add<InputElementCalculatorData>("Mean voltage");
    calc->calculatorExpression(expression);
    // Without a value the property is not added at all, which is a different case from zero
    // places.
    if (decimals) calc->SetPropertyData(std::make_shared<IntPropertyData>("decimal", *decimals));
    Key({{calc->id, key}});
    Listen(calc->id);
    return static_cast<InputElementCalculatorView*>(Ready(calc));
  }
  std::string Shown(InputElementCalculatorView* view) { return view->inputField->text(); }
  std::shared_ptr<InputElementFieldData> a, b;
  InputElementFieldView* viewA = nullptr;
  InputElementFieldView* viewB = nullptr;
  std::shared_ptr<InputElementCalculatorData> calc;
};

TEST_F(CalculatorInputTest, MeanWaitsForEveryReferencedInput) {
  InputElementCalculatorView* view = Calculator("mean( A , B )", "15");
  // Preparing swaps each id for its variable name and drops the spaces.
  EXPECT_EQ(view->storedInput, "mean(" + InputElementCalculatorView::VariableName(a->id) + "," +
                                   InputElementCalculatorView::VariableName(b->id) + ")");
  EXPECT_EQ(Shown(view), "");  // drawing computes nothing
  viewA->Answer("10");
  // B has no answer yet, so the prepared expression itself is stored, and it counts as wrong
  // rather than as unanswered.
  EXPECT_EQ(calc->GetCurrentAnswerAttempt().answer, view->storedInput);
  EXPECT_EQ(calc->CurrentResult(), std::optional<bool>(false));
  viewB->Answer("20");
  // (10 + 20) / 2 = 15, which equals the key.
  EXPECT_EQ(Shown(view), "15");
  EXPECT_EQ(calc->GetCurrentAnswerAttempt().answer, "15");
  EXPECT_EQ(calc->CurrentResult(), std::optional<bool>(true));
}

TEST_F(CalculatorInputTest, RoundsToTheDecimalPlacesBeforeComparing) {
  struct Case {
    std::string expression;
    std::string answerA;
    std::string key;
    std::optional<int> decimals;
    std::string shown;
    std::string answer;  // "=" for the prepared expression
    bool right;
  };
  // 10 / 3 at two places gives 3.33 and still matches the key 3.33333. The tie 2.125 goes to 2.12,
  // so the key 2.13 is wrong. With no places set, the full number is shown but four places are
  // stored. Places of 20 or -1 leave the prepared expression stored, though 20 still shows the
  // number.
  const std::vector<Case> cases = {
      {" A / 3", "10", "3.33333", 2, "3.33", "3.33", true},
      {" A ", "2.125", "2.13", 2, "2.12", "2.12", false},
      {" A ", "3.333333333", "3.3333", std::nullopt, "3.333333333", "3.3333", true},
      {" A ", "10", "abc", std::nullopt, "10", "10", false},
      {" A ", "10", "10", 20, "10", "=", false},
      {" A ", "10", "10", -1, "", "=", false},
      {"{{ A }}", "10", "10", std::nullopt, "", "=", false},
  };
  for (const Case& c : cases) {
    InputElementCalculatorView* view = Calculator(c.expression, c.key, c.decimals);
    // The answer has to follow the creation of the calculator, because drawing computes nothing,
    // even though the field may still hold the previous case's answer.
    viewA->Answer(c.answerA);
    EXPECT_EQ(Shown(view), c.shown) << c.expression << " " << c.answerA;
    EXPECT_EQ(calc->GetCurrentAnswerAttempt().answer,
              c.answer == "=" ? view->storedInput : c.answer)
        << c.expression << " " << c.answerA;
    EXPECT_EQ(calc->CurrentResult(), std::optional<bool>(c.right)) << c.expression;
  }
}

TEST_F(CalculatorInputTest, AnswerTextsEvaluateWithoutTouchingOtherVariables) {
  InputElementCalculatorView* view = Calculator("sum( A , B )", "11");
  // The answer is evaluated as an expression: 2*3 is 6, and 6 + 5 = 11.
  viewA->Answer("2*3");
  viewB->Answer("5");
  EXPECT_EQ(Shown(view), "11");
  const std::string nameB = InputElementCalculatorView::VariableName(b->id);
  // An answer that assigns B's variable sets only its own.
  viewA->Answer(nameB + "=100, 1");
  EXPECT_DOUBLE_EQ(view->variables().at(nameB), 5.0);
  EXPECT_EQ(Shown(view), "6");
  // An answer that does not evaluate keeps the earlier value.
  viewA->Answer("oops(");
  EXPECT_EQ(Shown(view), "6");
}

TEST_F(CalculatorInputTest, RedrawnViewEvaluatesOncePerAnswer) {
  InputElementCalculatorView* view = Calculator("mean( A , A )", "7");
  // An id written twice is subscribed twice.
  viewA->Answer("7");
  EXPECT_EQ(events.size(), 2u);
  // The view is destroyed at once, without a player run, so it must have let go of its
  // subscriptions before the next answer.
  engine::Object::DestroyImmediate(view->sceneObject());
  events.clear();
  viewA->Answer("8");
  EXPECT_TRUE(events.empty());  // the gone view hears nothing
  auto* again = static_cast<InputElementCalculatorView*>(Ready(calc));
  again->Draw(calc);  // preparing again replaces the subscriptions
  viewA->Answer("9");
  // Had the second Draw added to the subscriptions instead of replacing them, there would be four
  // events here. The count also shows that drawing raises none.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(Shown(again), "9");
}

}  // namespace
}  // namespace Quorvanta::Tests
