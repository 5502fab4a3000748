#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "electrical/definition/LocaleDatum.h"
#include "electrical/model/LocaleParameter.h"

namespace Quorvanta::Electrical {

class PhysicalProperty;

// The operators of a parametric node's expressions: 0 to 4 take two operands, 5 to 15 one.
enum class MathOperator : int32_t {
  plus = 0,
  minus = 1,
  multiply = 2,
  divide = 3,
  power = 4,
  sin = 5,
  cos = 6,
  tan = 7,
  asin = 8,
  acos = 9,
  atan = 10,
  log = 11,
  ln = 12,
  exp = 13,
  abs = 14,
  flr = 15,
};

// The operator written `name` (exact case), or none.
std::optional<MathOperator> ParseMathOperator(std::string_view name);
// 2 for plus to power, 1 for the functions.
int32_t OperandCount(MathOperator op);

// A node of an expression tree: an operator over its operands. Any change of an operand
// raises the operation's own change event with its new value, so a change of an input
// climbs the tree to the output.
class LocaleOperation : public LocaleParameter {
 public:
  LocaleOperation();
  explicit LocaleOperation(MathOperator op);
  LocaleOperation(MathOperator op, std::vector<std::shared_ptr<LocaleParameter>> operands);
  ~LocaleOperation() override;

  MathOperator operation = MathOperator::plus;

  const std::vector<std::shared_ptr<LocaleParameter>>& parameters() const { return _parameters; }
  // Takes the old operand tree apart (Destroy), then stores and subscribes the new operands.
  void parameters(std::vector<std::shared_ptr<LocaleParameter>> operands);
  // Appends and subscribes an operand; ignored when it is in the list already or the list
  // holds the operator's operand count.
  void AddParameter(const std::shared_ptr<LocaleParameter>& operand);

  // The operator applied to the operands' present values, in single precision. 0 without
  // operands and whenever the operand count does not fit the operator.
  float GetValue() const override;
  // Unsubscribes from every operand and destroys the operand operations below.
  void Destroy() override;

  // True when `term` is reached from this operation through operands (outputs included).
  bool Reaches(const LocaleParameter* term) const;

 private:
  void Subscribe(const std::shared_ptr<LocaleParameter>& operand);
  void Unsubscribe();

  std::vector<std::shared_ptr<LocaleParameter>> _parameters;
  // The operands this operation is subscribed to (one listener each).
  std::vector<std::shared_ptr<LocaleParameter>> subscribed_;
};

// An output of a parametric node: the top of its expression tree, whose every new value is
// written into the output property.
class LocaleOutput : public LocaleOperation {
 public:
  LocaleOutput();
  LocaleOutput(std::string outputName, Measurable type, const LocaleOutputDatum* record);

  Measurable propertyType = Measurable::potential;
  // A copy of the record the output was made from (none for an output made without one);
  // a copy, so that an output kept past a rebuild never reads a replaced definition.
  std::optional<LocaleOutputDatum> datum;

  std::shared_ptr<PhysicalProperty> property() const { return _property; }
  // Binds the property that takes the output's values (nothing for none).
  void property(std::shared_ptr<PhysicalProperty> bound);

 private:
  std::shared_ptr<PhysicalProperty> _property;
  bool writing_ = false;
};

}  // namespace Quorvanta::Electrical
