/*
 * Draws a question as a list of options, each marked true or false with its own pair of toggles,
 * and turns the marks into one answer. Draw runs the base drawing, then AddToggleOptions makes a
 * row from the registered template for each option without one. A change on a row calls the view's
 * Answer, which may fill in the remaining rows, then gathers text and verdict from the rows and
 * passes both to the record's Answered. Rows carry their own copy of whether the option is true,
 * so judging does not read the key again. The editor entries write options and key to the record.
 */
#include "resource_ui/elements/inputs/InputElementToggleGroupView.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/WindowElementTemplates.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupData.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementToggleGroupView) {
  engine::RegisterClass<InputElementToggleGroupView>(
      "Quorvanta.UI.ResourceUI.InputElementToggleGroupView", kSystemModule, registry);
  engine::RegisterClass<InputElementToggleGroupToggle>(
      "Quorvanta.UI.ResourceUI.InputElementToggleGroupToggle", kSystemModule, registry);
}

namespace {

using engine::RectTransform;

// Shared by the row template and the stacking in SetLayoutVertical, so rows touch without gaps or
// overlap.
constexpr float kRowHeight = 30.0f;

// Null when the child is missing or carries no Toggle; the row's methods check for that before
// each use.
engine::Toggle* ToggleAt(engine::Transform* root, const char* name) {
  engine::Transform* node = root->Find(name);
  return node ? node->sceneObject()->GetComponent<engine::Toggle>() : nullptr;
}

}  // namespace

// ---- a row

void InputElementToggleGroupToggle::RegisterTemplate() {
  // AddToggleOption calls this for each new row, so a template that is already registered must end
  // the call here.
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({300.0f, kRowHeight});
    root.AddComponent<engine::CanvasGroup>();
    // The two toggles of a row exclude each other; both may be off.
    auto* group = root.AddComponent<engine::ToggleGroup>();
    group->allowSwitchOff = true;
    // These child names are what Initialize searches for; a renamed child would leave the row's
    // reference null.
    for (const char* name : {"True", "False"}) {
      engine::Toggle* toggle = CreateToggle(root.transform(), name, name);
      toggle->SetIsOnWithoutNotify(false);
      toggle->group(group);
    }
    CreateText(root.transform(), "Label", "")->fontSize(WindowElementTemplates::kTextSize);
  });
}

// A copied row must point at its own toggles and label, not at those of the row it was copied
// from.
void InputElementToggleGroupToggle::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(trueToggle);
  remap(falseToggle);
  remap(label);
}

// "True" is asked first, so it wins should both toggles ever be on. A missing toggle counts as
// off.
std::optional<bool> InputElementToggleGroupToggle::userAnswer() const {
  if (trueToggle && trueToggle->isOn()) return true;
  if (falseToggle && falseToggle->isOn()) return false;
  return std::nullopt;
}

// Compares the mark with the truth of the option: a false option marked "False" gives false ==
// false, so the row is right; the same option marked "True" is wrong.
std::optional<bool> InputElementToggleGroupToggle::answer() const {
  const std::optional<bool> marked = userAnswer();
  if (!marked) return std::nullopt;
  return *marked == correctAnswer;
}

// Binds the row to the children of its template copy and reports toggle changes to the parent. The
// text set here also identifies the option later: AddToggleOption compares it to find existing
// rows, and GetAnswer returns it.
void InputElementToggleGroupToggle::Initialize(const std::string& text, bool isCorrect,
                                               InputElementToggleGroupView* parent) {
  trueToggle = ToggleAt(transform(), "True");
  falseToggle = ToggleAt(transform(), "False");
  if (engine::Transform* node = transform()->Find("Label"))
    label = node->sceneObject()->GetComponent<engine::Text>();
  // The listener holds a weak reference, so a toggle that changes after the view is gone does
  // nothing.
  engine::Ref<InputElementToggleGroupView> owner(parent);
  for (engine::Toggle* toggle : {trueToggle.get(), falseToggle.get()}) {
    if (toggle == nullptr) continue;
    // The new state is ignored because Answer reads the marks of the whole group anew.
    toggle->onValueChanged.AddListener(this, [owner](bool) {
      if (owner) owner->Answer();
    });
  }
  if (label) label->text(text);
  correctAnswer = isCorrect;
}

// A false option marked "True" adds nothing to the recorded text; that mistake shows only in the
// status that Answer derives from answer().
std::string InputElementToggleGroupToggle::GetAnswer() const {
  const bool trueOn = trueToggle && trueToggle->isOn();
  return trueOn && correctAnswer && label ? label->text() : std::string();
}

// Sets the toggles through the notifying setter, so the parent's Answer can run again before this
// returns.
void InputElementToggleGroupToggle::AutoAnswer(bool value) {
  if (trueToggle) trueToggle->isOn(value);
  if (falseToggle) falseToggle->isOn(!value);
}

// ---- the group view

void InputElementToggleGroupView::RemapRefs(const engine::RefRemap& remap) {
  InputElementView::RemapRefs(remap);
  for (auto& row : toggles)
    remap(row);
}

