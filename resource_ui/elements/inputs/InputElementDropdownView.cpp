/*
 * Shows a question's options in a dropdown and turns a pick into a judged answer. Draw connects
 * the control's toggle and close callbacks and fills its list; a pick runs Answer, which compares
 * it with the key, reports it to the record and then refreshes the text. The focus flag doubles as
 * the open state, and Show switches the list and the window's blocker together. In edit mode the
 * control displays the key in place of the learner's answer. The editor dialogs write to the
 * record, whose setters call back into this view.
 */
#include "resource_ui/elements/inputs/InputElementDropdownView.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementDropdownData.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/shell/WindowBlocker.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementDropdownView) {
  engine::RegisterClass<InputElementDropdownView>(
      "Quorvanta.UI.ResourceUI.InputElementDropdownView", kSystemModule, registry);
}

namespace {

using engine::RectTransform;

}  // namespace

void InputElementDropdownView::RemapRefs(const engine::RefRemap& remap) {
  InputElementView::RemapRefs(remap);
  remap(dropdown);
}

InputElementDropdownData* InputElementDropdownView::dropdownData() const {
  return dynamic_cast<InputElementDropdownData*>(data.get());
}

void InputElementDropdownView::Draw(std::shared_ptr<UIData> record) {
  InputElementView::Draw(std::move(record));
  if (engine::Transform* node = transform()->Find(kControlRoute))
    dropdown = node->sceneObject()->GetComponent<QuorvantaDropdown>();
  // The callbacks hold a checked reference, because the control may call them when the view is
  // gone. Without a control the two calls below return at once.
  if (dropdown) {
    engine::Ref<InputElementDropdownView> self(this);
    dropdown->Initialize(
        [self] {
          if (self) self->Toggle();
        },
        [self] {
          if (self) self->Close();
        });
  }
  SetDropdownOptions();
  SetText();
}

void InputElementDropdownView::SetDropdownOptions() {
  InputElementDropdownData* record = dropdownData();
  if (record == nullptr || !dropdown) return;
  // A display copy is shuffled; the stored order is what a save writes.
  const auto stored = record->options();
  std::vector<std::string> order(stored->begin(), stored->end());
  if (record->shuffle() && order.size() > 1) {
    // Each option gets a random number and the list is sorted by it: A, B, C with 70, 12, 45
    // becomes B, C, A. Comparing the numbers alone leaves options with equal numbers in stored
    // order. Every call draws new numbers, so a rebuild changes the order again.
    std::vector<std::pair<uint32_t, std::string>> keyed;
    for (auto& option : order)
      keyed.emplace_back(engine::Random::Default().NextUInt(), std::move(option));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    order.clear();
    for (auto& entry : keyed)
      order.push_back(std::move(entry.second));
  }
  engine::Ref<InputElementDropdownView> self(this);
  std::vector<QuorvantaDropdown::DropdownOption> options;
  // The callback receives the option's text, not its position, so shuffling has no effect on the
  // comparison with the key.
  for (const std::string& text : order)
    options.emplace_back(text, record->id, [self](const std::string& answer) {
      if (self) self->Answer(answer);
    });
  dropdown->SetDropdownOptions(std::move(options));
}

void InputElementDropdownView::SetText() {
  InputElementDropdownData* record = dropdownData();
  if (record == nullptr || !dropdown) return;
  dropdown->SetText(adminEditMode() ? record->correctAnswer()
                                    : record->GetCurrentAnswerAttempt().answer);
}

void InputElementDropdownView::Show(bool show) {
  auto* window = GetComponentInParent<ResourceWindowView>(true);
  if (show) {
    engine::Ref<InputElementDropdownView> self(this);
    // The blocker gets Close as its action, so it can shut the list as the control does.
    WindowExtensions::ShowBlocker(window, engine::Delegate<>([self] {
                                    if (self) self->Close();
                                  }),
                                  true);
  } else {
    WindowExtensions::HideBlocker(window);
  }
  if (dropdown) dropdown->Show(show);
}

// A focused dropdown counts as open, so the new state is the opposite of the focus flag.
void InputElementDropdownView::Toggle() {
  const bool open = !hasFocus();
  Show(open);
  hasFocus(open);
}

