#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "electrical/model/LocaleSelector.h"
#include "engine/serial/Json.h"

namespace Quorvanta::Electrical {

// What one arrangement or action step of an electrical unit test does.
enum class EMSActionType : int32_t {
  setState = 0,
  changePropertyValue = 1,
  wait = 2,
  waitForStateChange = 3,
  waitForPropertyThreshold = 4,
};

// The quantity an assertion checks.
enum class EMSAssertionType : int32_t {
  propertyValue = 0,
  currentState = 1,
  pd = 2,
  resistance = 3,
  capacitance = 4,
  current = 5,
};

// Where an assertion's explanations go (the tester's run log).
using EMSTestLog = std::function<void(const std::string&)>;

// One arrangement or action step of a runnable test.
struct EMSAction {
  EMSActionType type = EMSActionType::setState;
  std::shared_ptr<LocaleSelector> locale = std::make_shared<LocaleSelector>();
  Measurable property = Measurable::potential;
  StateName state = StateName::normal;
  float value = 0.0f;
  // Seconds: a wait's length, or the limit of the waiting kinds counted from the run's start.
  float timeout = 0.0f;

  void Init(const std::vector<int32_t>& path, Measurable propertyKind, float newValue);
  void Init(const std::vector<int32_t>& path, StateName targetState);
  void Init(const std::vector<int32_t>& path, EMSActionType kind, Measurable propertyKind,
            StateName targetState, float newValue, float limit);
};

// One check of a runnable test against the live model.
struct EMSAssertion {
  EMSAssertionType type = EMSAssertionType::propertyValue;
  std::shared_ptr<LocaleSelector> locale1 = std::make_shared<LocaleSelector>();
  std::shared_ptr<LocaleSelector> locale2 = std::make_shared<LocaleSelector>();
  Measurable property = Measurable::potential;
  StateName targetState = StateName::normal;
  ThresholdCondition propertyCondition = ThresholdCondition::equal;
  float propertyValue = 0.0f;
  bool success = false;

  void Init(EMSAssertionType kind, std::shared_ptr<LocaleSelector> first,
            std::shared_ptr<LocaleSelector> second, ThresholdCondition condition, float expected,
            Measurable propertyKind, StateName state);
  // Measures and compares; the outcome is kept in `success` except on the early failures
  // (no common capacitance path, no current property, failed meter reading). A node path
  // that resolves to nothing, or a property the node lacks, fails with the path logged.
  bool IsMet(const EMSTestLog& log = {});
};

// A runnable test: arrangements and actions applied in order, then every assertion.
struct EMSUnitTest {
  std::vector<EMSAction> arrangements;
  std::vector<EMSAction> actions;
  std::vector<EMSAssertion> assertions;
  bool complete = false;
  bool successful = false;

  void Init(std::vector<EMSAssertion> newAssertions,
            const std::vector<EMSAction>* newActions = nullptr,
            const std::vector<EMSAction>* newArrangements = nullptr);
  void Reset() {
    complete = false;
    successful = false;
  }
  // Turns every assertion's condition into its opposite (a "No" card).
  void Invert();
};

// The opposite of a condition; manual, timed and unknown values become notEqual.
ThresholdCondition InvertCondition(ThresholdCondition condition);

// The stored test of one guide card.
struct EMSUnitTestDatum {
  struct EMSActionDatum {
    EMSActionDatum() = default;
    EMSActionDatum(std::vector<int32_t> path, EMSActionType kind, Measurable propertyKind,
                   StateName targetState, float newValue, float limit)
        : locale(std::move(path)),
          type(kind),
          property(propertyKind),
          state(targetState),
          value(newValue),
          timeout(limit) {}
    std::vector<int32_t> locale;
    EMSActionType type = EMSActionType::setState;
    Measurable property = Measurable::potential;
    StateName state = StateName::normal;
    float value = 0.0f;
    float timeout = 0.0f;
  };
  struct EMSAssertionDatum {
    EMSAssertionDatum() = default;
    EMSAssertionDatum(EMSAssertionType kind, std::vector<int32_t> first,
                      std::vector<int32_t> second, Measurable propertyKind, StateName state,
                      ThresholdCondition condition, float expected)
        : type(kind),
          locale1(std::move(first)),
          locale2(std::move(second)),
          property(propertyKind),
          targetState(state),
          propertyCondition(condition),
          propertyValue(expected) {}
    EMSAssertionType type = EMSAssertionType::propertyValue;
    std::vector<int32_t> locale1;
    std::vector<int32_t> locale2;
    Measurable property = Measurable::potential;
    StateName targetState = StateName::normal;
    ThresholdCondition propertyCondition = ThresholdCondition::equal;
    float propertyValue = 0.0f;
  };

  std::string stepID;
  std::vector<EMSActionDatum> actions;
  std::vector<EMSAssertionDatum> assertions;

  EMSUnitTest ToTest() const;
  static EMSUnitTestDatum FromTest(const EMSUnitTest& test);

  // Appends "actions" then "assertions" (fields in order, enumerations as numbers).
  void WriteLists(engine::Json& object) const;
  // Reads "actions" and "assertions" of a stored test object into `datum`; false with the
  // reason when a list or an entry does not read. Absent or null lists stay empty.
  static bool ReadLists(const engine::Json& object, EMSUnitTestDatum& datum, std::string& error);
};

bool operator==(const EMSUnitTestDatum::EMSActionDatum& a,
                const EMSUnitTestDatum::EMSActionDatum& b);
bool operator==(const EMSUnitTestDatum::EMSAssertionDatum& a,
                const EMSUnitTestDatum::EMSAssertionDatum& b);

// The stored tests of a scene (its "EMSUnitTests" document).
struct EMSUnitTestCollection {
  // Texts nesting deeper than this are refused.
  static constexpr int kMaxDepth = 128;

  std::vector<EMSUnitTestDatum> tests;

  // The first test of that card id, or null.
  const EMSUnitTestDatum* GetTestForStep(const std::string& id) const;

  // The document text: fields in order, enumerations as numbers.
  std::string Write() const;
  // Null with the reason when the text does not read. An action or assertion whose type
  // number is outside its enumeration is kept; the tester skips it (actions) or measures
  // 0 (assertions).
  static std::shared_ptr<EMSUnitTestCollection> Read(const std::string& text,
                                                     std::string* error = nullptr);
};

}  // namespace Quorvanta::Electrical