// Null when there is no record or it is of another type.
InputElementToggleGroupData* InputElementToggleGroupView::groupData() const {
  return dynamic_cast<InputElementToggleGroupData*>(data.get());
}

// The base step that looks up the label and registers its link actions is passed over on purpose.
void InputElementToggleGroupView::SetLabel() {
  // Only the object's name: a group shows no label text.
  UIView::SetLabel();
}

// Left empty so that the base Draw and PasteTo neither look up a feedback mark nor bind its submit
// action for a group.
void InputElementToggleGroupView::SetFeedbackElement() {}

// The base comes first because AddToggleOptions works from the record held in `data`.
void InputElementToggleGroupView::Draw(std::shared_ptr<UIData> record) {
  InputElementView::Draw(std::move(record));
  AddToggleOptions();
}

// Only adds: rows that exist keep their place and marks, and a new option gets its row after them.
void InputElementToggleGroupView::AddToggleOptions() {
  InputElementToggleGroupData* group = groupData();
  if (group == nullptr) return;
  const auto stored = group->options();
  // A display copy is shuffled; the stored order is what a save writes.
  std::vector<std::string> order(stored->begin(), stored->end());
  // Gives each option a random key and sorts by it. Options A, B, C with keys 7, 2, 5 come out as
  // B, C, A; equal keys keep their stored order.
  if (group->shuffle() && order.size() > 1) {
    std::vector<std::pair<uint32_t, std::string>> keyed;
    for (auto& option : order)
      keyed.emplace_back(engine::Random::Default().NextUInt(), std::move(option));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The strings were moved into `keyed`, so the emptied ones must go before the sorted ones are
    // put back.
    order.clear();
    for (auto& entry : keyed)
      order.push_back(std::move(entry.second));
  }
  for (const std::string& option : order) {
    // A redraw may shuffle differently, but options already listed keep their first position here,
    // and duplicates are listed once.
    if (std::find(displayOptions.begin(), displayOptions.end(), option) == displayOptions.end())
      displayOptions.push_back(option);
    AddToggleOption(option);
  }
}

// Makes one row for the option. Needs a group record in `data`, which AddToggleOptions has checked
// before calling.
void InputElementToggleGroupView::AddToggleOption(const std::string& option) {
  for (const auto& row : toggles) {
    // The label text is the row's identity: drawing again, or an option stored twice, does not
    // create a second row.
    if (row && row->label && row->label->text() == option) return;
  }
  InputElementToggleGroupToggle::RegisterTemplate();
  engine::Transform* content = transform()->Find(kContentRoute);
  // Without a content node the row is placed directly under the view.
  engine::SceneObject* made =
      engine::Instantiate(engine::Resources::LoadTemplate(InputElementToggleGroupToggle::kTemplate),
                          content ? content : transform());
  if (made == nullptr) return;
  made->name(option);
  auto* row = made->AddComponent<InputElementToggleGroupToggle>();
  // The row's truth is taken from the key as it stands now, by exact text. With the key "A,C", the
  // rows A and C are true and B is false.
  const std::vector<std::string> key = groupData()->correctAnswers();
  row->Initialize(option, std::find(key.begin(), key.end(), option) != key.end(), this);
  toggles.emplace_back(row);
  SetDirty();
}

// With options A to D and the key "A,C", marking A and C "True" lets B and D be filled in as
// "False". If B is also marked "True", or C is still unmarked, the first loop returns before any
// row is touched.
bool InputElementToggleGroupView::AutoAnswerFalseToggles() {
  for (const auto& row : toggles) {
    if (!row) continue;
    const bool trueOn = row->trueToggle && row->trueToggle->isOn();
    if (row->correctAnswer != trueOn) return false;
  }
  for (const auto& row : toggles) {
    // Past the first loop an unmarked row must be a false option, so AutoAnswer() marks it
    // "False". Each mark can call Answer again and fill further rows from there, hence the fresh
    // look at userAnswer() for each row.
    if (row && !row->userAnswer()) row->AutoAnswer();
  }
  return true;
}

// Fills the remaining rows first, then builds text and status from the result. Filling can lead
// back into this method, but the outer call reads the rows afterwards, so the last record covers
// the final marks.
void InputElementToggleGroupView::Answer() {
  InputElementToggleGroupData* group = groupData();
  if (group == nullptr) return;
  AutoAnswerFalseToggles();
  // Starts as right and can only get worse: one wrong row makes it false, one unmarked row makes
  // it none. Marks that are right, wrong and missing give true, false and then none.
  std::optional<bool> status = true;
  std::string text;
  for (const auto& row : toggles) {
    if (!row) continue;
    const std::optional<bool> judged = row->answer();
    if (!judged)
      status.reset();
    else if (status && !*judged)
      status = false;
    const std::string part = row->GetAnswer();
    // Texts follow the row order, so a shuffled group can record "C,A" where an unshuffled one
    // records "A,C".
    if (!part.empty()) text += (text.empty() ? "" : ",") + part;
  }
  // Once one row is unmarked the group has no status, whatever the other rows say.
  for (const auto& row : toggles) {
    if (row && !row->answer()) status.reset();
  }
  group->Answered(text, status);
}