void InputElementDropdownView::Close() {
  Show(false);
  hasFocus(false);
}

void InputElementDropdownView::Answer(const std::string& answer) {
  Show(false);
  if (InputElementDropdownData* record = dropdownData()) {
    // The status has three outcomes. With the key "Paris", the pick "Paris" is true and "paris" is
    // false; an empty answer stays without a status until the feedback element is submitted, and
    // is false from then on.
    std::optional<bool> status;
    if (!answer.empty())
      status = answer == record->correctAnswer();
    else if (feedbackElement && feedbackElement->submitted())
      status = false;
    record->Answered(answer, status);
  }
  // Reads the attempt, so it has to come after Answered has updated it.
  SetText();
  WindowExtensions::HideBlocker(GetComponentInParent<ResourceWindowView>(true));
  hasFocus(false);
}

// The list is rebuilt after the base paste, so that it shows the options the record holds then.
void InputElementDropdownView::PasteTo(const UIData& source) {
  InputElementView::PasteTo(source);
  SetDropdownOptions();
}

void InputElementDropdownView::OnAdminEditMode(bool adminEditMode) {
  InputElementView::OnAdminEditMode(adminEditMode);
  SetText();
}

// The current answer id depends on the group's page, so reading the text again brings up the
// answer that belongs to the new page.
void InputElementDropdownView::ChangePage() {
  SetText();
  InputElementView::ChangePage();
}

void InputElementDropdownView::LockAnswer(bool locked) {
  InputElementDropdownData* record = dropdownData();
  // Locking sends the current answer through Answer once more, which judges it again: an empty one
  // that has been submitted now becomes false. It also closes the list before the control is
  // disabled. Unlocking only enables the control.
  if (locked && record) Answer(record->GetCurrentAnswerAttempt().answer);
  if (dropdown) dropdown->interactable(!locked);
}

void InputElementDropdownView::SetFocus(bool focused) {
  InputElementView::SetFocus(focused);
  if (!focused) Show(false);
}

std::shared_ptr<OptionData> InputElementDropdownView::SetCorrectAnswerEditorOptionData() {
  engine::Ref<InputElementDropdownView> self(this);
  return std::make_shared<OptionData>(
      "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"), engine::Delegate<>([self] {
        if (!self || !self->dropdownData()) return;
        auto texts = *self->dropdownData()->options();
        texts.push_back("No Answer");
        // "No Answer" is appended last, so its index equals the number of real options. With three
        // options, 0 to 2 store that text as the key and 3 removes the key entry. The list is
        // captured as a copy, so an index still means the same text if the options change while
        // the dialog is open.
        const size_t count = texts.size() - 1;
        DialogManager::ShowSimpleList(
            texts, engine::Delegate<int32_t>([self, texts, count](int32_t index) {
              InputElementDropdownData* record = self ? self->dropdownData() : nullptr;
              if (record == nullptr || index < 0) return;
              const auto at = static_cast<size_t>(index);
              if (at < count)
                record->correctAnswer(texts[at]);
              else
                record->correctAnswer(std::nullopt);
            }),
            "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"));
      }));
}

