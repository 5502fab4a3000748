// The view base of every question input (see the header for its parts and template).
//
// In this file, top to bottom:
//   - the frame (`BuildFrame`) and the keyboard focus (`focusedInput` ... `SetFocus`,
//     `OnDestroy`);
//   - placing answer controls beside the label (`labelContentXAnchor` ...
//     `PlaceControlVertical`);
//   - answering by itself (`UseOwnCorrectAnswerOption`, `AutoAnswerOnGoals`);
//   - drawing (`Draw`, `PasteTo`, `SetStepNumber`, `SetLabel`) and the label's links
//     (`SetLabelLinkActions`, `RegisterLinkActions`);
//   - feedback and pages (`SetFeedbackElement`, `SetFeedbackElementStatus`, `OnPGCompleted`,
//     `ChangePage`) and `Delete`;
//   - the editor entries (`PointsFromText`, `SetCorrectAnswerEditorOptionData` ...
//     `ShowAnswerDependentPrompt`, `EditorOptions`);
//   - layout (`CalculateLayoutInputHorizontal` ... `SetLayoutVertical`).
#include "resource_ui/elements/inputs/InputElementView.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/Note.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/WindowElementTemplates.h"
#include "resource_ui/elements/editors/AddOnTargetEditors.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementData.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/KeyboardFocus.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementView) {
  engine::RegisterClass<InputElementView>("Quorvanta.UI.ResourceUI.InputElementView", kSystemModule,
                                          registry);
}

namespace {

using engine::RectTransform;
using engine::Vector2;

// Null for a null component as well as for one without a RectTransform, so layout code can pass
// optional parts straight in.
RectTransform* RectOf(const engine::Component* component) {
  return component ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}

std::shared_ptr<OptionData> Entry(const std::string& text, const char* icon,
                                  engine::Delegate<> action) {
  return std::make_shared<OptionData>(text, FontAwesomeSolidHelper::GetIcon(icon),
                                      std::move(action));
}

// A column against the left or right edge, stretched over the full height.
void Column(RectTransform* rect, bool right, float width) {
  // Both anchors lie on the same edge, so the offsets alone give the width. On the right with a
  // width of 20 they run from -20 to 0, on the left from 0 to 20.
  if (rect == nullptr) return;
  rect->anchorMin({right ? 1.0f : 0.0f, 0.0f});
  rect->anchorMax({right ? 1.0f : 0.0f, 1.0f});
  rect->pivot({right ? 1.0f : 0.0f, 1.0f});
  rect->offsetMin({right ? -width : 0.0f, 0.0f});
  rect->offsetMax({right ? 0.0f : width, 0.0f});
}

// Looks at the object's own active flag, not at its parents: a part inside a hidden parent still
// counts as shown.
bool Shown(const engine::Component* component) {
  return component != nullptr && component->sceneObject()->activeSelf();
}

}  // namespace

// Adds number, label and feedback mark to the common window frame. The drawing steps later find
// these children by route, so their names and nesting must agree with the route constants.
void InputElementView::BuildFrame(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  WindowElementTemplates::BuildFrame(root);
  // Relies on the frame built just before to contain this path; the children below are attached to
  // it.
  engine::Transform* content = root.transform()->Find("WindowElement/Content");
  engine::SceneObject* number = CreateUIObject("Number", content);
  CreateText(number->transform(), "Text", "")->fontSize(WindowElementTemplates::kTextSize);
  engine::Text* label = CreateText(content, "Label", "");
  label->fontSize(WindowElementTemplates::kTextSize);
  // Sits on the same object as the text, because SetLabel looks for a Label component on the node
  // it finds.
  label->sceneObject()->AddComponent<Label>();
  FeedbackElement::Create(content);
}

// One slot shared by all inputs, which keeps at most one of them focused. It is returned by
// reference so that hasFocus and OnDestroy can change it.
engine::Ref<InputElementView>& InputElementView::focusedInput() {
  static engine::Ref<InputElementView> focused;
  return focused;
}

// Redirects the cached parts of a copied view to the copy's own children. The drawing steps skip
// their lookup when a reference is set, so a stale one would stay in use.
void InputElementView::RemapRefs(const engine::RefRemap& remap) {
  WindowElementView::RemapRefs(remap);
  remap(numberContainer);
  remap(numberText);
  remap(labelText);
  remap(feedbackElement);
}

// Null when no record is set or it is of another type; most methods here then do nothing or fall
// back to defaults.
InputElementData* InputElementView::inputData() const {
  return dynamic_cast<InputElementData*>(data.get());
}