// Records the marks before the rows are closed. Locking goes through the CanvasGroup that the
// template puts on each row, which covers both toggles at once.
void InputElementToggleGroupView::LockAnswer(bool locked) {
  if (locked) Answer();
  for (const auto& row : toggles) {
    if (!row) continue;
    if (auto* fader = row->sceneObject()->GetComponent<engine::CanvasGroup>())
      fader->interactable(!locked);
  }
}

void InputElementToggleGroupView::OnAdminEditMode(bool adminEditMode) {
  InputElementView::OnAdminEditMode(adminEditMode);
}

void InputElementToggleGroupView::AddOption() {
  engine::Ref<InputElementToggleGroupView> self(this);
  DialogManager::ShowPrompt("Option", engine::Delegate<std::string>([self](std::string text) {
                              if (!self || !self->groupData()) return;
                              // This is the stored list itself, or a fresh one when none was
                              // stored. It therefore has to be handed back through options(),
                              // which also lets a drawn view add the row. A text already in the
                              // list is ignored.
                              auto list = self->groupData()->options();
                              if (std::find(list->begin(), list->end(), text) != list->end())
                                return;
                              list->push_back(text);
                              self->groupData()->options(list);
                            }),
                            "Add Option", "Add Option", nullptr, engine::Delegate<>(), "Cancel");
}

// Offers the options as a checkbox list with the present key ticked. Ticks are matched to options
// by position: options A, B, C with ticks on, off, on store the key "A,C".
std::shared_ptr<OptionData> InputElementToggleGroupView::SetCorrectAnswerEditorOptionData() {
  engine::Ref<InputElementToggleGroupView> self(this);
  return std::make_shared<OptionData>(
      "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"), engine::Delegate<>([self] {
        if (!self || !self->groupData()) return;
        const auto options = self->groupData()->options();
        const std::vector<std::string> key = self->groupData()->correctAnswers();
        auto presets = std::make_shared<std::vector<bool>>();
        for (const auto& option : *options)
          presets->push_back(std::find(key.begin(), key.end(), option) != key.end());
        DialogManager::ShowCheckboxList(
            *options,
            engine::Delegate<DialogManager::Flags>([self, options](DialogManager::Flags ticked) {
              if (!self || !self->groupData()) return;
              std::vector<std::string> chosen;
              // A null result or one with no ticks leaves `chosen` empty, which removes the key.
              for (size_t i = 0; ticked && i < ticked->size() && i < options->size(); ++i) {
                if ((*ticked)[i]) chosen.push_back((*options)[i]);
              }
              self->groupData()->correctAnswers(chosen);
            }),
            "Set Correct Answers", "Set Correct Answers", FontAwesomeSolidHelper::GetIcon("check"),
            engine::Delegate<>([self] {
              if (self && self->groupData()) self->groupData()->correctAnswer(std::nullopt);
            }),
            "No Answer", presets);
      }));
}

OptionDataList InputElementToggleGroupView::EditorOptions() {
  OptionDataList list = InputElementView::EditorOptions();
  for (auto& option : list.options) {
    // Entries are recognised by their title, so it must read the same here and where the entry is
    // built. The entry keeps its position in the menu.
    if (option && option->text == "Set Correct Answer") option = SetCorrectAnswerEditorOptionData();
  }
  // Options are added from the edit menu.
  engine::Ref<InputElementToggleGroupView> self(this);
  list.options.insert(list.options.begin(), std::make_shared<OptionData>("Add Option", nullptr,
                                                                         engine::Delegate<>([self] {
                                                                           if (self)
                                                                             self->AddOption();
                                                                         })));
  return list;
}

void InputElementToggleGroupView::SetLayoutHorizontal() {
  InputElementView::SetLayoutHorizontal();
  for (const auto& row : toggles) {
    auto* rect = row ? dynamic_cast<RectTransform*>(row->transform()) : nullptr;
    if (rect == nullptr) continue;
    // Anchored to the full width at the top edge. Zero horizontal offsets then make the row as
    // wide as its parent, while the vertical offsets are left to SetLayoutVertical.
    rect->anchorMin({0.0f, 1.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->pivot({0.5f, 1.0f});
    rect->offsetMin({0.0f, rect->offsetMin().y});
    rect->offsetMax({0.0f, rect->offsetMax().y});
  }
}

// Stacks the rows from the top: three rows get insets 0, 30 and 60, and the view needs at least
// 90. An empty reference takes no space.
void InputElementToggleGroupView::SetLayoutVertical() {
  InputElementView::SetLayoutVertical();
  float inset = 0.0f;
  for (const auto& row : toggles) {
    auto* rect = row ? dynamic_cast<RectTransform*>(row->transform()) : nullptr;
    if (rect == nullptr) continue;
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, inset, kRowHeight);
    inset += kRowHeight;
  }
  // Raises the height when the rows need more, and leaves a larger height from the base as it is.
  minHeight(std::max(minHeight(), inset));
}

}  // namespace Quorvanta::UI::ResourceUI