OptionDataList InputElementDropdownView::EditorOptions() {
  engine::Ref<InputElementDropdownView> self(this);
  OptionDataList list;
  list.options.push_back(std::make_shared<OptionData>(
      "Set Answer Options", FontAwesomeSolidHelper::GetIcon("list_ul"), engine::Delegate<>([self] {
        if (!self || !self->dropdownData()) return;
        std::string joined;
        const auto current = self->dropdownData()->options();
        for (size_t i = 0; i < current->size(); ++i)
          joined += (i ? "," : "") + (*current)[i];
        // Split at every comma, untrimmed: empty pieces stay as empty options.
        DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
            "Answers (Comma Separated)", engine::Delegate<std::string>([self](std::string text) {
              if (!self || !self->dropdownData()) return;
              auto parts = std::make_shared<std::vector<std::string>>();
              size_t start = 0;
              // For "red,blue" the comma at 3 yields "red" and moves the start to 4; no comma
              // follows, so the rest, "blue", is added after the loop. A text without a comma thus
              // becomes a single option.
              for (size_t cut; (cut = text.find(',', start)) != std::string::npos; start = cut + 1)
                parts->push_back(text.substr(start, cut - start));
              parts->push_back(text.substr(start));
              self->dropdownData()->options(parts);
            }),
            joined, nullptr)};
        DialogManager::ShowPrompt(fields, "Set Answer Options", "Set Answer Options",
                                  FontAwesomeSolidHelper::GetIcon("question"),
                                  engine::Delegate<>([] {}), "Cancel");
      })));
  // The flag read here chooses the label when the menu is built; the action reads it again and
  // inverts the value it finds then.
  const bool shuffled = dropdownData() && dropdownData()->shuffle();
  list.options.push_back(std::make_shared<OptionData>(
      shuffled ? "Don't Shuffle Answers" : "Shuffle Answers",
      FontAwesomeSolidHelper::GetIcon("random"), engine::Delegate<>([self] {
        if (self && self->dropdownData())
          self->dropdownData()->shuffle(!self->dropdownData()->shuffle());
      })));
  OptionDataList base = InputElementView::EditorOptions();
  for (auto& option : base.options)
    list.options.push_back(std::move(option));
  return list;
}

void InputElementDropdownView::SetLayoutHorizontal() {
  InputElementView::SetLayoutHorizontal();
  auto* rect = dropdown ? dropdown->rectTransform() : nullptr;
  if (rect == nullptr) return;
  const InputElementDropdownData* record = dropdownData();
  const bool vertical = record && record->isVertical();
  // The feedback element is consulted only after FeedbackMarkActive() has returned true. A missing
  // record is laid out as not vertical.
  PlaceBesideLabel(*rect, vertical, FeedbackMarkActive() && feedbackElement->enabled(), 28.0f);
  // The control arranges its own parts after its rectangle has been placed.
  dropdown->SetLayoutHorizontal();
}

void InputElementDropdownView::SetLayoutVertical() {
  InputElementView::SetLayoutVertical();
  auto* rect = dropdown ? dropdown->rectTransform() : nullptr;
  if (rect == nullptr) return;
  const InputElementDropdownData* record = dropdownData();
  const bool vertical = record && record->isVertical();
  const float top = topContentHeight();
  // Beside the label the control is centred: with a content height of 60 and a kMinHeight of 40
  // the inset would be 10. In the vertical layout it starts below that content, at inset 60.
  rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                      vertical ? top : (top - kMinHeight) / 2.0f, kMinHeight);
  dropdown->SetLayoutVertical();
}

void InputElementDropdownView::AnswerDependentElementOptionAction(
    AnswerDependentCallback callback, const std::vector<std::string>* prefilled) {
  InputElementDropdownData* record = dropdownData();
  auto options = record ? record->options() : nullptr;
  const std::vector<std::string> texts = options ? *options : std::vector<std::string>{};
  DialogManager::Flags presets;
  // With options A, B, C and a prefilled B the flags are false, true, false; with nothing
  // prefilled no flags are passed. The prefilled list is read only here and not captured, so it
  // need not outlive this call.
  if (prefilled && !prefilled->empty()) {
    presets = std::make_shared<std::vector<bool>>();
    for (const std::string& text : texts)
      presets->push_back(std::find(prefilled->begin(), prefilled->end(), text) != prefilled->end());
  }
  const std::string elementId = data ? data->id : std::string();
  DialogManager::ShowCheckboxList(
      texts,
      engine::Delegate<DialogManager::Flags>(
          [callback, elementId, texts](DialogManager::Flags ticked) {
            auto answers = std::make_shared<std::vector<std::string>>();
            // The flags are matched to the texts by position, and the loop stops at the shorter of
            // the two. A null result ticks nothing.
            for (size_t i = 0; ticked && i < ticked->size() && i < texts.size(); ++i) {
              if ((*ticked)[i]) answers->push_back(texts[i]);
            }
            if (!callback) return;
            // Ticking nothing has the same effect as the delete button: the callback gets null
            // instead of a property with an empty answer list.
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

}  // namespace Quorvanta::UI::ResourceUI
