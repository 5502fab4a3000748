/*
 * Checks a live electrical model against expected values and converts such tests to and from JSON.
 * A test exists in two forms: the runtime form holds selectors that are resolved to nodes when an
 * assertion is evaluated, and the stored form holds plain index paths that can be compared and
 * written. An evaluation resolves the nodes, measures one number or state according to the
 * assertion type, and compares it with the expected one. Reading goes from text to stored tests,
 * which ToTest then turns into runnable ones; FromTest goes the other way.
 */
#include "diagrams/authoring/EMSUnitTest.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "electrical/SystemCalculator.h"
#include "electrical/components/ElectricalComponent.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/State.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

namespace {

// An empty log function is allowed; it silences the messages and does not change a result.
void Say(const EMSTestLog& log, const std::string& line) {
  if (log) log(line);
}

std::string PathText(const LocaleSelector& selector) {
  // Indices 0, 3 and 1 give "[0,3,1]"; an empty path gives "[]", the same text that IsMet prints
  // for a missing selector.
  std::string text = "[";
  for (size_t i = 0; i < selector.indices.size(); ++i)
    text += (i ? "," : "") + std::to_string(selector.indices[i]);
  return text + "]";
}

std::string Fixed2(float value) {
  // Large enough for any float: the greatest has 39 digits before the point, which makes 43
  // characters with sign and decimals.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

// Compares exactly, without a tolerance: an expected 5 is not equal to a measured 4.9999995. A NaN
// measurement meets only notEqual, and a condition outside the six comparisons is never met.
bool Compare(float measured, ThresholdCondition condition, float expected) {
  switch (condition) {
    case ThresholdCondition::equal:
      return measured == expected;
    case ThresholdCondition::notEqual:
      return measured != expected;
    case ThresholdCondition::greaterThan:
      return measured > expected;
    case ThresholdCondition::lessThan:
      return measured < expected;
    case ThresholdCondition::greaterOrEqual:
      return measured >= expected;
    case ThresholdCondition::lessOrEqual:
      return measured <= expected;
    default:
      return false;
  }
}

}  // namespace

// The two short forms set only the members their action type needs and leave the others as they
// were. Every form creates its own selector, so actions never share a path object.
void EMSAction::Init(const std::vector<int32_t>& path, Measurable propertyKind, float newValue) {
  type = EMSActionType::changePropertyValue;
  locale = std::make_shared<LocaleSelector>();
  locale->indices = path;
  property = propertyKind;
  value = newValue;
}

void EMSAction::Init(const std::vector<int32_t>& path, StateName targetState) {
  type = EMSActionType::setState;
  locale = std::make_shared<LocaleSelector>();
  locale->indices = path;
  state = targetState;
}

void EMSAction::Init(const std::vector<int32_t>& path, EMSActionType kind, Measurable propertyKind,
                     StateName targetState, float newValue, float limit) {
  type = kind;
  locale = std::make_shared<LocaleSelector>();
  locale->indices = path;
  property = propertyKind;
  state = targetState;
  value = newValue;
  timeout = limit;
}

void EMSAssertion::Init(EMSAssertionType kind, std::shared_ptr<LocaleSelector> first,
                        std::shared_ptr<LocaleSelector> second, ThresholdCondition condition,
                        float expected, Measurable propertyKind, StateName state) {
  type = kind;
  locale1 = std::move(first);
  locale2 = std::move(second);
  propertyCondition = condition;
  propertyValue = expected;
  property = propertyKind;
  targetState = state;
}

// The selectors are resolved anew on each call, so the verdict belongs to the model as it is at
// that moment. A measurement that cannot be taken fails the assertion whatever its condition is,
// notEqual included.
bool EMSAssertion::IsMet(const EMSTestLog& log) {
  const std::shared_ptr<Locale> t1 = locale1 ? locale1->locale() : nullptr;
  const std::shared_ptr<Locale> t2 = locale2 ? locale2->locale() : nullptr;
  const bool twoNodes = type == EMSAssertionType::pd || type == EMSAssertionType::resistance ||
                        type == EMSAssertionType::capacitance;
  const bool oneNode = type == EMSAssertionType::propertyValue ||
                       type == EMSAssertionType::currentState || type == EMSAssertionType::current;
  // Only the nodes that the type uses have to resolve. ToTest always creates both selectors, so a
  // one-node assertion may carry a second one with an empty path, which is not checked.
  if ((oneNode || twoNodes) && !t1) {
    Say(log, "Assertion failed because locale " + (locale1 ? PathText(*locale1) : "[]") +
                 " resolves to no node!");
    return false;
  }
  if (twoNodes && !t2) {
    Say(log, "Assertion failed because locale " + (locale2 ? PathText(*locale2) : "[]") +
                 " resolves to no node!");
    return false;
  }
  // Dereferences both nodes, so it may be called only in the cases counted as twoNodes above.
  const auto notTerminals = [&] {
    Say(log, "Assertion failed because locales " + t1->GetFullPathString({}) + " and " +
                 t2->GetFullPathString({}) + " are not both Terminals!");
    return false;
  };
  float m = 0.0f;
  switch (type) {
    case EMSAssertionType::propertyValue: {
      const std::shared_ptr<PhysicalProperty> p = t1->GetProperty(property);
      if (!p) {
        Say(log, "Assertion failed because locale " + t1->GetFullPathString({}) +
                     " does not have a " + std::string(MeasurableName(property)) + " property!");
        return false;
      }
      m = p->GetValue();
      break;
    }
    case EMSAssertionType::currentState: {
      // States have no order, so notEqual asks for a different state and every other condition
      // asks for the same one.
      const bool inState = t1->currentState == targetState;
      success = propertyCondition == ThresholdCondition::notEqual ? !inState : inState;
      return success;
    }
    case EMSAssertionType::pd: {
      if (!dynamic_cast<Terminal*>(t1.get()) || !dynamic_cast<Terminal*>(t2.get()))
        return notTerminals();
      const std::shared_ptr<Locale> parent = t1->parent.lock();
      // Two different terminals of one parent measure the whole component, with its sign and
      // rounded to an integer: 2.5 becomes 2 and 3.5 becomes 4. An expected fraction can therefore
      // never be equal here. All other pairs take the unrounded absolute difference between the
      // terminals.
      if (t1 != t2 && parent && parent == t2->parent.lock()) {
        // Halves go to the even neighbour (the default rounding mode).
        m = std::nearbyint(SystemCalculator::GetPdForComponent(parent.get()));
      } else {
        m = std::fabs(SystemCalculator::GetPdAcrossTerminals(t1.get(), t2.get()));
      }
      break;
    }
    case EMSAssertionType::resistance:
      if (!dynamic_cast<Terminal*>(t1.get()) || !dynamic_cast<Terminal*>(t2.get()))
        return notTerminals();
      m = SystemCalculator::GetResistance(t1.get(), t2.get());
      break;
    case EMSAssertionType::capacitance: {
      if (!dynamic_cast<Terminal*>(t1.get()) || !dynamic_cast<Terminal*>(t2.get()))
        return notTerminals();
      const std::optional<float> c =
          SystemCalculator::GetCapacitanceAcrossTerminals(t1.get(), t2.get());
      // An empty result means that there is no value to compare, which is different from a
      // capacitance of 0.
      if (!c) {
        Say(log, "Assertion failed because capacitance terminals have no common path!");
        return false;
      }
      m = *c;
      break;
    }
    case EMSAssertionType::current:
      // The current of a component is calculated; another kind of node must have a current
      // property of its own.
      if (dynamic_cast<ElectricalComponent*>(t1.get())) {
        m = SystemCalculator::GetCurrentThroughComponent(t1.get());
      } else if (const std::shared_ptr<PhysicalProperty> p = t1->GetProperty(Measurable::current)) {
        m = p->GetValue();
      } else {
        Say(log, "Assertion failed becasue locale " + t1->GetFullPathString({}) +
                     " does not have a current property!");
        return false;
      }
      break;
    // Reached by types that need no node, so t1 and t2 may be null here. The number compared is 0.
    default:
      m = 0.0f;
  }
  success = Compare(m, propertyCondition, propertyValue);
  if (!success) Say(log, "Value was " + Fixed2(m));
  return success;
}

// A null list leaves the present actions or arrangements untouched, while the assertions are
// always replaced.
void EMSUnitTest::Init(std::vector<EMSAssertion> newAssertions,
                       const std::vector<EMSAction>* newActions,
                       const std::vector<EMSAction>* newArrangements) {
  if (newArrangements) arrangements = *newArrangements;
  if (newActions) actions = *newActions;
  assertions = std::move(newAssertions);
}

ThresholdCondition InvertCondition(ThresholdCondition condition) {
  // The six comparisons invert as a state's transition does; manual, timed and unknown
  // values have no opposite and become notEqual.
  const ThresholdCondition opposite = State::ReciprocalCondition(condition);
  // Getting the input back means that the condition has no opposite. The original is then lost: a
  // second inversion starts from notEqual.
  return opposite == condition ? ThresholdCondition::notEqual : opposite;
}

// Flips each assertion by itself, which does not negate the list as a whole: if just one of two
// assertions held before, again just one holds afterwards. An assertion whose nodes do not resolve
// fails both before and after.
void EMSUnitTest::Invert() {
  for (EMSAssertion& a : assertions)
    a.propertyCondition = InvertCondition(a.propertyCondition);
}

// Carries over actions and assertions only; the step id stays behind and the arrangements of the
// new test are empty.
EMSUnitTest EMSUnitTestDatum::ToTest() const {
  EMSUnitTest test;
  for (const EMSActionDatum& a : actions) {
    EMSAction action;
    action.Init(a.locale, a.type, a.property, a.state, a.value, a.timeout);
    test.actions.push_back(action);
  }
  for (const EMSAssertionDatum& a : assertions) {
    auto first = std::make_shared<LocaleSelector>();
    first->indices = a.locale1;
    auto second = std::make_shared<LocaleSelector>();
    second->indices = a.locale2;
    EMSAssertion assertion;
    assertion.Init(a.type, first, second, a.propertyCondition, a.propertyValue, a.property,
                   a.targetState);
    test.assertions.push_back(assertion);
  }
  return test;
}

// Arrangements are not stored, and stepID is left for the caller to set. A missing selector
// becomes an empty path, so a round trip returns it as a selector with no indices.
EMSUnitTestDatum EMSUnitTestDatum::FromTest(const EMSUnitTest& test) {
  EMSUnitTestDatum datum;
  for (const EMSAction& a : test.actions)
    datum.actions.emplace_back(a.locale ? a.locale->indices : std::vector<int32_t>{}, a.type,
                               a.property, a.state, a.value, a.timeout);
  // The constructor takes property and state before condition and value, the reverse of
  // EMSAssertion::Init.
  for (const EMSAssertion& a : test.assertions)
    datum.assertions.emplace_back(a.type, a.locale1 ? a.locale1->indices : std::vector<int32_t>{},
                                  a.locale2 ? a.locale2->indices : std::vector<int32_t>{},
                                  a.property, a.targetState, a.propertyCondition, a.propertyValue);
  return datum;
}

// Returns the first match or null. The pointer goes into the tests list, so it must not be kept
// across a change to that list.
const EMSUnitTestDatum* EMSUnitTestCollection::GetTestForStep(const std::string& id) const {
  for (const EMSUnitTestDatum& test : tests)
    if (test.stepID == id) return &test;
  return nullptr;
}

// Adds both lists to the caller's object, empty ones as []. Enums are written as their integers,
// so renumbering an enumerator would change the meaning of texts already stored.
void EMSUnitTestDatum::WriteLists(engine::Json& object) const {
  object["actions"] = engine::Json::array();
  for (const auto& a : actions) {
    engine::Json o;
    o["locale"] = a.locale;
    o["type"] = static_cast<int32_t>(a.type);
    o["property"] = static_cast<int32_t>(a.property);
    o["state"] = static_cast<int32_t>(a.state);
    o["value"] = a.value;
    o["timeout"] = a.timeout;
    object["actions"].push_back(o);
  }
  object["assertions"] = engine::Json::array();
  for (const auto& a : assertions) {
    engine::Json o;
    o["type"] = static_cast<int32_t>(a.type);
    o["locale1"] = a.locale1;
    o["locale2"] = a.locale2;
    o["property"] = static_cast<int32_t>(a.property);
    o["targetState"] = static_cast<int32_t>(a.targetState);
    o["propertyCondition"] = static_cast<int32_t>(a.propertyCondition);
    o["propertyValue"] = a.propertyValue;
    object["assertions"].push_back(o);
  }
}

// Floats compare exactly, so a datum holding a NaN is not even equal to itself.
bool operator==(const EMSUnitTestDatum::EMSActionDatum& a,
                const EMSUnitTestDatum::EMSActionDatum& b) {
  return a.locale == b.locale && a.type == b.type && a.property == b.property &&
         a.state == b.state && a.value == b.value && a.timeout == b.timeout;
}

bool operator==(const EMSUnitTestDatum::EMSAssertionDatum& a,
                const EMSUnitTestDatum::EMSAssertionDatum& b) {
  return a.type == b.type && a.locale1 == b.locale1 && a.locale2 == b.locale2 &&
         a.property == b.property && a.targetState == b.targetState &&
         a.propertyCondition == b.propertyCondition && a.propertyValue == b.propertyValue;
}

std::string EMSUnitTestCollection::Write() const {
  // Keys in declaration order: build the text from ordered objects.
  engine::Json out;
  // This local hides the member of the same name, hence this->tests in the loop.
  engine::Json tests = engine::Json::array();
  for (const EMSUnitTestDatum& t : this->tests) {
    engine::Json test;
    test["stepID"] = t.stepID;
    t.WriteLists(test);
    tests.push_back(test);
  }
  out["tests"] = tests;
  return out.dump();
}
namespace {

// The three readers share one contract: a missing key succeeds and leaves the default, and a value
// of the wrong kind, null included, fails. After a failure the path may be partly filled, so the
// caller has to drop the record.
bool ReadPath(const engine::Json& o, const char* key, std::vector<int32_t>& path) {
  const auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_array()) return false;
  path.clear();
  for (const auto& n : *it) {
    // A number written as 1.0 is a float to the parser and is refused.
    if (!n.is_number_integer()) return false;
    path.push_back(n.get<int32_t>());
  }
  return true;
}

// Checks only that the value is an integer, not that an enumerator has it. Unknown values get
// through to the default branches of Compare and IsMet.
template <class E>
bool ReadEnum(const engine::Json& o, const char* key, E& value) {
  const auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_number_integer()) return false;
  value = static_cast<E>(it->get<int32_t>());
  return true;
}

