/*
 * Computes an answer from the answers given to other inputs. Draw locks the text control and
 * prepares the expression, subscribing to the event of each input id found in it. An answer event
 * then stores that input's value as a parser variable, and TestMainValue evaluates the expression,
 * shows the result and passes it to the record with its verdict. The parser holds pointers into
 * the variable map, so entries must stay in place while it is in use. Subscriptions are ended
 * before a new preparation and on destruction.
 */
#include "resource_ui/elements/inputs/InputElementCalculatorView.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementCalculatorData.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementCalculatorView) {
  engine::RegisterClass<InputElementCalculatorView>(
      "Quorvanta.UI.ResourceUI.InputElementCalculatorView", kSystemModule, registry);
}

namespace {

// Shared by the view's parser and the temporary ones in TryParse, so an answer text may use the
// same functions as the main expression.
void AddFunctions(mu::Parser& parser) {
  parser.DefineFun("mean", &InputElementCalculatorView::Avg);
  parser.DefineFun("sum", &InputElementCalculatorView::Sum);
}

}  // namespace

InputElementCalculatorView::InputElementCalculatorView() {
  AddFunctions(m_parser);
}

// A copy starts with a parser, variables and subscriptions of its own.
InputElementCalculatorView::InputElementCalculatorView(const InputElementCalculatorView& other)
    : InputElementView(other), inputField(other.inputField), storedInput(other.storedInput) {
  // The functions are defined anew because the other parser is not copied: its variable pointers
  // lead into the other view's map.
  AddFunctions(m_parser);
}

void InputElementCalculatorView::RemapRefs(const engine::RefRemap& remap) {
  InputElementView::RemapRefs(remap);
  remap(inputField);
}

InputElementCalculatorData* InputElementCalculatorView::calculatorData() const {
  return dynamic_cast<InputElementCalculatorData*>(data.get());
}

// An empty list gives NaN instead of a division by zero. For 2, 4 and 9 the sum 15 divided by 3
// gives 5.
double InputElementCalculatorView::Avg(const double* values, int count) {
  if (count <= 0) return std::numeric_limits<double>::quiet_NaN();
  return Sum(values, count) / count;
}

double InputElementCalculatorView::Sum(const double* values, int count) {
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += values[i];
  return total;
}

// The leading letter keeps a name valid when the id starts with a digit, and the hyphens go
// because the parser would read them as minus signs. For example "3f-a1" becomes "v3fa1".
std::string InputElementCalculatorView::VariableName(const std::string& id) {
  std::string name = "v";
  for (char c : id)
    if (c != '-') name += c;
  return name;
}

void InputElementCalculatorView::Draw(std::shared_ptr<UIData> record) {
  InputElementView::Draw(std::move(record));
  if (engine::Transform* node = transform()->Find(kFieldRoute))
    inputField = node->sceneObject()->GetComponent<TextInputFieldVR>();
  if (inputField) {
    inputField->interactable(false);
    inputField->readOnly = true;
    if (auto* group = inputField->sceneObject()->GetComponent<engine::CanvasGroup>())
      group->interactable(false);
  }
  // A new preparation replaces the subscriptions of the last one.
  EndSubscriptions();
  // This must follow EndSubscriptions, since preparing the expression adds the new listeners.
  // Preparing evaluates nothing: a value appears once TestMainValue runs.
  InputElementCalculatorData* calculator = calculatorData();
  storedInput = SetUpExpresssions(calculator ? calculator->calculatorExpression() : "");
}

// Length alone marks an id, so operators need spaces around them: "2 * id + 1" becomes "2*v...+1",
// while "2*id" is one word of 38 characters and passes through unchanged. Because the spaces are
// dropped, "1 2" becomes "12".
std::string InputElementCalculatorView::SetUpExpresssions(const std::string& text) {
  std::istringstream words(text);
  std::string prepared;
  for (std::string word; std::getline(words, word, ' ');) {
    if (word.empty()) continue;
    if (word.size() == kIdLength) {
      AddVariableFillListener(word);
      prepared += VariableName(word);
    } else {
      prepared += word;
    }
  }
  return prepared;
}

// The delegate is kept beside its id because StopListening needs the same pair to end the
// subscription. The listener checks its reference first, as the event may come after the view is
// gone.
void InputElementCalculatorView::AddVariableFillListener(const std::string& id) {
  engine::Ref<InputElementCalculatorView> self(this);
  engine::Delegate<std::string> listener([self, id](std::string answer) {
    if (self) self->OnVariableAnswer(id, answer);
  });
  EventManager::Instance()->StartListening(id, listener);
  subscriptions_.emplace_back(id, std::move(listener));
}

void InputElementCalculatorView::EndSubscriptions() {
  if (EventManager* events = EventManager::Instance()) {
    for (const auto& [id, listener] : subscriptions_)
      events->StopListening(id, listener);
  }
  subscriptions_.clear();
}

// The listeners are withdrawn while the view still exists, so that the event manager keeps none of
// them after it.
void InputElementCalculatorView::OnDestroy() {
  EndSubscriptions();
  InputElementView::OnDestroy();
}

