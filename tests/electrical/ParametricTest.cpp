/*
 * Exercises parametric nodes, whose outputs are computed from expressions over named inputs and
 * constants. Expression text is parsed into a tree of operations, the tree becomes an output's
 * equation, and the output's property is updated when an input changes. Most tests use the node
 * built in the fixture; the last ones load JSON to cover equations overridden by state and a
 * parametric component that draws current in a circuit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/definition/LocaleDatum.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/LocaleParameter.h"
#include "electrical/parametric/LocaleOperation.h"
#include "electrical/parametric/ParametricLocale.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A parametric node with inputs R (3), a (1), b (2), x (4), the constant k = 2 and one
// output "y".
class ParametricTest : public CircuitTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before any locale is created.
    CircuitTest::SetUp();
    node = Locale::New<ParametricLocale>();
    node->name = "P";
    node->constants = {std::make_shared<LocaleParameter>("k", 2.0f)};
    std::vector<std::shared_ptr<LocaleInput>> inputs;
    for (const char* n : {"R", "a", "b", "x"})
      inputs.push_back(std::make_shared<LocaleInput>(n, Measurable::constant));
    // The inputs must be on the node before Input is called, since Input looks them up there by
    // name.
    node->inputs(inputs);
    Input("R", 3.0f);
    Input("a", 1.0f);
    Input("b", 2.0f);
    Input("x", 4.0f);
    // The output is given the address of this record, so it is a fixture member rather than a
    // local of SetUp.
    record = LocaleOutputDatum("y", Measurable::constant);
    output = std::make_shared<LocaleOutput>("y", Measurable::constant, &record);
    node->outputs({output});
  }
  // A name that matches no input changes nothing and reports no failure, so a misspelt name shows
  // up only as a wrong result later.
  void Input(const std::string& name, float v) {
    for (const auto& input : node->inputs()) {
      if (input->name == name) input->property()->SetValue(v);
    }
  }
  // Reads the property that the output drives, not the equation itself, so a stale property would
  // be noticed.
  float OutputProperty() { return output->property()->GetValue(); }

  std::shared_ptr<ParametricLocale> node;
  LocaleOutputDatum record;
  std::shared_ptr<LocaleOutput> output;
};

struct ExpressionCase {
  const char* expression;
  std::optional<float> value;  // none: does not parse
};

TEST_F(ParametricTest, TheExpressionTable) {
  // Repeated operators group from the right: 10-4-3 is 10-(4-3) = 9, 8/4/2 is 8/(4/2) = 4 and
  // 2^3^2 is 2^9 = 512. A plus is split off before a minus, so a-b+x is (1-2)+4 = 3. Angles are in
  // degrees and log is base 10. A lone number, a leading minus, an unknown name, an unclosed
  // bracket and a capitalised function name all fail to parse.
  const std::vector<ExpressionCase> cases = {
      {"R*k+1", 7.0f},    {"10-4-3", 9.0f},   {"8/4/2", 4.0f},     {"sin(30)", 0.5f},
      {"atan(1)", 45.0f}, {"flr(2.7)", 2.0f}, {"log(1000)", 3.0f}, {"a-b+x", 3.0f},
      {"(x)*5", 20.0f},   {"R", 3.0f},        {"a + b", 3.0f},     {"2^3^2", 512.0f},
      {"abs(a-x)", 3.0f}, {"exp(0)*x", 4.0f}, {"ln(1)+k", 2.0f},   {"(a+b)*x", 12.0f},
      {"(5)*x", {}},      {"5", {}},          {" a", {}},          {"-5", {}},
      {"2*-3", {}},       {"1e-5*x", {}},     {"q+1", {}},         {"sin(x", {}},
      {"(a+b", {}},       {"plus(x)", {}},    {"minus(a)", {}},    {"Sin(30)", {}},
      {"", {}},           {"x)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const std::shared_ptr<LocaleOperation> parsed = node->ParseExpression(c.expression);
    if (!c.value) {
      EXPECT_EQ(parsed, nullptr);
      continue;
    }
    // Stops the whole test at the first row that wrongly fails to parse, since the next line
    // dereferences the result.
    ASSERT_NE(parsed, nullptr);
    EXPECT_NEAR(parsed->GetValue(), *c.value, 1e-4f);
  }
}

TEST_F(ParametricTest, AnInputChangeReachesTheOutputProperty) {
  ASSERT_TRUE(node->SetEquation(*output, "R*k+1"));
  EXPECT_FLOAT_EQ(OutputProperty(), 7.0f);
  Input("R", 4.0f);
  EXPECT_FLOAT_EQ(OutputProperty(), 9.0f);
  // A failed parse leaves the output as it was.
  EXPECT_FALSE(node->SetEquation(*output, "R*("));
  // 5 * 2 + 1 = 11 shows that the old equation still follows its inputs, not merely that its last
  // value was kept.
  Input("R", 5.0f);
  EXPECT_FLOAT_EQ(OutputProperty(), 11.0f);
}

TEST_F(ParametricTest, MalformedOperationsReadZeroInsteadOfReadingPastTheirOperands) {
  const auto one = std::make_shared<LocaleParameter>("", 1.0f);
  // A two-operand operator holding one operand, and a function holding two.
  LocaleOperation half(MathOperator::plus, {one});
  // A wrong operand count gives 0 rather than a partial result, which here would be 1.
  EXPECT_EQ(half.GetValue(), 0.0f);
  LocaleOperation doubled(MathOperator::sin, {one, one});
  EXPECT_EQ(doubled.GetValue(), 0.0f);
  LocaleOperation empty(MathOperator::multiply);
  EXPECT_EQ(empty.GetValue(), 0.0f);
  // AddParameter stops at the operand count and refuses repeats.
  LocaleOperation sum(MathOperator::plus);
  sum.AddParameter(one);
  sum.AddParameter(one);
  EXPECT_EQ(sum.parameters().size(), 1u);
  // The 2 fills the second place and the 5 is dropped, so the sum is 1 + 2 = 3 and not 8.
  sum.AddParameter(std::make_shared<LocaleParameter>("", 2.0f));
  sum.AddParameter(std::make_shared<LocaleParameter>("", 5.0f));
  EXPECT_FLOAT_EQ(sum.GetValue(), 3.0f);
}

TEST_F(ParametricTest, AnOutputThatWouldDependOnItselfIsRefused) {
  ASSERT_TRUE(node->SetEquation(*output, "x+1"));
  EXPECT_FALSE(node->SetEquation(*output, "y+1"));
  EXPECT_FALSE(node->SetEquation(*output, "y"));
  // Both refusals leave x+1 in force: 4 + 1 = 5.
  EXPECT_FLOAT_EQ(output->GetValue(), 5.0f);
}

TEST_F(ParametricTest, NormalRestoresTheBaseEquationAfterAnOverride) {
  // State 1 replaces y's equation while it lasts. The declared transition needs R above 50, and R
  // is only 3 here, so the test changes state by hand.
  const std::string json = R"({"parametricLocales":[{
    "name":"P","constants":[{"name":"k","value":2}],
    "inputs":[{"name":"R","value":0,"propertyType":13}],
    "outputs":[{"name":"y","propertyType":13,"equation":"R*k"}],
    "states":[{"stateName":1,"equationOverrides":[{"outputName":"y","equation":"R+100"}]}],
    "stateTransitions":[{"frm":"normal","to":"active","condition":"greaterThan","metric":50,"property":"R"}]}]})";
  Build(json);
  auto p = As<ParametricLocale>({0});
  ASSERT_NE(p, nullptr);
  p->inputs()[0]->property()->SetValue(3.0f);
  auto y = p->OutputNamed("y")->property();
  EXPECT_FLOAT_EQ(y->GetValue(), 6.0f);
  p->TransitionToState(StateName::active);
  // The override gives 3 + 100 = 103, and normal brings back 3 * 2 = 6.
  EXPECT_FLOAT_EQ(y->GetValue(), 103.0f);
  p->TransitionToState(StateName::normal);
  EXPECT_FLOAT_EQ(y->GetValue(), 6.0f);
}

TEST_F(ParametricTest, AParametricComponentDrawsThroughItsInnerComponent) {
  const std::string json = R"({"locales":[{"type":"Source","name":"V",
      "propertyValues":[{"name":"pd","value":12,"type":0}]}],
    "parametricLocales":[{"name":"PEC","isPEC":true,
      "constants":[{"name":"r","value":100}],
      "outputs":[{"name":"resistance","propertyType":3,"equation":"r"}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,1]},{"start":[1,2],"finish":[0,1]}]})";
  Build(json);
  // Parametric locales are numbered after the ordinary ones, so the source is 0 and this component
  // is 1.
  auto pec = As<ParametricElectricalComponent>({1});
  ASSERT_NE(pec, nullptr);
  ASSERT_NE(pec->electricalComponent, nullptr);
  EXPECT_FLOAT_EQ(pec->electricalComponent->GetProperty(Measurable::resistance)->GetValue(),
                  100.0f);
  // The constant r becomes the resistance output, which sets the inner component to 100 ohms: 12 V
  // / 100 = 0.12 A, read through the outer component.
  EXPECT_NEAR(Value({1}, Measurable::current), 0.12f, 1e-4f);
  EXPECT_NEAR(Value({1}, Measurable::pd), 12.0f, 1e-3f);
}

TEST_F(ParametricTest, AParametricComponentWithoutAResistanceOutputIsRefused) {
  auto pec = Locale::New<ParametricElectricalComponent>();
  LocaleOutputDatum other("other", Measurable::constant);
  pec->outputs({std::make_shared<LocaleOutput>("other", Measurable::constant, &other)});
  // Setup needs an output for resistance. With only a constant one it returns false and creates no
  // inner component.
  EXPECT_FALSE(pec->SetupElectricalComponent());
  EXPECT_EQ(pec->electricalComponent, nullptr);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
