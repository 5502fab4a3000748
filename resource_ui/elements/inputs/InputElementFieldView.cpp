/*
 * Runs the text control of a free-text question, from finding it to judging what was typed. Draw
 * looks up the control and subscribes to it; the end of an edit goes to Answer, which has
 * CheckAnswer judge the text and hands text and judgement to the record. Stored text is put back
 * without notifying, so showing it does not count as answering. AutoAnswer sends the key down the
 * same path as typed text.
 */
#include "resource_ui/elements/inputs/InputElementFieldView.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "resource_ui/elements/inputs/VRKeyboard.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementFieldView) {
  engine::RegisterClass<InputElementFieldView>("Quorvanta.UI.ResourceUI.InputElementFieldView",
                                               kSystemModule, registry);
}

void InputElementFieldView::RemapRefs(const engine::RefRemap& remap) {
  InputElementView::RemapRefs(remap);
  remap(inputField);
}

InputElementFieldData* InputElementFieldView::fieldData() const {
  return dynamic_cast<InputElementFieldData*>(data.get());
}

engine::InputField* InputElementFieldView::keyboardInputField() const {
  return inputField.get();
}

// Without a record the type falls back to 0, standard.
int32_t InputElementFieldView::keyboardContentType() const {
  const InputElementFieldData* field = fieldData();
  return field ? field->contentType() : 0;
}

void InputElementFieldView::ApplyContentType() {
  if (!inputField) return;
  const int32_t type = keyboardContentType();
  // Only 0 to 9 are cast to the control's type; a stored 12 or -1 gives Standard instead.
  inputField->contentType(type >= 0 && type <= 9
                              ? static_cast<engine::InputField::ContentType>(type)
                              : engine::InputField::ContentType::Standard);
}

// The record is moved into the base call, so the code after it reaches the data through
// fieldData().
void InputElementFieldView::Draw(std::shared_ptr<UIData> record) {
  InputElementView::Draw(std::move(record));
  if (engine::Transform* node = transform()->Find(kFieldRoute))
    inputField = node->sceneObject()->GetComponent<TextInputFieldVR>();
  if (!inputField) return;
  // The listeners hold a Ref and test it before use, since the view may be gone when an event
  // arrives.
  engine::Ref<InputElementFieldView> self(this);
  inputField->onEndEdit.AddListener(this, [self](std::string text) {
    if (self) self->Answer(text);
  });
  ApplyContentType();
  inputField->onSelect.AddListener(this, [self](std::string) {
    if (!self) return;
    self->hasFocus(true);
    if (engine::Application::isVR()) {
      if (VRKeyboard* keyboard = VRKeyboard::Instance()) keyboard->Show(self.get());
    }
  });
  InputElementFieldData* field = fieldData();
  // With goals the learner does not type: the control becomes read-only and answering is left to
  // the goals.
  if (auto goals = field ? field->actionObject() : nullptr) {
    inputField->readOnly = true;
    AutoAnswerOnGoals(*goals, kAutoAnswerDelay);
  }
}

// Setting the text without notifying keeps a mere display change from being taken for input.
void InputElementFieldView::ShowText(const std::string& text) {
  if (inputField) inputField->SetTextWithoutNotify(text);
}

void InputElementFieldView::OnAdminEditMode(bool adminEditMode) {
  InputElementView::OnAdminEditMode(adminEditMode);
  InputElementFieldData* field = fieldData();
  if (field == nullptr) return;
  ShowText(adminEditMode ? field->correctAnswer() : field->GetCurrentAnswerAttempt().answer);
}

// The judgement may be none, which is passed on to the record along with the text.
void InputElementFieldView::Answer(const std::string& answer) {
  hasFocus(false);
  if (InputElementFieldData* field = fieldData()) field->Answered(answer, CheckAnswer(answer));
}

// Returns none when there is nothing to judge yet, otherwise whether the answer matches the key.
// The blank key has to be tested first: there an empty answer is right, while the next test could
// leave it unjudged.
std::optional<bool> InputElementFieldView::CheckAnswer(const std::string& answer) const {
  const InputElementFieldData* field = fieldData();
  if (field == nullptr) return std::nullopt;
  const std::string key = field->correctAnswer();
  if (key == InputElementFieldData::kBlank) return answer.empty();
  // An empty answer stays unjudged while a feedback element waits for submission. Without such an
  // element, or once submitted, it is compared like other text, so against a key of 12 it is
  // wrong.
  if (answer.empty() && feedbackElement && !feedbackElement->submitted()) return std::nullopt;
  const engine::Culture& culture = engine::Culture::Current();
  // Types 2 and 3 compare values, not spelling: where the culture has a decimal point, a key of
  // 2.5 accepts 2.50. There is no tolerance, so 2.51 is wrong. Text that does not parse, in the
  // key or in the answer, gives false.
  switch (field->contentType()) {
    case 2: {
      const auto expected = culture.ParseInt32(key);
      const auto given = culture.ParseInt32(answer);
      return expected && given && *expected == *given;
    }
    case 3: {
      const auto expected = culture.ParseNumber(key);
      const auto given = culture.ParseNumber(answer);
      return expected && given && *expected == *given;
    }
    default:
      // Standard, alphanumeric and any other type compare as text, ignoring case and surrounding
      // spaces, so " paris" matches "Paris".
      return culture.EqualsTrimmedIgnoreCase(answer, key);
  }
}

