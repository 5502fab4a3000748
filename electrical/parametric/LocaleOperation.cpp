/*
 * Evaluates expression trees whose nodes are parameters themselves. Each operation listens to its
 * operands, and a change makes it recompute GetValue and raise its own event, so news climbs to a
 * LocaleOutput, which writes the value into its bound property. Values are not cached: each
 * GetValue call descends through the operands again. _parameters is what gets evaluated, while
 * subscribed_ records where the listener was added, so the two can part after Destroy.
 */
#include "electrical/parametric/LocaleOperation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "electrical/definition/LocaleDatum.h"
#include "electrical/model/PhysicalProperty.h"

namespace Quorvanta::Electrical {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// The index is the enum value, as ParseMathOperator casts it directly: "divide" at index 3 is
// MathOperator::divide. Both lists must keep the same order.
constexpr std::array<std::string_view, 16> kOperatorNames = {
    "plus", "minus", "multiply", "divide", "power", "sin", "cos", "tan",
    "asin", "acos",  "atan",     "log",    "ln",    "exp", "abs", "flr"};

}  // namespace

std::optional<MathOperator> ParseMathOperator(std::string_view name) {
  for (size_t i = 0; i < kOperatorNames.size(); ++i) {
    if (kOperatorNames[i] == name) return static_cast<MathOperator>(i);
  }
  return std::nullopt;
}

// Relies on the two-operand operators coming first in the enum, with power the last of them.
int32_t OperandCount(MathOperator op) {
  return static_cast<int32_t>(op) <= static_cast<int32_t>(MathOperator::power) ? 2 : 1;
}

// --- LocaleOperation

LocaleOperation::LocaleOperation() : LocaleOperation(MathOperator::plus) {}

LocaleOperation::LocaleOperation(MathOperator op) : operation(op) {
  // The operation outlives none of its operands' events: it unsubscribes in Destroy and
  // in its destructor, so the raw capture never dangles.
  onValueChangedAction =
      engine::Delegate<float>([this](float) { InvokeOnValueChanged(GetValue()); });
}

// Null operands are skipped and the count is not checked; a list that does not fit the operator
// makes GetValue return 0.
LocaleOperation::LocaleOperation(MathOperator op,
                                 std::vector<std::shared_ptr<LocaleParameter>> operands)
    : LocaleOperation(op) {
  for (auto& operand : operands) {
    if (!operand) continue;
    _parameters.push_back(operand);
    Subscribe(operand);
  }
}

LocaleOperation::~LocaleOperation() {
  Unsubscribe();
}

void LocaleOperation::Subscribe(const std::shared_ptr<LocaleParameter>& operand) {
  operand->OnValueChanged.Add(onValueChangedAction);
  subscribed_.push_back(operand);
}

void LocaleOperation::Unsubscribe() {
  for (const auto& operand : subscribed_)
    operand->OnValueChanged.Remove(onValueChangedAction);
  subscribed_.clear();
}

// The listener is removed before the old operands are destroyed, so this operation no longer hears
// them while they are taken apart. No change event is raised here for the new operands.
void LocaleOperation::parameters(std::vector<std::shared_ptr<LocaleParameter>> operands) {
  const std::vector<std::shared_ptr<LocaleParameter>> old = std::move(_parameters);
  _parameters.clear();
  Unsubscribe();
  for (const auto& operand : old) {
    if (operand) operand->Destroy();
  }
  for (auto& operand : operands) {
    if (!operand) continue;
    _parameters.push_back(operand);
    Subscribe(operand);
  }
}

// A sine accepts one operand and ignores a second, while a plus accepts two distinct ones, so x +
// x cannot be built through this method.
void LocaleOperation::AddParameter(const std::shared_ptr<LocaleParameter>& operand) {
  if (!operand) return;
  if (std::find(_parameters.begin(), _parameters.end(), operand) != _parameters.end()) return;
  if (static_cast<int32_t>(_parameters.size()) >= OperandCount(operation)) return;
  _parameters.push_back(operand);
  Subscribe(operand);
}