bool ReadFloat(const engine::Json& o, const char* key, float& value) {
  const auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_number()) return false;
  // A number past a float's range does not convert (the conversion is undefined).
  const double number = it->get<double>();
  if (std::fabs(number) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(number);
  return true;
}

// Always returns false, so that a reader can set the reason and leave in one statement.
bool Fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

}  // namespace

// Set datum.stepID before the call, because the messages name the test by it. A list that is
// missing or null counts as empty. Reading stops at the first bad record, and the records before
// it stay in the datum.
bool EMSUnitTestDatum::ReadLists(const engine::Json& t, EMSUnitTestDatum& datum,
                                 std::string& error) {
  if (const auto list = t.find("actions"); list != t.end() && !list->is_null()) {
    if (!list->is_array()) return Fail(error, "\"actions\" is not a list");
    for (const auto& a : *list) {
      EMSUnitTestDatum::EMSActionDatum d;
      if (!a.is_object() || !ReadPath(a, "locale", d.locale) || !ReadEnum(a, "type", d.type) ||
          !ReadEnum(a, "property", d.property) || !ReadEnum(a, "state", d.state) ||
          !ReadFloat(a, "value", d.value) || !ReadFloat(a, "timeout", d.timeout))
        return Fail(error, "an action of test \"" + datum.stepID + "\" does not read");
      datum.actions.push_back(d);
    }
  }
  if (const auto list = t.find("assertions"); list != t.end() && !list->is_null()) {
    if (!list->is_array()) return Fail(error, "\"assertions\" is not a list");
    for (const auto& a : *list) {
      EMSUnitTestDatum::EMSAssertionDatum d;
      if (!a.is_object() || !ReadEnum(a, "type", d.type) || !ReadPath(a, "locale1", d.locale1) ||
          !ReadPath(a, "locale2", d.locale2) || !ReadEnum(a, "property", d.property) ||
          !ReadEnum(a, "targetState", d.targetState) ||
          !ReadEnum(a, "propertyCondition", d.propertyCondition) ||
          !ReadFloat(a, "propertyValue", d.propertyValue))
        return Fail(error, "an assertion of test \"" + datum.stepID + "\" does not read");
      datum.assertions.push_back(d);
    }
  }
  return true;
}

