/*
 * Shows one true/false question as two toggles and records the learner's choice. Draw finds the
 * toggles and makes their changes call Answer, which reads both toggles, compares them with the
 * key and passes text and status to the record's Answered. Show goes the other way and puts a
 * stored value or the key on the toggles, with changingPage set so that the resulting change
 * events record nothing. AutoAnswer joins the two: it shows the key silently and then records it
 * once. The editor entries set the key and the answers on which other elements depend.
 */
#include "resource_ui/elements/inputs/InputElementToggleView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementToggleData.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementToggleView) {
  engine::RegisterClass<InputElementToggleView>("Quorvanta.UI.ResourceUI.InputElementToggleView",
                                                kSystemModule, registry);
}

namespace {

// Accepts a null pair, so Draw can go on without toggles when the template lacks that node.
engine::Toggle* ToggleAt(engine::Transform* pair, const char* name) {
  engine::Transform* node = pair ? pair->Find(name) : nullptr;
  return node ? node->sceneObject()->GetComponent<engine::Toggle>() : nullptr;
}

// Uses the CanvasGroup, not the toggle's own interactable flag. Unlocking therefore does not make
// a toggle operable again that Draw disabled because the scene answers it.
void SetInteractive(engine::Toggle* toggle, bool interactive) {
  if (toggle == nullptr) return;
  if (auto* group = toggle->sceneObject()->GetComponent<engine::CanvasGroup>())
    group->interactable(interactive);
}

}  // namespace

// A copied view has to refer to its own pair, not to the toggles of its source.
void InputElementToggleView::RemapRefs(const engine::RefRemap& remap) {
  InputElementView::RemapRefs(remap);
  remap(toggleGroup);
  remap(trueToggle);
  remap(falseToggle);
}

// Null without a record or with one of another type, so callers check before use.
InputElementToggleData* InputElementToggleView::toggleData() const {
  return dynamic_cast<InputElementToggleData*>(data.get());
}

// Binds the toggles after the base has drawn, then applies what the record asks for. Without a
// toggle record the toggles are still bound, but Answer returns early.
void InputElementToggleView::Draw(std::shared_ptr<UIData> record) {
  InputElementView::Draw(std::move(record));
  engine::Transform* pair = transform()->Find(kPairRoute);
  if (pair) toggleGroup = pair->sceneObject()->GetComponent<engine::ToggleGroup>();
  trueToggle = ToggleAt(pair, "True");
  falseToggle = ToggleAt(pair, "False");
  // Weak, so a toggle event that arrives after the view is gone is dropped.
  engine::Ref<InputElementToggleView> self(this);
  for (engine::Toggle* toggle : {trueToggle.get(), falseToggle.get()}) {
    if (toggle == nullptr) continue;
    toggle->onValueChanged.AddListener(this, [self](bool isOn) {
      if (self) self->Answer(isOn);
    });
  }
  InputElementToggleData* toggle = toggleData();
  if (toggle == nullptr) return;
  auto goals = toggle->actionObject();
  if (goals || toggle->procedureGuide()) {
    // Answered by the scene: not operable, but drawn with the normal look.
    for (engine::Toggle* each : {trueToggle.get(), falseToggle.get()}) {
      if (each == nullptr) continue;
      each->interactable(false);
      engine::ColorBlock colors = each->colors();
      colors.disabledColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
      each->colors(colors);
    }
  }
  // Goals that are already complete lead to an answer after the short delay; otherwise it comes
  // when they complete.
  if (goals) AutoAnswerOnGoals(*goals, kAutoAnswerDelay);
}

// Reads both toggles instead of trusting the event alone. Also called with true by AutoAnswer and
// LockAnswer to record whatever is shown, which is how the branches with neither toggle on are
// reached.
void InputElementToggleView::Answer(bool isOn) {
  // Toggles being set by the program also raise change events; without this check a shown value
  // would be recorded as an answer.
  if (changingPage) return;
  InputElementToggleData* toggle = toggleData();
  if (toggle == nullptr) return;
  const bool trueOn = trueToggle && trueToggle->isOn();
  const bool falseOn = falseToggle && falseToggle->isOn();
  const std::optional<bool> key = toggle->correctBool();
  if (isOn) {
    if (trueOn) {
      // For "True" the key itself is the status, for "False" its opposite. With the key false,
      // "True" records false and "False" records true; without a key both have no status.
      toggle->Answered("True", key);
    } else if (falseOn) {
      toggle->Answered("False", key ? std::optional<bool>(!*key) : std::nullopt);
    } else if (feedbackElement && feedbackElement->submitted()) {
      // A question submitted blank counts as wrong; before that, a blank one merely has no status.
      toggle->Answered("", false);
    } else {
      toggle->Answered("", std::nullopt);
    }
    return;
  }
  // The toggle that went on records the answer.
  if (trueOn || falseOn) return;
  // Both toggles are off now, so the earlier answer is withdrawn.
  toggle->Answered("", std::nullopt);
}

// None switches both toggles off. The previous flag is restored instead of cleared, so a call made
// during ChangePage does not end that method's guard early.
void InputElementToggleView::Show(std::optional<bool> value) {
  const bool was = changingPage;
  changingPage = true;
  if (trueToggle) trueToggle->isOn(value.value_or(false));
  if (falseToggle) falseToggle->isOn(value.has_value() && !*value);
  if (trueToggle && !value) trueToggle->isOn(false);
  changingPage = was;
}

