/*
 * Parses equation text into trees of operations and writes each output's computed value into a
 * property that other nodes can depend on. Setup creates the two branch nodes, the input and
 * output setters then hang children with properties under them, and entering the normal state
 * parses the equations. Names resolve to the shared input, constant and output objects, not to
 * copies of their values. The electrical variant waits until the build has finished, then feeds
 * one output's property into an inner component's resistance and shows that component's current
 * and pd as its own.
 */
#include "electrical/parametric/ParametricLocale.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/StateActions.h"
#include "electrical/definition/LocaleDatum.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/Terminal.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

namespace {

// The order matters twice. ParseExpression splits at the first listed operator it finds, so a+b*c
// becomes a+(b*c). The index is also cast to MathOperator, so the first five enumerators must keep
// this same order.
constexpr std::array<char, 5> kOperators = {'+', '-', '*', '/', '^'};

bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// The whole text read as a number with "." as the decimal separator.
std::optional<float> ReadNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  // from_chars ignores the process locale and stops at the first character it cannot use. The end
  // check therefore refuses "2x", which would otherwise read as 2.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The position of `op` at depth 0, scanning from the left; npos for none.
size_t SplitPosition(const std::string& e, char op) {
  int depth = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == '(') ++depth;
    if (e[i] == ')') --depth;
    // The depth is updated before this test, so in "(a+b)*c" the "+" sits at depth 1 and only the
    // "*" can match.
    if (depth == 0 && e[i] == op) return i;
  }
  return std::string::npos;
}

}  // namespace

// --- ParametricLocale

void ParametricLocale::Setup() {
  Locale::Setup();
  inputLocale = AddIsolatedChild<Locale>("Inputs");
  outputLocale = AddIsolatedChild<Locale>("Outputs");
}

void ParametricLocale::inputs(std::vector<std::shared_ptr<LocaleInput>> list) {
  _inputs = std::move(list);
  for (const auto& input : _inputs) {
    if (!input) continue;
    auto child = inputLocale->AddIsolatedChild<Locale>(input->name);
    auto property = PhysicalProperty::New<DependentPhysicalProperty>(child);
    child->properties.insert_or_assign(input->propertyType, property);
    input->property(property);
  }
}

void ParametricLocale::outputs(std::vector<std::shared_ptr<LocaleOutput>> list) {
  _outputs = std::move(list);
  for (const auto& output : _outputs) {
    if (!output) continue;
    auto child = outputLocale->AddIsolatedChild<Locale>(output->name);
    std::shared_ptr<PhysicalProperty> property =
        output->propertyType == Measurable::resistance
            ? std::static_pointer_cast<PhysicalProperty>(PhysicalProperty::New<Resistance>(child))
            : PhysicalProperty::New(child);
    child->properties.insert_or_assign(output->propertyType, property);
    output->property(property);
    const std::weak_ptr<LocaleOutput> weakOutput = output;
    // Parsing waits for the normal state, so an equation can name constants and outputs that are
    // set after this call. The weak pointer keeps the handler from holding an output that has
    // since been replaced.
    OnEnter(*this, StateName::normal, [weakOutput](ParametricLocale& node) {
      const std::shared_ptr<LocaleOutput> o = weakOutput.lock();
      if (o && o->datum) node.SetEquation(*o, o->datum->equation);
    });
  }
}

std::shared_ptr<LocaleParameter> ParametricLocale::GetVariableFromName(
    const std::string& name) const {
  for (const auto& input : _inputs) {
    if (input && input->name == name) return input;
  }
  for (const auto& constant : constants) {
    if (constant && constant->name == name) return constant;
  }
  for (const auto& output : _outputs) {
    if (output && output->name == name) return output;
  }
  return nullptr;
}

std::shared_ptr<LocaleParameter> ParametricLocale::GetVariableOrValue(
    const std::string& text) const {
  // Blanks are dropped only for the name lookup. The number is read from the original text, so "1
  // 2" is refused instead of becoming 12.
  std::string squeezed;
  for (char c : text) {
    if (!IsBlank(c)) squeezed += c;
  }
  if (auto term = GetVariableFromName(squeezed)) return term;
  if (const std::optional<float> number = ReadNumber(text)) {
    return std::make_shared<LocaleParameter>(std::string(), *number);
  }
  return nullptr;
}

