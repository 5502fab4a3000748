#pragma once

#include <muParser.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "resource_ui/elements/inputs/InputElementView.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementCalculatorData;
class TextInputFieldVR;

// The view of a calculator input: a read-only text control showing the computed value.
// Variables are "v" + an input id without "-", set from that input's answers.
class InputElementCalculatorView : public InputElementView {
 public:
  QV_CLONEABLE(InputElementCalculatorView)
  InputElementCalculatorView();
  InputElementCalculatorView(const InputElementCalculatorView& other);
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kFieldRoute = "WindowElement/Content/InputElementField";
  static constexpr size_t kIdLength = 36;

  engine::Ref<TextInputFieldVR> inputField;
  // The prepared expression the view was drawn with.
  std::string storedInput;

  InputElementCalculatorData* calculatorData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  void PasteTo(const UIData& source) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Splits at spaces; each 36-character word is an input id: subscribed to and replaced by
  // its variable name. The words are joined with nothing between them.
  std::string SetUpExpresssions(const std::string& text);
  void AddVariableFillListener(const std::string& id);
  // Evaluates an answer text in a parser of its own over copies of the variables, so an
  // assignment in it changes no variable; on success the variable takes the value.
  bool TryParse(const std::string& text, const std::string& variable);
  // Evaluates the prepared expression, shows and records the result.
  void TestMainValue();
  std::shared_ptr<OptionData> SetExpressionEditorOptionData();

  static double Avg(const double* values, int count);
  static double Sum(const double* values, int count);
  static std::string VariableName(const std::string& id);

  const std::map<std::string, double>& variables() const { return variables_; }

 protected:
  void OnDestroy() override;

 private:
  void OnVariableAnswer(const std::string& id, const std::string& answer);
  void EndSubscriptions();

  mu::Parser m_parser;
  // Node-based: the parser holds pointers to the values.
  std::map<std::string, double> variables_;
  std::vector<std::pair<std::string, engine::Delegate<std::string>>> subscriptions_;
};

}  // namespace Quorvanta::UI::ResourceUI