void InputElementToggleView::AutoAnswer() {
  InputElementToggleData* toggle = toggleData();
  if (toggle == nullptr) return;
  const std::optional<bool> key = toggle->correctBool();
  const bool was = changingPage;
  changingPage = true;
  Show(key);
  // The flag must be back before Answer runs, or Answer would return at once. With the key false,
  // Show turns "False" on and Answer records "False" as right.
  changingPage = was;
  Answer(true);
}

// Keeps the guard up across the base call. In challenge mode the base may call LockAnswer, which
// calls Answer while the toggles still show the former page; that mark would otherwise be recorded
// for the new one.
void InputElementToggleView::ChangePage() {
  changingPage = true;
  InputElementView::ChangePage();
  if (InputElementToggleData* toggle = toggleData())
    Show(engine::Culture::ParseBool(toggle->GetCurrentAnswerAttempt().answer));
  changingPage = false;
}

// Records before closing, so a locked question has an entry even when it was left blank.
void InputElementToggleView::LockAnswer(bool locked) {
  if (locked) Answer(true);
  SetInteractive(trueToggle.get(), !locked);
  SetInteractive(falseToggle.get(), !locked);
}

// Editors see the key on the toggles, others the current attempt. Show keeps both from being
// recorded, so leaving edit mode brings the learner's own answer back.
void InputElementToggleView::OnAdminEditMode(bool adminEditMode) {
  InputElementView::OnAdminEditMode(adminEditMode);
  InputElementToggleData* toggle = toggleData();
  if (toggle == nullptr) return;
  Show(adminEditMode ? toggle->correctBool()
                     : engine::Culture::ParseBool(toggle->GetCurrentAnswerAttempt().answer));
}

std::shared_ptr<OptionData> InputElementToggleView::SetCorrectAnswerEditorOptionData() {
  engine::Ref<InputElementToggleView> self(this);
  return std::make_shared<OptionData>(
      "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"), engine::Delegate<>([self] {
        DialogManager::ShowSimpleList(
            {"True", "False", "No Answer"}, engine::Delegate<int32_t>([self](int32_t index) {
              if (!self || !self->toggleData()) return;
              // The index is the position in the list above, so the two must be changed together.
              if (index == 0) self->toggleData()->correctBool(true);
              if (index == 1) self->toggleData()->correctBool(false);
              if (index == 2) self->toggleData()->correctBool(std::nullopt);
            }),
            "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"));
      }));
}

// Lets an editor tick the answers that matter to a dependent element. "Not Answered" stands for
// the empty answer text. `prefilled` is read only before the dialog opens and need not live longer
// than this call.
void InputElementToggleView::AnswerDependentElementOptionAction(
    AnswerDependentCallback callback, const std::vector<std::string>* prefilled) {
  DialogManager::Flags presets;
  if (prefilled) {
    const auto has = [prefilled](const std::string& text) {
      return std::find(prefilled->begin(), prefilled->end(), text) != prefilled->end();
    };
    // Same order as the titles below and as kAnswers, because ticks are matched by position.
    presets =
        std::make_shared<std::vector<bool>>(std::vector<bool>{has("True"), has("False"), has("")});
  }
  // Copied now, since the dialog's action may run when this view or its record has changed.
  const std::string elementId = data ? data->id : std::string();
  DialogManager::ShowCheckboxList(
      {"True", "False", "Not Answered"},
      engine::Delegate<DialogManager::Flags>([callback, elementId](DialogManager::Flags ticked) {
        auto answers = std::make_shared<std::vector<std::string>>();
        static const char* kAnswers[] = {"True", "False", ""};
        // Ticks on, off, on give the answers "True" and "". A null result gives none.
        for (size_t i = 0; ticked && i < ticked->size() && i < 3; ++i) {
          if ((*ticked)[i]) answers->push_back(kAnswers[i]);
        }
        if (!callback) return;
        // No tick at all means no dependency, the same result as the delete button.
        if (answers->empty())
          callback(nullptr);
        else
          callback(std::make_shared<AnswerDependentPropertyData>(
              elementId, std::move(answers), AnswerDependentPropertyData::Mode::Hidden));
      }),
      "Set Answer Dependent Options", data ? data->label() : std::string(),
      FontAwesomeSolidHelper::GetIcon("question"), engine::Delegate<>([callback] {
        if (callback) callback(nullptr);
      }),
      "Delete Answer Dependent Property", presets);
}

OptionDataList InputElementToggleView::EditorOptions() {
  OptionDataList list = InputElementView::EditorOptions();
  UseOwnCorrectAnswerOption(list);
  // Placed after the swap and at the front, so it becomes the first entry of the menu.
  list.options.insert(list.options.begin(), AddOnEditors::SetActionObjectEditorOptionData(*this));
  return list;
}

void InputElementToggleView::SetLayoutHorizontal() {
  InputElementView::SetLayoutHorizontal();
  const InputElementToggleData* toggle = toggleData();
  // Without a record the pair is laid out beside the label. The last argument is the room kept
  // free for a visible feedback mark.
  PlaceControlHorizontal(toggleGroup.get(), toggle && toggle->isVertical(), 26.0f);
}

void InputElementToggleView::SetLayoutVertical() {
  InputElementView::SetLayoutVertical();
  const InputElementToggleData* toggle = toggleData();
  PlaceControlVertical(toggleGroup.get(), toggle && toggle->isVertical());
}

}  // namespace Quorvanta::UI::ResourceUI