bool InputElementView::adminEditMode() {
  return AdminEditMode();
}

bool InputElementView::hasFocus() const {
  return focusedInput().get() == this;
}

// Moves the shared focus. Taking it first makes the former holder lose it, so its "focusLost"
// comes before this input's "focusGained".
void InputElementView::hasFocus(bool value) {
  engine::Ref<InputElementView>& focused = focusedInput();
  if (value) {
    if (focused && focused.get() != this) focused->SetFocus(false);
    focused = this;
    SetFocus(true);
    return;
  }
  // An input that does not hold the focus cannot take it away from another one.
  if (focused.get() != this) return;
  // Emptied before the event goes out, so a "focusLost" listener that asks hasFocus() here gets
  // false.
  focused = nullptr;
  SetFocus(false);
}

// Only reports the change to the keyboard handling and to listeners; the slot itself is kept by
// hasFocus. The event name is the object's instance id, so listeners can follow a single input.
void InputElementView::SetFocus(bool focused) {
  if (focused)
    KeyboardFocus::Gain(sceneObject());
  else
    KeyboardFocus::Lose(sceneObject());
  EventManager::Instance()->TriggerEvent(std::to_string(sceneObject()->GetInstanceID()),
                                         focused ? "focusGained" : "focusLost");
}

void InputElementView::OnDestroy() {
  // The static slot outlives the view, so it must not go on naming a destroyed one. No focus event
  // is raised on this path.
  if (focusedInput().get() == this) focusedInput() = nullptr;
  WindowElementView::OnDestroy();
}

// The fraction of the width at which the control begins. A hidden label gives its column to the
// control.
float InputElementView::labelContentXAnchor() const {
  const InputElementData* input = inputData();
  return input && input->hideLabel() ? 0.0f : kLabelColumn;
}

bool InputElementView::FeedbackMarkActive() const {
  return feedbackElement && feedbackElement->sceneObject()->activeSelf();
}

// Sets the horizontal extent of a control and leaves its vertical offsets alone. In vertical
// layout the control has its own line and takes the full width; otherwise it shares the line with
// label, feedback mark and add-on buttons.
void InputElementView::PlaceBesideLabel(engine::RectTransform& rect, bool vertical,
                                        bool feedbackShown, float feedbackInset) const {
  rect.anchorMin({vertical ? 0.0f : labelContentXAnchor(), 1.0f});
  rect.anchorMax({1.0f, 1.0f});
  rect.pivot({0.5f, 1.0f});
  if (vertical) {
    rect.offsetMin({0.0f, rect.offsetMin().y});
    rect.offsetMax({0.0f, rect.offsetMax().y});
    return;
  }
  const float strip = addOnButtonsContainer ? addOnButtonsContainer->minHeight() : 0.0f;
  rect.offsetMin({5.0f, rect.offsetMin().y});
  // Keeps room on the right for the parts shown there. With a feedback inset of 26 and a strip of
  // 30 the right edge moves in by 56, without the mark by 30.
  rect.offsetMax({(feedbackShown ? -feedbackInset : 0.0f) - strip, rect.offsetMax().y});
}

void InputElementView::PlaceControlHorizontal(const engine::Component* control, bool vertical,
                                              float feedbackInset) const {
  if (RectTransform* rect = RectOf(control))
    PlaceBesideLabel(*rect, vertical, FeedbackMarkActive(), feedbackInset);
}

// Reads the top height that CalculateLayoutInputVertical stored, so that pass must have run first.
void InputElementView::PlaceControlVertical(const engine::Component* control, bool vertical) const {
  RectTransform* rect = RectOf(control);
  if (rect == nullptr) return;
  const float top = topContentHeight();
  // Vertical layout puts the control right under the label's line, otherwise it is centred on that
  // line. If kMinHeight were 30, a top height of 50 would give an inset of 50 or 10. The stored
  // top height is at least kMinHeight, so the centred inset does not become negative.
  rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                      vertical ? top : (top - kMinHeight) / 2.0f, kMinHeight);
}

// Swaps the first entry with this title for the one of the actual class and keeps its place. The
// title is the only link between the two, so it has to match exactly.
void InputElementView::UseOwnCorrectAnswerOption(OptionDataList& list) {
  for (auto& option : list.options) {
    if (option && option->text == "Set Correct Answer") {
      option = SetCorrectAnswerEditorOptionData();
      return;
    }
  }
}

