#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/LocaleParameter.h"
#include "electrical/parametric/LocaleOperation.h"

namespace Quorvanta::Electrical {

class ElectricalComponent;
class LocaleOutput;
class Terminal;

// A node whose outputs are equations over its inputs (properties that the definition's
// property connections feed), its constants and its other outputs. Each output writes its
// value into an output property other nodes can depend on. Entering normal re-reads every
// output's base equation, so a state's equation overrides end when normal is entered.
//
// Expressions: "+", "-", "*", "/", "^" split at their leftmost occurrence outside
// parentheses, searched in that order (so a-b-c is a-(b-c)); name(argument) applies one of
// the functions sin cos tan (degrees), asin acos atan (to degrees), log ln exp abs flr;
// (argument) groups. Operands are names of inputs, constants and outputs, or numbers; a
// bare name at the top is name*1. See docs/electrical-model.md for what does not parse.
class ParametricLocale : public Locale {
 public:
  std::vector<float> cachedEditorPosition;
  std::vector<std::shared_ptr<LocaleParameter>> constants;
  std::shared_ptr<Locale> inputLocale;
  std::shared_ptr<Locale> outputLocale;

  bool isParametric() const override { return true; }

  const std::vector<std::shared_ptr<LocaleInput>>& inputs() const { return _inputs; }
  // Stores the inputs and gives each a child of "Inputs" holding a new dependent property
  // of the input's kind, bound to the input.
  void inputs(std::vector<std::shared_ptr<LocaleInput>> list);
  const std::vector<std::shared_ptr<LocaleOutput>>& outputs() const { return _outputs; }
  // Stores the outputs and gives each a child of "Outputs" holding its output property (a
  // Resistance for a resistance output); entering normal re-reads each output's equation.
  void outputs(std::vector<std::shared_ptr<LocaleOutput>> list);

  // The first input, else constant, else output named exactly `name`; null for none.
  std::shared_ptr<LocaleParameter> GetVariableFromName(const std::string& name) const;
  // The expression tree of `expression`, or null when it does not parse.
  std::shared_ptr<LocaleOperation> ParseExpression(const std::string& expression) const;
  // A term by name (blanks removed), else a number (surrounding blanks allowed), else null.
  std::shared_ptr<LocaleParameter> GetVariableOrValue(const std::string& text) const;

  // Replaces `output`'s operator and operands by the parse of `equation` and writes the new
  // value into the output property. False, the output unchanged, when the equation does
  // not parse or would make the output depend on itself (logged).
  bool SetEquation(LocaleOutput& output, const std::string& equation);
  // Writes every output's present value into its property.
  void RefreshOutputs();
  // The output named `name`, or null.
  std::shared_ptr<LocaleOutput> OutputNamed(const std::string& name) const;
  // The property of the input or output named `name`, or null.
  std::shared_ptr<PhysicalProperty> TermProperty(const std::string& name) const;

 protected:
  void Setup() override;

 private:
  std::vector<std::shared_ptr<LocaleInput>> _inputs;
  std::vector<std::shared_ptr<LocaleOutput>> _outputs;
};

// A parametric node between two terminals: once every node of a build exists, an inner
// two-terminal component joins its terminals, whose resistance follows the output named
// "resistance"; the node's pd and current follow the inner component's.
class ParametricElectricalComponent : public ParametricLocale, public ITerminals {
 public:
  std::shared_ptr<ElectricalComponent> electricalComponent;
  std::vector<std::shared_ptr<Terminal>> terminals;
  std::array<int32_t, 2> nodes{0, 0};

  std::vector<std::shared_ptr<Terminal>> allTerminals() override;
  std::vector<std::array<float, 2>> terminalPos() override;
  void TerminalHasNode(const std::shared_ptr<Terminal>& terminal, int32_t nodeIndex) override;

  // Makes the inner component (see the class comment). A node without an output named
  // "resistance", or with an input of that name, is refused and logged: it gets no inner
  // component and stays out of the circuit. Returns whether the inner component exists.
  bool SetupElectricalComponent();

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