std::shared_ptr<LocaleOperation> ParametricLocale::ParseExpression(const std::string& e) const {
  // 1. Two operands around the leftmost operator at depth 0, the operators in order.
  for (const char op : kOperators) {
    // Each side is parsed by this same method, so with a=5, b=3 and c=1 the text a-b-c gives
    // 5-(3-1)=3.
    const size_t k = SplitPosition(e, op);
    if (k == std::string::npos) continue;
    std::vector<std::shared_ptr<LocaleParameter>> operands;
    for (const std::string& side : {e.substr(0, k), e.substr(k + 1)}) {
      std::shared_ptr<LocaleParameter> operand = ParseExpression(side);
      // The bare-term case accepts exact names only, so a side such as "2" or " a " comes back
      // null and is resolved here. An empty side, as on the left of "-a", is no number either and
      // makes the whole result null.
      if (!operand) operand = GetVariableOrValue(side);
      if (!operand) return nullptr;
      operands.push_back(std::move(operand));
    }
    const auto mathOp = static_cast<MathOperator>(
        std::find(kOperators.begin(), kOperators.end(), op) - kOperators.begin());
    return std::make_shared<LocaleOperation>(mathOp, std::move(operands));
  }
  const size_t open = e.find('(');
  // 2. A bare term: term * 1.
  if (open == std::string::npos) {
    // The result has to be an operation, so a lone term is wrapped as a product with 1. A lone
    // number gives null here, which also makes SetEquation refuse an equation of just "5".
    std::shared_ptr<LocaleParameter> term = GetVariableFromName(e);
    if (!term) return nullptr;
    return std::make_shared<LocaleOperation>(
        MathOperator::multiply, std::vector<std::shared_ptr<LocaleParameter>>{
                                    term, std::make_shared<LocaleParameter>(std::string(), 1.0f)});
  }
  // 3. name(argument) or (argument). A "(" without a ")" after it does not parse.
  const size_t close = e.rfind(')');
  if (close == std::string::npos || close < open) return nullptr;
  const std::string argument = e.substr(open + 1, close - open - 1);
  const std::string_view name = Trim(std::string_view(e).substr(0, open));
  if (name.empty()) return ParseExpression(argument);
  const std::optional<MathOperator> function = ParseMathOperator(name);
  // Only the one-operand operators are functions.
  if (!function || OperandCount(*function) != 1) return nullptr;
  std::shared_ptr<LocaleParameter> operand = ParseExpression(argument);
  if (!operand) operand = GetVariableOrValue(argument);
  if (!operand) return nullptr;
  return std::make_shared<LocaleOperation>(
      *function, std::vector<std::shared_ptr<LocaleParameter>>{std::move(operand)});
}

bool ParametricLocale::SetEquation(LocaleOutput& output, const std::string& equation) {
  const std::shared_ptr<LocaleOperation> parsed = ParseExpression(equation);
  if (!parsed) return false;
  // The tree holds the output objects themselves, so an equation for x that names x, directly or
  // through another output, leads back to this pointer. The check must precede the assignment, or
  // the loop would already be in place.
  if (parsed->Reaches(&output)) {
    engine::Log::Error("Parametric output '" + output.name + "' of '" + name +
                       "' would depend on itself: " + equation);
    return false;
  }
  // The existing object takes over the operator and operands instead of being replaced, because
  // other outputs' trees and the normal-state handler point at it.
  output.operation = parsed->operation;
  output.parameters(parsed->parameters());
  if (const auto property = output.property()) property->SetValue(output.GetValue());
  return true;
}

void ParametricLocale::RefreshOutputs() {
  for (const auto& output : _outputs) {
    if (output && output->property()) output->property()->SetValue(output->GetValue());
  }
}

std::shared_ptr<LocaleOutput> ParametricLocale::OutputNamed(const std::string& outputName) const {
  for (const auto& output : _outputs) {
    if (output && output->name == outputName) return output;
  }
  return nullptr;
}