// One bad record refuses the whole text, so a caller never gets part of a collection. Unknown keys
// are ignored.
std::shared_ptr<EMSUnitTestCollection> EMSUnitTestCollection::Read(const std::string& text,
                                                                   std::string* error) {
  const auto fail = [error](const std::string& why) -> std::shared_ptr<EMSUnitTestCollection> {
    if (error) *error = why;
    return nullptr;
  };
  // Records nest a few levels; a deeper text is refused before it is parsed, so neither the
  // parse nor a copy of the document recurses without bound.
  if (engine::NestsDeeperThan(text, kMaxDepth))
    return fail("the text nests deeper than " + std::to_string(kMaxDepth) + " levels");
  engine::Json doc;
  std::string reason;
  if (!engine::ParseJson(text, kMaxDepth, doc, &reason) || !doc.is_object())
    return fail("the text is not a JSON object");
  auto collection = std::make_shared<EMSUnitTestCollection>();
  const auto tests = doc.find("tests");
  // An object without tests is a valid, empty collection; a null there is refused, unlike a null
  // list inside a test.
  if (tests == doc.end()) return collection;
  if (!tests->is_array()) return fail("\"tests\" is not a list");
  for (const auto& t : *tests) {
    if (!t.is_object()) return fail("a test is not an object");
    EMSUnitTestDatum datum;
    // Optional: without it the id keeps its default. It is read before the lists, whose messages
    // quote it.
    if (const auto id = t.find("stepID"); id != t.end()) {
      if (!id->is_string()) return fail("a \"stepID\" is not a text");
      datum.stepID = id->get<std::string>();
    }
    std::string why;
    if (!EMSUnitTestDatum::ReadLists(t, datum, why)) return fail(why);
    collection->tests.push_back(std::move(datum));
  }
  return collection;
}

}  // namespace Quorvanta::Electrical
