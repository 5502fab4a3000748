/*
 * Supplies a calculated question with its expression, its decimal places and the text form of a
 * computed value. The expression and places live in the record as properties; the view reads them
 * when it prepares and evaluates. Draw uses the template of the field input, so the view finds a
 * text control to show its result in.
 */
#include "resource_ui/elements/inputs/InputElementCalculatorData.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/locale/Culture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/inputs/InputElementCalculatorView.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"

namespace Quorvanta::UI::ResourceUI {

InputElementCalculatorView* InputElementCalculatorData::calculatorView() const {
  return dynamic_cast<InputElementCalculatorView*>(resourceElement.get());
}

std::string InputElementCalculatorData::calculatorExpression() const {
  const auto entry = GetPropertyData<StringPropertyData>("calculatorExpression");
  return entry && entry->data ? *entry->data : std::string();
}

void InputElementCalculatorData::calculatorExpression(const std::optional<std::string>& value) {
  SetPropertyData(std::make_shared<StringPropertyData>("calculatorExpression", value));
}

std::optional<int32_t> InputElementCalculatorData::decimals() const {
  const auto entry = GetPropertyData<IntPropertyData>("decimal");
  if (!entry) return std::nullopt;
  return entry->data;
}

std::string InputElementCalculatorData::FormatAnswer(double value) const {
  const engine::Culture& culture = engine::Culture::Current();
  const auto places = decimals();
  if (!places) return culture.Format(value);
  // Refused before the cast, because a negative count turned into size_t would ask for an enormous
  // string. TestMainValue catches this exception and records the expression text instead.
  if (*places < 0) throw std::invalid_argument("negative decimal places");
  return culture.Format(value, "0." + std::string(static_cast<size_t>(*places), '#'));
}

void InputElementCalculatorData::Draw() {
  DrawInputView<InputElementCalculatorView>(InputElementFieldData::kTemplate,
                                            &InputElementFieldData::RegisterTemplate);
}

}  // namespace Quorvanta::UI::ResourceUI