// Answers the input once the scene goals are met. Any handler set on these goals before is
// replaced, and the weak reference makes a late completion harmless to a view that is gone.
void InputElementView::AutoAnswerOnGoals(ActionObjectPropertyData& goals, float delay) {
  engine::Ref<InputElementView> self(this);
  goals.onComplete = [self] {
    if (self) self->AutoAnswer();
  };
  // Goals may be complete before the handler is set; the answer is then given after the delay
  // instead of within the drawing.
  if (goals.completed())
    Invoke(engine::Delegate<>([self] {
             if (self) self->AutoAnswer();
           }),
           delay);
}

// The base comes first because the three steps read the record from `data`. They are virtual, so a
// derived view can leave one out, as the toggle group does with number and feedback.
void InputElementView::Draw(std::shared_ptr<UIData> record) {
  WindowElementView::Draw(std::move(record));
  SetStepNumber();
  SetLabel();
  SetFeedbackElement();
}

void InputElementView::PasteTo(const UIData& source) {
  WindowElementView::PasteTo(source);
  // The pasted record can carry a different attempt, so the mark is brought up to date.
  SetFeedbackElement();
}

// Finds the number's parts on the first call and reuses them afterwards. A step number of -1, also
// used when there is no record, means no number and hides the container.
void InputElementView::SetStepNumber() {
  if (!numberContainer) {
    if (engine::Transform* node = transform()->Find(kNumberRoute)) {
      numberContainer = RectOf(node->sceneObject()->GetComponent<RectTransform>());
      if (engine::Transform* text = node->Find("Text"))
        numberText = text->sceneObject()->GetComponent<engine::Text>();
    }
  }
  const InputElementData* input = inputData();
  const int number = input ? input->stepNumber : -1;
  if (numberText) numberText->text(std::to_string(number));
  if (numberContainer) numberContainer->sceneObject()->SetActive(number != -1);
  SetDirty();
}

void InputElementView::SetLabel() {
  WindowElementView::SetLabel();
  if (!labelText) {
    if (engine::Transform* node = transform()->Find(kLabelRoute)) {
      labelText = node->sceneObject()->GetComponent<Label>();
      // Runs when the label is first found, so later calls change the text without registering the
      // link actions again.
      if (labelText) {
        labelText->Initialize("", Label::Format::normal);
        SetLabelLinkActions();
      }
    }
  }
  const InputElementData* input = inputData();
  // The whole label is wrapped in a link, which is what makes a click on it reach the "Link-L"
  // action. A hidden label gets empty text and so offers nothing to click.
  if (labelText && input)
    labelText->SetText(input->hideLabel() ? std::string()
                                          : "<link=\"Link-L\">" + input->label() + "</link>");
}

void InputElementView::SetLabelLinkActions() {
  if (!labelText) return;
  // Each action reaches the view through a weak reference: a label may outlive it.
  engine::Ref<InputElementView> self(this);
  RegisterLinkActions(*labelText, [self]() -> WindowElementView* { return self.get(); });
}

// Ties each link id that may occur in a label to the editor it opens. `target` is asked at the
// time of the click, not now, and may return null, in which case the click does nothing.
void InputElementView::RegisterLinkActions(Label& label,
                                           std::function<WindowElementView*()> target) {
  const auto editor = [&](const char* linkId, void (*open)(WindowElementView&)) {
    // Copies both values, because the action is kept by the label and runs long after this
    // function has returned.
    label.RegisterLinkAction(linkId, [target, open] {
      if (WindowElementView* view = target()) open(*view);
    });
  };
  editor("Link-IT", &AddOnEditors::SetTeleportLocationAdminEditor);
  editor("Link-T", &AddOnEditors::SetToolAdminEditor);
  editor("Link-MI", &AddOnEditors::SetHelpTextEditorAdminEditor);
  editor("Link-EL", &AddOnEditors::SetExternalLinkEditorAdminEditor);
  editor("Link-IH", &AddOnEditors::SetInteractionHelperEditorAdminEditor);
  editor("Link-AO", &AddOnEditors::SetActionObjectAdminEditor);
  editor("Link-RW", &AddOnEditors::SetResourceWindowToggleEditorAdminEditor);
  editor("Link-L", [](WindowElementView& view) {
    // Runs the menu entry's own action directly, so a click on the label does the same as choosing
    // it in the menu.
    if (auto option = UIViewEditOptions::EditLabelEditorOptionData(view))
      option->onOptionSelected();
  });
}

