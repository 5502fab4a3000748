#pragma once

#include <string>

#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementCalculatorView;

// A question the learner does not type: it computes a value from the answers of other
// inputs, whose ids stand as words of its expression, and checks it against the key.
class InputElementCalculatorData : public InputElementData {
 public:
  using InputElementData::InputElementData;
  using UIData::Draw;

  InputElementCalculatorView* calculatorView() const;
  std::string calculatorExpression() const;
  void calculatorExpression(const std::optional<std::string>& value);
  // The stored "decimal", none when absent.
  std::optional<int32_t> decimals() const;
  // At most "decimal" places, no trailing zeros; the general form without it. Throws on a
  // negative "decimal".
  std::string FormatAnswer(double value) const;

  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