void InputElementFieldView::AutoAnswer() {
  const InputElementFieldData* field = fieldData();
  if (field == nullptr) return;
  std::string answer = field->correctAnswer();
  // The blank marker stands for an empty answer; recorded literally, it would be judged wrong.
  if (answer == InputElementFieldData::kBlank) answer.clear();
  ShowText(answer);
  // ShowText raises no event, so the answer has to be recorded by an explicit call.
  Answer(answer);
}

void InputElementFieldView::ChangePage() {
  if (InputElementFieldData* field = fieldData()) ShowText(field->GetCurrentAnswerAttempt().answer);
  InputElementView::ChangePage();
}

// Locking first records what the control holds, so text whose edit has not ended is kept. This
// must come before the placeholder is updated, because that step reads the stored answer.
// Unlocking records nothing.
void InputElementFieldView::LockAnswer(bool locked) {
  if (locked && inputField) Answer(inputField->text());
  if (!inputField) return;
  // The template adds this group to the control's object; it switches interaction without touching
  // readOnly, which Draw sets for goals.
  if (auto* group = inputField->sceneObject()->GetComponent<engine::CanvasGroup>())
    group->interactable(!locked);
  if (engine::Graphic* placeholder = inputField->placeholder()) {
    InputElementFieldData* field = fieldData();
    const bool empty = field == nullptr || field->GetCurrentAnswerAttempt().answer.empty();
    // The hint shows only while the question is open and its stored answer is empty; a missing
    // record counts as empty.
    placeholder->sceneObject()->SetActive(!locked && empty);
  }
}

std::shared_ptr<OptionData> InputElementFieldView::SetContentTypeEditorOptionData() {
  engine::Ref<InputElementFieldView> self(this);
  return std::make_shared<OptionData>(
      "Set Content Type", FontAwesomeRegularHelper::GetIcon("check_square"),
      engine::Delegate<>([self] {
        DialogManager::ShowSimpleList({"Standard", "Alphanumeric", "Integer", "Decimal"},
                                      engine::Delegate<int32_t>([self](int32_t index) {
                                        // Maps the position in the list to the stored type, as the
                                        // two differ: Alphanumeric is at index 1 but stores 4,
                                        // while Integer at index 2 stores 2. Both lists must keep
                                        // the same order and length. An index outside 0 to 3
                                        // changes nothing.
                                        static constexpr int32_t kTypes[] = {0, 4, 2, 3};
                                        if (self && self->fieldData() && index >= 0 && index < 4)
                                          self->fieldData()->contentType(kTypes[index]);
                                      }),
                                      "Set Content Type",
                                      FontAwesomeRegularHelper::GetIcon("check_square"));
      }));
}

std::shared_ptr<OptionData> InputElementFieldView::SetCorrectAnswerEditorOptionData() {
  engine::Ref<InputElementFieldView> self(this);
  return std::make_shared<OptionData>(
      "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"), engine::Delegate<>([self] {
        // The view is tested here and again in each callback, because the dialog can outlive it.
        if (!self || !self->fieldData()) return;
        // Any text is accepted, also the empty one (which removes the key entry).
        DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
            "Correct Answer", engine::Delegate<std::string>([self](std::string text) {
              if (self && self->fieldData()) self->fieldData()->correctAnswer(text);
            }),
            self->fieldData()->correctAnswer(), nullptr)};
        DialogManager::ShowPrompt(fields, "Set Correct Answer", "Set Correct Answer",
                                  FontAwesomeSolidHelper::GetIcon("check"),
                                  engine::Delegate<>([self] {
                                    // This choice passes none to the record instead of a text.
                                    if (self && self->fieldData())
                                      self->fieldData()->correctAnswer(std::nullopt);
                                  }),
                                  "No Answer");
      }));
}

OptionDataList InputElementFieldView::EditorOptions() {
  OptionDataList list;
  list.options.push_back(SetContentTypeEditorOptionData());
  list.options.push_back(AddOnEditors::SetActionObjectEditorOptionData(*this));
  OptionDataList base = InputElementView::EditorOptions();
  for (auto& option : base.options)
    list.options.push_back(std::move(option));
  // Called after the base options are appended, so it works on the complete list.
  UseOwnCorrectAnswerOption(list);
  return list;
}

void InputElementFieldView::SetLayoutHorizontal() {
  InputElementView::SetLayoutHorizontal();
  const InputElementFieldData* field = fieldData();
  // Without a record the control is placed as in the layout that is not vertical.
  PlaceControlHorizontal(inputField.get(), field && field->isVertical(), 28.0f);
}

void InputElementFieldView::SetLayoutVertical() {
  InputElementView::SetLayoutVertical();
  const InputElementFieldData* field = fieldData();
  PlaceControlVertical(inputField.get(), field && field->isVertical());
}

}  // namespace Quorvanta::UI::ResourceUI