// Finds the feedback mark, binds its submit action once and refreshes it. Submitting locks the
// input, and the derived view's LockAnswer decides what is recorded then.
void InputElementView::SetFeedbackElement() {
  if (CurrentLevelMode() == WebPlatform::LevelMode::assessment) {
    // Assessment inputs show no feedback.
    if (engine::Transform* node = transform()->Find(kFeedbackRoute))
      node->sceneObject()->SetActive(false);
    // Leaves before the lookup and the binding, so in assessment this method gives the mark
    // neither an element reference nor a submit action.
    return;
  }
  if (!feedbackElement) {
    if (engine::Transform* node = transform()->Find(kFeedbackRoute))
      feedbackElement = node->sceneObject()->GetComponent<FeedbackElement>();
  }
  // The flag keeps repeated calls from Draw and PasteTo from setting the handler again.
  if (feedbackElement && !feedbackBound_) {
    feedbackBound_ = true;
    engine::Ref<InputElementView> self(this);
    feedbackElement->onSubmit = [self] {
      if (self) self->LockAnswer(true);
    };
  }
  SetFeedbackElementStatus();
}

void InputElementView::SetFeedbackElementStatus() {
  InputElementData* input = inputData();
  // ChangePage calls this without a lookup, so the mark can be absent, as it is in assessment.
  if (!feedbackElement || input == nullptr) return;
  feedbackElement->UpdateFeedback(&input->GetCurrentAnswerAttempt());
}

void InputElementView::OnPGCompleted(float score, const std::string& answerId) {
  WindowElementView::OnPGCompleted(score, answerId);
  // Only a full score fills in the answer: 1.0 does, 0.9 leaves the input as it was.
  if (score >= 1.0f) AutoAnswer();
}

// Brings the input in line with the attempt that is current after a page change: first the
// elements depending on its answer, then feedback, lock and edit mode. Derived views call this and
// then show the stored answer themselves.
void InputElementView::ChangePage() {
  InputElementData* input = inputData();
  if (input == nullptr) return;
  // A copy, so the text passed on does not change if the group's update touches the attempt.
  const std::string answer = input->GetCurrentAnswerAttempt().answer;
  if (IUIDataGroup* group = input->uiDataGroup())
    group->OnAnswerDependentElementUpdated(input->id, answer);
  SetFeedbackElementStatus();
  if (CurrentLevelMode() == WebPlatform::LevelMode::challenge)
    LockAnswer(input->GetCurrentAnswerAttempt().submitted);
  OnAdminEditMode(adminEditMode());
}

// Drops the element's stored answers before the base removes the element, while the record with
// its id can still be read.
void InputElementView::Delete() {
  if (InputElementData* input = inputData()) {
    if (UIRootLoader* loader = UIRootLoader::Instance()) {
      const std::string elementId = input->id;
      std::erase_if(loader->answers, [&](const AnswerKey& entry) {
        // Compares the part before the first underscore. For the element "q7" the entries "q7_1"
        // and "q7" go, while "q71_1" stays; without an underscore the whole id is compared.
        return entry.id.substr(0, entry.id.find('_')) == elementId;
      });
    }
  }
  WindowElementView::Delete();
}

// Turns typed text into a weight and falls back to 1 for anything unusable. "abc" and "-2" give 1,
// while "0" is kept and makes the question count nothing.
float InputElementView::PointsFromText(const std::string& text) {
  const auto value = engine::Culture::Current().ParseFloat(text);
  if (!value) return 1.0f;
  const float points = static_cast<float>(*value);
  // A negative, infinite or NaN weight would send a broken score to the host page.
  if (!std::isfinite(points) || points < 0.0f) return 1.0f;
  return points;
}

// Opens a prompt with the present key filled in. Each step checks view and record again, because
// either may have gone while the dialog was open.
std::shared_ptr<OptionData> InputElementView::SetCorrectAnswerEditorOptionData() {
  engine::Ref<InputElementView> self(this);
  return Entry("Set Correct Answer", "check", [self] {
    if (!self || !self->inputData()) return;
    DialogManager::ShowPrompt(
        "Correct Answer", engine::Delegate<std::string>([self](std::string text) {
          if (self && self->inputData()) self->inputData()->correctAnswer(text);
        }),
        self->inputData()->correctAnswer(), "Set Correct Answer", "Set Correct Answer",
        FontAwesomeSolidHelper::GetIcon("check"), engine::Delegate<>([self] {
          if (self && self->inputData()) self->inputData()->correctAnswer(std::nullopt);
        }),
        "No Answer");
  });
}