float LocaleOperation::GetValue() const {
  if (_parameters.empty()) return 0.0f;
  // An operation whose operand count does not fit its operator does not evaluate.
  if (static_cast<int32_t>(_parameters.size()) != OperandCount(operation)) return 0.0f;
  const float p0 = _parameters[0]->GetValue();
  // The 0 stands in for single-operand operators, whose cases never read p1.
  const float p1 = _parameters.size() > 1 ? _parameters[1]->GetValue() : 0.0f;
  switch (operation) {
    case MathOperator::plus:
      return p0 + p1;
    case MathOperator::minus:
      return p0 - p1;
    case MathOperator::multiply:
      return p0 * p1;
    case MathOperator::divide:
      return p0 / p1;
    case MathOperator::power:
      return std::pow(p0, p1);
    case MathOperator::sin:
      // Trigonometric inputs are in degrees and the inverse functions return degrees, so sin of 30
      // gives about 0.5 and asin of 0.5 about 30.
      return std::sin(p0 * kDegToRad);
    case MathOperator::cos:
      return std::cos(p0 * kDegToRad);
    case MathOperator::tan:
      return std::tan(p0 * kDegToRad);
    case MathOperator::asin:
      return std::asin(p0) * kRadToDeg;
    case MathOperator::acos:
      return std::acos(p0) * kRadToDeg;
    case MathOperator::atan:
      return std::atan(p0) * kRadToDeg;
    case MathOperator::log:
      // log is base 10, ln is natural.
      return std::log10(p0);
    case MathOperator::ln:
      return std::log(p0);
    case MathOperator::exp:
      return std::exp(p0);
    case MathOperator::abs:
      return std::fabs(p0);
    case MathOperator::flr:
      return std::floor(p0);
  }
  return 0.0f;
}

// Only the subscriptions go; _parameters stays, so GetValue still evaluates afterwards but operand
// changes are no longer passed on. The local copy keeps the operands alive during the loop.
void LocaleOperation::Destroy() {
  const std::vector<std::shared_ptr<LocaleParameter>> operands = _parameters;
  Unsubscribe();
  for (const auto& operand : operands) {
    if (operand) operand->Destroy();
  }
}

// Walks with an explicit stack and a list of visited operations, so shared operands are expanded
// once and a cycle ends. The operation itself matches only if it is found as an operand somewhere
// below.
bool LocaleOperation::Reaches(const LocaleParameter* term) const {
  std::vector<const LocaleOperation*> work{this};
  std::vector<const LocaleOperation*> seen;
  while (!work.empty()) {
    const LocaleOperation* op = work.back();
    work.pop_back();
    if (std::find(seen.begin(), seen.end(), op) != seen.end()) continue;
    seen.push_back(op);
    for (const auto& operand : op->_parameters) {
      if (operand.get() == term) return true;
      if (auto* below = dynamic_cast<const LocaleOperation*>(operand.get())) work.push_back(below);
    }
  }
  return false;
}

// --- LocaleOutput

LocaleOutput::LocaleOutput() = default;

LocaleOutput::LocaleOutput(std::string outputName, Measurable type, const LocaleOutputDatum* record)
    : propertyType(type) {
  // Without a record datum stays empty.
  if (record != nullptr) datum = *record;
  name = std::move(outputName);
}

void LocaleOutput::property(std::shared_ptr<PhysicalProperty> bound) {
  if (!bound) return;
  const bool first = !_property;
  _property = std::move(bound);
  if (!first) return;
  // Added on the first binding only. The listener reads _property when it runs, so a later binding
  // redirects it without a second listener, which would write each value twice.
  OnValueChanged.Add(engine::Delegate<float>([this](float v) {
    // writing_ stops a write that leads back to this output's change event from writing again.
    // Binding alone writes nothing; the property gets its value at the next change.
    if (writing_ || !_property) return;
    writing_ = true;
    _property->SetValue(v);
    writing_ = false;
  }));
}

}  // namespace Quorvanta::Electrical