void InputElementCalculatorView::OnVariableAnswer(const std::string& id,
                                                  const std::string& answer) {
  const std::string name = VariableName(id);
  engine::Log::Info("VAR SET OFF: " + name + ": " + answer);
  std::string text = answer;
  if (text.find('{') != std::string::npos) text = SetUpExpresssions(text);
  // An answer may itself be a formula: "3+4" sets the variable to 7. A text that cannot be
  // evaluated leaves the variable as it was, and the main expression is evaluated in either case.
  TryParse(text, name);
  TestMainValue();
}

bool InputElementCalculatorView::TryParse(const std::string& text, const std::string& variable) {
  try {
    mu::Parser own;
    AddFunctions(own);
    std::map<std::string, double> copies = variables_;
    // The parser stores addresses, so the loop binds references to the map's own values, and the
    // copies have to live until Eval has returned.
    for (auto& [name, value] : copies)
      own.DefineVar(name, &value);
    own.SetExpr(text);
    const double value = own.Eval();
    // A known variable is overwritten in place, so the address given to m_parser stays valid and
    // is registered just once. If the first answer is 7 and the next 9, the second evaluation
    // reads 9 through the same pointer.
    auto [at, added] = variables_.insert_or_assign(variable, value);
    if (added) m_parser.DefineVar(variable, &at->second);
    return true;
  } catch (const mu::Parser::exception_type&) {
    return false;
  }
}

void InputElementCalculatorView::TestMainValue() {
  InputElementCalculatorData* calculator = calculatorData();
  if (calculator == nullptr) return;
  const std::string key = calculator->correctAnswer();
  engine::Log::Info("CALCULATING: " + storedInput + " VS " + key);
  const engine::Culture& culture = engine::Culture::Current();
  try {
    // A variable whose input has not been answered yet is unknown to the parser, so evaluation
    // throws and the handler below records the prepared expression as the answer.
    m_parser.SetExpr(storedInput);
    const double value = m_parser.Eval();
    const std::string shown = calculator->FormatAnswer(value);
    if (inputField) inputField->SetTextWithoutNotify(shown);
    if (const auto expected = culture.ParseFloat(key)) {
      // Both sides are rounded before they are compared. With 2 places a value of 3.14159 matches
      // the key 3.14; without a stored count 4 places apply, so 0.33333 matches 0.3333.
      const int places = calculator->decimals().value_or(4);
      // The throw is caught below, so with 16 places the control already shows the value, while
      // the recorded answer is the expression text.
      if (places < 0 || places > 15) throw std::out_of_range("decimal places above 15");
      const double rounded = engine::Mathf::Round(value, places);
      const double keyRounded = engine::Mathf::Round(*expected, places);
      calculator->Answered(culture.Format(rounded), rounded == keyRounded);
    } else {
      // A key that is not a number can match only as text, by exact equality with the general form
      // of the value.
      const std::string text = culture.Format(value);
      calculator->Answered(text, text == key);
    }
  } catch (const mu::Parser::exception_type&) {
    calculator->Answered(storedInput, storedInput == key);
  } catch (const std::exception&) {
    calculator->Answered(storedInput, storedInput == key);
  }
}

// Evaluates after the base paste, so the key and the decimal places are read as the paste left
// them.
void InputElementCalculatorView::PasteTo(const UIData& source) {
  InputElementView::PasteTo(source);
  TestMainValue();
}

// The dialog's callbacks run later, so they check the view and its record again. They write only
// the stored property; the prepared expression and the subscriptions change when Draw runs again.
// "No Expression" stores an entry without a value, which the getter reads as an empty string.
std::shared_ptr<OptionData> InputElementCalculatorView::SetExpressionEditorOptionData() {
  engine::Ref<InputElementCalculatorView> self(this);
  return std::make_shared<OptionData>(
      "Set Expression", FontAwesomeSolidHelper::GetIcon("flask"), engine::Delegate<>([self] {
        if (!self || !self->calculatorData()) return;
        DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
            "Correct Answer", engine::Delegate<std::string>([self](std::string text) {
              if (self && self->calculatorData())
                self->calculatorData()->calculatorExpression(text);
            }),
            self->calculatorData()->calculatorExpression(), nullptr)};
        DialogManager::ShowPrompt(fields, "Set Expression", "Set Expression",
                                  FontAwesomeSolidHelper::GetIcon("flask"),
                                  engine::Delegate<>([self] {
                                    if (self && self->calculatorData())
                                      self->calculatorData()->calculatorExpression(std::nullopt);
                                  }),
                                  "No Expression");
      }));
}

OptionDataList InputElementCalculatorView::EditorOptions() {
  OptionDataList list;
  // The calculator's own option comes ahead of those of the base.
  list.options.push_back(SetExpressionEditorOptionData());
  OptionDataList base = InputElementView::EditorOptions();
  for (auto& option : base.options)
    list.options.push_back(std::move(option));
  return list;
}

void InputElementCalculatorView::SetLayoutHorizontal() {
  InputElementView::SetLayoutHorizontal();
  const InputElementCalculatorData* calculator = calculatorData();
  PlaceControlHorizontal(inputField.get(), calculator && calculator->isVertical(), 28.0f);
}

void InputElementCalculatorView::SetLayoutVertical() {
  InputElementView::SetLayoutVertical();
  const InputElementCalculatorData* calculator = calculatorData();
  PlaceControlVertical(inputField.get(), calculator && calculator->isVertical());
}

}  // namespace Quorvanta::UI::ResourceUI