// The present value is formatted with the same culture that PointsFromText parses with, so
// confirming it unchanged reads back the same number format.
std::shared_ptr<OptionData> InputElementView::SetPointsEditorOptionData() {
  engine::Ref<InputElementView> self(this);
  return Entry("Set Points", "star", [self] {
    if (!self || !self->inputData()) return;
    DialogManager::ShowPrompt("Points", engine::Delegate<std::string>([self](std::string text) {
                                if (self && self->inputData())
                                  self->inputData()->points(PointsFromText(text));
                              }),
                              engine::Culture::Current().Format(self->inputData()->points()),
                              "Set Points", "Set Points", FontAwesomeSolidHelper::GetIcon("star"),
                              engine::Delegate<>([self] {
                                if (self && self->inputData()) self->inputData()->ClearPoints();
                              }),
                              "Cancel");
  });
}

// Title and icon show the state at the time the menu is built. The action reads the state again
// when chosen and flips that.
std::shared_ptr<OptionData> InputElementView::ShowHideLabelEditorOptionData() {
  engine::Ref<InputElementView> self(this);
  const bool hidden = inputData() && inputData()->hideLabel();
  return Entry(hidden ? "Show Label" : "Hide Label", hidden ? "eye" : "eye_slash", [self] {
    if (self && self->inputData()) self->inputData()->hideLabel(!self->inputData()->hideLabel());
  });
}

// Built like the label entry: the title names the other direction, and the action flips whatever
// holds when it runs.
std::shared_ptr<OptionData> InputElementView::SetLayoutDirectionEditorOptionData() {
  engine::Ref<InputElementView> self(this);
  const bool vertical = inputData() && inputData()->isVertical();
  return Entry(vertical ? "Set Layout Horizontal" : "Set Layout Vertical",
               vertical ? "arrows_alt_h" : "arrows_alt_v", [self] {
                 if (!self || !self->inputData()) return;
                 self->inputData()->isVertical(!self->inputData()->isVertical());
                 // Label, control and height all depend on the direction, so the layout has to be
                 // computed again.
                 self->SetDirty();
               });
}

// An entry named after this input, for choosing it as the one another element depends on. The null
// argument means there are no earlier answers to fill in.
std::shared_ptr<OptionData> InputElementView::AnswerDependentElementOption(
    AnswerDependentCallback callback) {
  engine::Ref<InputElementView> self(this);
  return std::make_shared<OptionData>(
      data ? data->label() : std::string(), nullptr, engine::Delegate<>([self, callback] {
        if (self) self->AnswerDependentElementOptionAction(callback, nullptr);
      }));
}

// Free text suits inputs in general; a view with fixed answers, such as the toggle, overrides this
// with a list of choices.
void InputElementView::AnswerDependentElementOptionAction(
    AnswerDependentCallback callback, const std::vector<std::string>* prefilled) {
  ShowAnswerDependentPrompt(data ? data->id : std::string(), data ? data->label() : std::string(),
                            std::move(callback), prefilled);
}

// Asks for the answers as one comma-separated text and passes them to the callback as a list. The
// delete button calls it with null instead, which is how the caller learns that the property is to
// go.
void InputElementView::ShowAnswerDependentPrompt(const std::string& elementId,
                                                 const std::string& title,
                                                 AnswerDependentCallback callback,
                                                 const std::vector<std::string>* prefilled) {
  // Joined the way the action below splits it, so "a" and "b" appear as "a,b" and come back as the
  // same two answers.
  std::string joined;
  if (prefilled) {
    for (size_t i = 0; i < prefilled->size(); ++i)
      joined += (i ? "," : "") + (*prefilled)[i];
  }
  DialogManager::ShowPrompt(
      "Answers (Comma seperated)",
      engine::Delegate<std::string>([callback, elementId](std::string text) {
        auto answers = std::make_shared<std::vector<std::string>>();
        size_t start = 0;
        // Cuts at each comma and leaves spaces and empty parts as they are: "a,,b" gives "a", ""
        // and "b".
        for (size_t cut; (cut = text.find(',', start)) != std::string::npos; start = cut + 1)
          answers->push_back(text.substr(start, cut - start));
        // The part after the last comma is not covered by the loop. It is added even when empty,
        // so empty text yields one empty answer, never an empty list.
        answers->push_back(text.substr(start));
        if (callback)
          callback(std::make_shared<AnswerDependentPropertyData>(
              elementId, std::move(answers), AnswerDependentPropertyData::Mode::Hidden));
      }),
      joined, "Add Answer Dependent Property", title, FontAwesomeSolidHelper::GetIcon("question"),
      engine::Delegate<>([callback] {
        if (callback) callback(nullptr);
      }),
      "Delete Answer Dependent Property");
}