std::shared_ptr<PhysicalProperty> ParametricLocale::TermProperty(const std::string& term) const {
  for (const auto& input : _inputs) {
    if (input && input->name == term) return input->property();
  }
  if (const auto output = OutputNamed(term)) return output->property();
  return nullptr;
}

// --- ParametricElectricalComponent

void ParametricElectricalComponent::Setup() {
  ParametricLocale::Setup();
  for (const char* terminalName : {"T0", "T1"})
    terminals.push_back(AddIsolatedChild<Terminal>(terminalName));
  // The outputs are given only after Setup, so the inner component has to wait for onLocalesBuilt.
  // The weak pointer keeps the listener from extending this node's life.
  if (SystemController* controller = SystemController::Instance()) {
    const std::weak_ptr<ParametricElectricalComponent> weak = SelfAs(*this);
    controller->AddModelListener(controller->onLocalesBuilt, engine::Delegate<>([weak] {
                                   if (auto self = weak.lock()) self->SetupElectricalComponent();
                                 }));
  }
}

bool ParametricElectricalComponent::SetupElectricalComponent() {
  if (electricalComponent) return true;
  const std::shared_ptr<LocaleOutput> resistanceOutput = OutputNamed("resistance");
  // An input of this name would be found before the output in GetVariableFromName and
  // TermProperty, hiding the computed value.
  const bool inputNamedResistance =
      std::any_of(inputs().begin(), inputs().end(),
                  [](const auto& input) { return input && input->name == "resistance"; });
  if (!resistanceOutput || !resistanceOutput->property() || inputNamedResistance) {
    engine::Log::Error("Parametric electrical component '" + name +
                       "' needs an output named \"resistance\" (and no input of that name)");
    return false;
  }
  // The "Outputs" node stays alive with its properties but leaves the tree.
  std::erase(children, outputLocale);
  electricalComponent = Locale::New<ElectricalComponent>();
  electricalComponent->parent = shared_from_this();
  for (size_t i = 0; i < 2; ++i) {
    // Terminals pair by index, which relies on Setup having added T0 and T1 first.
    if (auto inner = electricalComponent->terminal(i)) terminals[i]->ConnectTo(inner);
  }
  auto resistance = PhysicalProperty::New<DependentPhysicalProperty>(
      std::static_pointer_cast<Locale>(electricalComponent));
  // A value that SetEquation or RefreshOutputs writes into the output's property travels through
  // this dependent one into the inner component.
  resistance->AddDependency(resistanceOutput->property());
  electricalComponent->properties.insert_or_assign(Measurable::resistance, resistance);
  const std::shared_ptr<Locale> me = shared_from_this();
  for (const Measurable kind : {Measurable::current, Measurable::pd}) {
    auto follower = PhysicalProperty::New<DependentPhysicalProperty>(me);
    follower->AddDependency(electricalComponent->GetProperty(kind));
    properties.insert_or_assign(kind, follower);
  }
  // The inner component holds `resistance` in its properties, so a strong pointer in that
  // property's listener would close an ownership cycle.
  const std::weak_ptr<Locale> weakInner = electricalComponent;
  resistance->OnValueChanged.Add(engine::Delegate<float>([weakInner](float) {
    if (auto inner = weakInner.lock()) inner->UpdateElectrical();
  }));
  // The listener was added after the dependency and reacts to later changes, so the first
  // resistance needs this explicit update.
  electricalComponent->UpdateElectrical();
  return true;
}

std::vector<std::shared_ptr<Terminal>> ParametricElectricalComponent::allTerminals() {
  return terminals;
}

std::vector<std::array<float, 2>> ParametricElectricalComponent::terminalPos() {
  return {{0.15f, 0.5f}, {0.85f, 0.5f}};
}

void ParametricElectricalComponent::TerminalHasNode(const std::shared_ptr<Terminal>& terminal,
                                                    int32_t nodeIndex) {
  // `nodes` has two fixed slots while `terminals` is empty until Setup, so both sizes bound the
  // loop. An unknown terminal changes nothing.
  for (size_t i = 0; i < terminals.size() && i < nodes.size(); ++i) {
    if (terminals[i] == terminal) nodes[i] = nodeIndex;
  }
}

}  // namespace Quorvanta::Electrical
