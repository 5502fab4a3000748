/*
 * Tests the assertion records, their inversion and the JSON store that keeps them per step. The
 * fixture builds and solves a small circuit, and its cases measure that live model through IsMet,
 * checking both the verdict and the logged lines. The inversion and store cases need no circuit:
 * they change conditions in memory, or read, convert and write text. The last group feeds the
 * store deeply nested text to check that its depth limit holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSUnitTest.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A 119.6 V source across a resistor, an unwired component, a plain node with a current
// property and one without.
constexpr const char* kModel = R"({"locales":[
  {"type":"Source","name":"V","propertyValues":[{"name":"pd","value":119.6,"type":0}]},
  {"type":"ElectricalComponent","name":"R","propertyValues":[{"name":"resistance","value":10,"type":0}]},
  {"type":"ElectricalComponent","name":"Loose"},
  {"type":"Locale","name":"Meter","propertyValues":[{"name":"current","value":2,"type":0}]},
  {"type":"Locale","name":"Plain"}],
  "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}],
  "groundTerminal":[0,0]})";

class EMSUnitTestRecordTest : public engine::testing::EngineTest {
 protected:
  // The order matters: the definition is read first, the system is built from it, then the
  // networks and finally the electrical values are updated. The immediate calls solve the circuit
  // here, so the cases can measure without running frames.
  void SetUp() override {
    EngineTest::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    std::string error;
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(kModel, &error);
    ASSERT_NE(controller->systemDefinition, nullptr) << error;
    controller->BuildSystem();
    controller->UpdateNetworksImmediately();
    controller->UpdateElectricalPropertiesImmediately();
  }
  // Builds an assertion from plain index lists. In a list such as {0, 1} the first number picks
  // the component and the second its terminal; {3} names a node directly. The property and state
  // defaults are for cases whose type does not look at them.
  static EMSAssertion Make(EMSAssertionType type, std::vector<int32_t> a, std::vector<int32_t> b,
                           ThresholdCondition condition, float expected,
                           Measurable property = Measurable::potential,
                           StateName state = StateName::normal) {
    auto first = std::make_shared<LocaleSelector>();
    first->indices = std::move(a);
    auto second = std::make_shared<LocaleSelector>();
    second->indices = std::move(b);
    EMSAssertion assertion;
    assertion.Init(type, first, second, condition, expected, property, state);
    return assertion;
  }
  SystemController* controller = nullptr;
};

TEST_F(EMSUnitTestRecordTest, AssertionsMeasureTheLiveModel) {
  using T = EMSAssertionType;
  using C = ThresholdCondition;
  struct Case {
    const char* what;
    EMSAssertion assertion;
    bool met;
    const char* logged;  // a line the log must hold, or ""
  };
  // The pd cases pin down two ways of measuring. Between {0, 0} and {0, 1}, both on the source,
  // 119.6 is rounded to 120, so equal 120 holds and equal 119.6 fails with "Value was 120.00".
  // Between {1, 1} and {0, 0}, on two components, the value stays 119.6 and has no sign, so
  // swapping the ends changes nothing.
  const Case cases[] = {
      {"one component's pd rounds 119.6 to 120", Make(T::pd, {0, 0}, {0, 1}, C::equal, 120), true,
       ""},
      {"the rounded pd is not 119.6", Make(T::pd, {0, 0}, {0, 1}, C::equal, 119.6f), false,
       "Value was 120.00"},
      {"pd across components is unsigned and unrounded, one order",
       Make(T::pd, {1, 1}, {0, 0}, C::equal, 119.6f), true, ""},
      {"pd across components is unsigned and unrounded, the other order",
       Make(T::pd, {0, 0}, {1, 1}, C::equal, 119.6f), true, ""},
      {"currentState with notEqual passes in another state",
       Make(T::currentState, {1}, {}, C::notEqual, 0, Measurable::potential, StateName::active),
       true, ""},
      {"capacitance without a common path", Make(T::capacitance, {0, 0}, {2, 0}, C::equal, 0),
       false, "Assertion failed because capacitance terminals have no common path!"},
      {"current falls back to the node's current property", Make(T::current, {3}, {}, C::equal, 2),
       true, ""},
      {"current on a node without a current property", Make(T::current, {4}, {}, C::equal, 2),
       false, "does not have a current property!"},
      {"manual fails and logs the value",
       Make(T::propertyValue, {3}, {}, C::manual, 2, Measurable::current), false, "Value was 2.00"},
      {"timed fails too", Make(T::propertyValue, {3}, {}, C::timed, 2, Measurable::current), false,
       "Value was 2.00"},
      {"a property value compares",
       Make(T::propertyValue, {3}, {}, C::lessThan, 3, Measurable::current), true, ""},
      {"a missing property fails with the node's path",
       Make(T::propertyValue, {4}, {}, C::equal, 0, Measurable::pressure), false,
       "does not have a pressure property!"},
      {"a path to no node fails with the path", Make(T::pd, {9, 0}, {0, 1}, C::equal, 0), false,
       "locale [9,0] resolves to no node!"},
      {"an unknown type measures 0", Make(static_cast<T>(42), {0}, {}, C::equal, 0), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    // The table is const; the copy lets IsMet change the record without touching the case.
    EMSAssertion a = c.assertion;
    EXPECT_EQ(a.IsMet([&](const std::string& line) { lines.push_back(line); }), c.met);
    // An empty text demands silence. Otherwise exactly one line is expected, and the ASSERT on the
    // count guards the access to lines[0].
    if (*c.logged) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines[0]);
    }
  }
}

TEST_F(EMSUnitTestRecordTest, EarlyFailuresKeepTheLastOutcome) {
  // Component 2 is not wired to anything, so there is no common path and the check ends before a
  // value is compared.
  EMSAssertion a =
      Make(EMSAssertionType::capacitance, {0, 0}, {2, 0}, ThresholdCondition::equal, 0);
  a.success = true;
  // The call returns false while success keeps the true set above. After an early failure the
  // return value is the verdict, and success still holds an older one.
  EXPECT_FALSE(a.IsMet());
  EXPECT_TRUE(a.success);
}

TEST(EMSUnitTestInversionTest, InvertingTwiceRestoresOrderingsAndMakesManualEqual) {
  using C = ThresholdCondition;
  // Each pair is a starting condition and what two inversions must leave. The orderings come back
  // unchanged, but manual and timed do not: manual turns into notEqual, and notEqual into equal.
  const std::pair<C, C> twice[] = {
      {C::equal, C::equal},
      {C::notEqual, C::notEqual},
      {C::greaterThan, C::greaterThan},
      {C::lessThan, C::lessThan},
      {C::greaterOrEqual, C::greaterOrEqual},
      {C::lessOrEqual, C::lessOrEqual},
      {C::manual, C::equal},
      {C::timed, C::equal},
  };
  EMSUnitTest test;
  for (const auto& [before, after] : twice) {
    EMSAssertion a;
    a.propertyCondition = before;
    test.assertions.push_back(a);
  }
  test.Invert();
  // Indices 2 and 6 are the greaterThan and manual rows of the table, seen after a single
  // inversion.
  EXPECT_EQ(test.assertions[2].propertyCondition, C::lessOrEqual);
  EXPECT_EQ(test.assertions[6].propertyCondition, C::notEqual);
  test.Invert();
  for (size_t i = 0; i < test.assertions.size(); ++i)
    EXPECT_EQ(test.assertions[i].propertyCondition, twice[i].second) << i;
}

TEST(EMSUnitTestStoreTest, StoredTestsRoundTripAndConvert) {
  const std::string text =
      R"({"tests":[{"stepID":"card-1","actions":[{"locale":[2,1],"type":0,"property":0,"state":1,"value":0,"timeout":0}],)"
      R"("assertions":[{"type":2,"locale1":[0,0],"locale2":[0,1],"property":0,"targetState":0,"propertyCondition":1,"propertyValue":24}]}]})";
  std::string error;
  std::shared_ptr<EMSUnitTestCollection> read = EMSUnitTestCollection::Read(text, &error);
  ASSERT_NE(read, nullptr) << error;
  // Keys in declaration order, numbers as floats.
  std::string written = text;
  // Each pattern carries the character after its number, so that only the whole number is matched.
  // A pattern that was not found would make replace throw, so the input text and these patterns
  // must change together.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"\"value\":0,", "\"value\":0.0,"},
        {"\"timeout\":0}", "\"timeout\":0.0}"},
        {"\"propertyValue\":24}", "\"propertyValue\":24.0}"}})
    written.replace(written.find(from), from.size(), to);
  EXPECT_EQ(read->Write(), written);
  ASSERT_NE(read->GetTestForStep("card-1"), nullptr);
  // Step ids are compared with regard to case.
  EXPECT_EQ(read->GetTestForStep("Card-1"), nullptr);

  const EMSUnitTest test = read->GetTestForStep("card-1")->ToTest();
  ASSERT_EQ(test.actions.size(), 1u);
  EXPECT_EQ(test.actions[0].locale->indices, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(test.actions[0].state, StateName::active);
  ASSERT_EQ(test.assertions.size(), 1u);
  EXPECT_EQ(test.assertions[0].locale2->indices, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(test.arrangements.empty());
  EMSUnitTestDatum back = EMSUnitTestDatum::FromTest(test);
  // The id is set by hand so that the text written below can match the stored one.
  back.stepID = "card-1";
  EMSUnitTestCollection again;
  again.tests.push_back(back);
  EXPECT_EQ(again.Write(), written);

  // Text that is not JSON, a root that is no object, tests that are no list, and an action type
  // that is no number. No error string is passed here, so Read must cope without one.
  for (const char* bad :
       {"nope", "[]", R"({"tests":{}})", R"({"tests":[{"actions":[{"type":"x"}]}]})"})
    EXPECT_EQ(EMSUnitTestCollection::Read(bad), nullptr) << bad;
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

namespace Quorvanta::Electrical::testing {
namespace {

// Nested `levels` deep as objects or arrays inside an action's unknown member.
std::string Nested(size_t levels, bool objects) {
  // Nested(2, true) puts {"a":{"a":1}} under the member deep. The closing characters match the
  // opened levels in number and kind, so the text is valid JSON at any depth and a refusal can
  // only come from the depth.
  std::string text = R"({"tests":[{"stepID":"card-1","actions":[{"locale":[1],"deep":)";
  for (size_t i = 0; i < levels; ++i)
    text += objects ? R"({"a":)" : "[";
  text += "1";
  text += std::string(levels, objects ? '}' : ']');
  return text + "}],\"assertions\":[]}]}";
}

TEST(EMSUnitTestStoreTest, DeepTextsAreRefusedWithAMessage) {
  // The wrapper adds five levels, so kMaxDepth nested levels end up five past the limit, while
  // kMaxDepth - 5 land exactly on it. With a limit of 128 that is 123 nested levels. The texts
  // 100,000 deep would exhaust the stack of a reader that recursed through each level before
  // refusing.
  const struct {
    const char* name;
    std::string text;
    bool reads;
  } cases[] = {
      {"objects 100,000 deep", Nested(100000, true), false},
      {"arrays 100,000 deep", Nested(100000, false), false},
      {"just past the limit", Nested(EMSUnitTestCollection::kMaxDepth, true), false},
      // The document, the tests, a test, the actions and an action take five levels.
      {"within the limit", Nested(EMSUnitTestCollection::kMaxDepth - 5, true), true},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto read = EMSUnitTestCollection::Read(c.text, &error);
    EXPECT_EQ(read != nullptr, c.reads) << c.name << ": " << error;
    if (!c.reads) {
      // The message spells the limit out, so changing kMaxDepth means changing this text too.
      EXPECT_NE(error.find("deeper than 128"), std::string::npos) << c.name << error;
    }
  }
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