// The input's own entries come before those of the base. The first is made by a virtual call, so a
// derived view's version of it appears here.
OptionDataList InputElementView::EditorOptions() {
  OptionDataList list;
  list.options.push_back(SetCorrectAnswerEditorOptionData());
  list.options.push_back(SetPointsEditorOptionData());
  list.options.push_back(ShowHideLabelEditorOptionData());
  list.options.push_back(SetLayoutDirectionEditorOptionData());
  OptionDataList base = WindowElementView::EditorOptions();
  for (auto& option : base.options)
    list.options.push_back(std::move(option));
  return list;
}

void InputElementView::CalculateLayoutInputHorizontal() {
  WindowElementView::CalculateLayoutInputHorizontal();
}

// Computes the height of the first line and of the whole input. With kMinHeight at 30, a strip of
// 20 and a label of 48, the line is 48 high; a vertical layout then needs 78, plus the info text
// when it is shown.
void InputElementView::CalculateLayoutInputVertical() {
  WindowElementView::CalculateLayoutInputVertical();
  const InputElementData* input = inputData();
  const float strip = addOnButtonsContainer ? addOnButtonsContainer->height() : 0.0f;
  const float label = labelText ? labelText->minHeight() : 0.0f;
  float height = std::max({kMinHeight, strip, label});
  if (input && input->isVertical()) height += kMinHeight;
  if (moreInfoText && moreInfoText->sceneObject()->activeSelf()) height += moreInfoText->height();
  // Combined with the height the base has set, so a base that needs more is not cut short.
  minHeight(std::max(height, minHeight()));
  // Without the control's extra line and the info text: SetLayoutVertical and PlaceControlVertical
  // use this as the height of the label's line.
  topContentHeight(std::max({kMinHeight, strip, label}));
}

// Spreads number, label and feedback mark across the width. Beside a control the label ends at its
// column; in vertical layout it runs on to the parts at the right edge.
void InputElementView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  const InputElementData* input = inputData();
  const bool vertical = input && input->isVertical();
  const bool feedbackShown = Shown(feedbackElement.get());
  const float strip = addOnButtonsContainer ? addOnButtonsContainer->minHeight() : 0.0f;
  if (RectTransform* label = RectOf(labelText.get())) {
    label->anchorMin({0.0f, 1.0f});
    label->anchorMax({vertical ? 1.0f : labelContentXAnchor(), 1.0f});
    label->pivot({0.5f, 1.0f});
    const float left = Shown(numberContainer.get()) ? 25.0f : 0.0f;
    // Only a label over the full width has to avoid mark and buttons itself; otherwise
    // PlaceBesideLabel does that for the control. With the mark shown and a strip of 30 the label
    // ends 55 before the edge.
    const float right = vertical ? (feedbackShown ? -25.0f : 0.0f) - strip : 0.0f;
    label->offsetMin({left, label->offsetMin().y});
    label->offsetMax({right, label->offsetMax().y});
    label->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, labelText->minHeight());
  }
  Column(numberContainer.get(), false, kNumberWidth);
  Column(RectOf(feedbackElement.get()), true, kFeedbackWidth);
  // Moves the buttons left to make room for the mark. The shift starts from the present x, so it
  // counts on x having been set anew before each pass.
  if (addOnButtonsContainer && feedbackShown) {
    if (RectTransform* rect = RectOf(addOnButtonsContainer.get()))
      rect->anchoredPosition(
          {rect->anchoredPosition().x - kFeedbackWidth, rect->anchoredPosition().y});
  }
}

// Limits label, number and mark to the first line. Mark and number would otherwise follow the full
// height and drift away from the label once a control or info text stands below it.
void InputElementView::SetLayoutVertical() {
  WindowElementView::SetLayoutVertical();
  const float top = topContentHeight();
  if (RectTransform* label = RectOf(labelText.get()))
    label->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, top);
  if (RectTransform* number = RectOf(numberText.get()))
    number->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0.0f, top);
  if (RectTransform* feedback = RectOf(feedbackElement.get()))
    feedback->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0.0f, top);
}

}  // namespace Quorvanta::UI::ResourceUI
