/*
 * Shows one guide card and places it in the tree: its label, its answer buttons or dropdown, and
 * its selection frame. The record holds the answers and the status; the view derives its display
 * from them and passes a learner's choice back to the record. Draw creates the label and the
 * frame, after which AddAnswerButtons and OnAdminEditMode bring the view in line with the record
 * again. Layout needs an order of calls: widths are summed from the children upwards, x is handed
 * from parent to child, then heights are measured with the width found, and y follows from the
 * parent's y and height.
 */
#include "guides/procedure/ProcedureGuideCardElementView.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ActivityContext.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/text/Text.h"
#include "guides/GuideCardCommands.h"
#include "guides/procedure/GuideCardAddOnHost.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideCardEditing.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

constexpr float kFontSize = 18.0f;
constexpr const char* kPrimary = "Primary 1";
constexpr const char* kHighlight = "Highlight 1";
// The theme's path marks of the selectable frame (the second highlight colour).
const engine::Color kHighlight2{1.0f, 0.76f, 0.03f, 1.0f};
const engine::Color kHighlight1{0.13f, 0.59f, 0.95f, 1.0f};

// Without a localization controller the key itself is shown.
std::string Translate(const std::string& key) {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation(key) : key;
}

// The label's text without its markup, as the text component measures what it shows.
std::string PlainText(const std::string& text) {
  // For "<b>Summary Text:</b>" the result is "Summary Text:"; the angle brackets and what stands
  // between them are left out.
  std::string plain;
  plain.reserve(text.size());
  bool inTag = false;
  for (char c : text) {
    if (c == '<') {
      inTag = true;
    } else if (c == '>') {
      inTag = false;
    } else if (!inTag) {
      plain.push_back(c);
    }
  }
  return plain;
}

}  // namespace

ProcedureGuideCardElementView::ProcedureGuideCardElementView(
    std::shared_ptr<GuideCardElementData> card, ProcedureGuideWindowView* window)
    : data(std::move(card)), procedureGuideWindow(window) {}

ProcedureGuideCardElementView::~ProcedureGuideCardElementView() {
  // The view owns these scene objects, which would otherwise stay in the scene. Each may be
  // absent: the label and the frame if Draw never ran, the host if it was never asked for.
  if (auto* selectable = selectable_.get()) engine::Object::Destroy(selectable->sceneObject());
  if (auto* host = addOnHost_.get()) engine::Object::Destroy(host->sceneObject());
  if (auto* text = label.get()) engine::Object::Destroy(text->sceneObject());
}

WindowElementView& ProcedureGuideCardElementView::addOnHost() {
  // The host is created at its first use and then kept, so a card whose add-on links are never
  // used has none.
  if (addOnHost_.get() == nullptr)
    addOnHost_ = GuideCardAddOnHost::Create(data, procedureGuideWindow);
  return *addOnHost_.get();
}

bool ProcedureGuideCardElementView::editMode() const {
  return procedureGuideWindow && procedureGuideWindow->editMode();
}

bool ProcedureGuideCardElementView::isTopLevel() const {
  // A card is top-level when its parent is not a card. A view without a record counts as top-level
  // too.
  return data == nullptr ||
         std::dynamic_pointer_cast<GuideCardElementData>(data->parent()) == nullptr;
}

ProcedureGuideCardElementView* ProcedureGuideCardElementView::parentView() const {
  if (data == nullptr || procedureGuideWindow == nullptr) return nullptr;
  return procedureGuideWindow->ViewOfId(data->parentId());
}

std::vector<ProcedureGuideCardElementView*> ProcedureGuideCardElementView::activeChildren() const {
  std::vector<ProcedureGuideCardElementView*> result;
  if (data == nullptr || procedureGuideWindow == nullptr) return result;
  // Authors get every drawn child that is not hidden; learners only those marked as shown. The
  // order is that of childrenIDs, which the layout uses from left to right.
  const bool all = editMode();
  for (const auto& childId : data->childrenIDs) {
    ProcedureGuideCardElementView* view = procedureGuideWindow->ViewOfId(childId);
    if (view == nullptr || view->data->hidden()) continue;
    if (all || view->shown) result.push_back(view);
  }
  return result;
}

void ProcedureGuideCardElementView::Draw() {
  if (data == nullptr) return;
  // Older guides kept their choices' texts on the card: each child takes its own.
  if (auto old = data->GetPropertyData<StringListPropertyData>("answers")) {
    // Texts and children are paired by position up to the shorter list: with three texts and two
    // children, the third text is dropped. The old list is then deleted, so that a later Draw
    // cannot overwrite answers edited since.
    const auto kids = data->children();
    const size_t count = std::min(old->data->size(), kids.size());
    for (size_t i = 0; i < count; ++i)
      kids[i]->SetPropertyData(std::make_shared<StringPropertyData>("answer", (*old->data)[i]));
    data->DeletePropertyData("answers");
  }
  engine::Text* text = engine::UIFactory::CreateText(nullptr, "Label", "");
  text->fontSize(kFontSize);
  label = text->sceneObject()->AddComponent<Label>();
  label->Initialize("", Label::Format::normal);
  SetLabelLinkActions();
  auto* object = engine::SceneObject::Create("EditorSelectable");
  selectable_ = object->AddComponent<EditorCardSelectable>();
  selectable_->onSelected.AddListener([window = procedureGuideWindow, this] {
    if (window) window->ScrollToCard(this);
  });
  // The label must exist by now, because this call ends by setting its text through
  // OnAdminEditMode.
  AddAnswerButtons();
  if (procedureGuideWindow) ++procedureGuideWindow->loadedCards;
  SetUpEditorNavigation();
  OnAdminEditMode(editMode());
  if (isTopLevel() && procedureGuideWindow) procedureGuideWindow->formatter().hasPrimaryCard = true;
}

void ProcedureGuideCardElementView::AddAnswerButtons() {
  if (data == nullptr) return;
  // All three are cleared first, so a card that went from three choices to two does not keep its
  // dropdown beside the buttons.
  button1 = {};
  button2 = {};
  dropdown = {};
  const std::vector<std::string> choices = data->childAnswers();
  const size_t n = choices.size();
  if (n == 0) {
    // A card without choices ends the guide. Its button carries the index -1, which ClickAnswer
    // passes on to the record like any other button's index.
    button1 = {true, Translate("Finish"), Place::Full, kPrimary, -1, data->buttonsEnabled};
  } else if (n == 1) {
    button1 = {true, choices[0], Place::Full, kPrimary, 0, data->buttonsEnabled};
  } else if (n == 2) {
    button1 = {true, choices[0], Place::LeftHalf, kPrimary, 0, data->buttonsEnabled};
    button2 = {true, choices[1], Place::RightHalf, kPrimary, 1, data->buttonsEnabled};
  } else {
    // From three choices on there are no buttons. The dropdown has no index for each option, so
    // ClickAnswer reports the chosen text instead.
    dropdown.shown = true;
    dropdown.options = choices;
    dropdown.interactable = data->buttonsEnabled;
  }
  // The buttons were rebuilt with the plain colour and the record's flag, so the marks and the
  // edit-mode state have to be applied again.
  HighlightCorrect(false);
  OnAdminEditMode(editMode());
}

void ProcedureGuideCardElementView::HighlightCorrect(bool includeChildren) {
  if (data == nullptr) return;
  // The correct answer is marked only for authors and in training mode; otherwise the colours stay
  // as they are.
  if (!editMode() && !ActivityContext::isTrainingMode()) return;
  const int correct = data->correctAnswerIndex();
  if (button1.shown) button1.color = correct == 0 ? kHighlight : kPrimary;
  if (button2.shown) button2.color = correct == 1 ? kHighlight : kPrimary;
  if (dropdown.shown) dropdown.highlighted = correct;
  const bool onPath = data->isCorrectPath();
  // Cards on the correct path keep a visible frame. The frame of the others has zero alpha and
  // appears only when highlighted or pressed.
  selectableColors.normalColor = onPath ? kHighlight2 : engine::Color(0, 0, 0, 0);
  selectableColors.highlightedColor = onPath ? kHighlight2 : kHighlight1;
  selectableColors.pressedColor = selectableColors.highlightedColor;
  selectableColors.disabledColor = engine::Color(0, 0, 0, 0);
  if (auto* selectable = selectable_.get()) selectable->colors(selectableColors);
  if (!includeChildren || procedureGuideWindow == nullptr) return;
  // The cards below, each once, on a stack of its own: a guide may be a long chain.
  std::vector<ProcedureGuideCardElementView*> stack;
  std::unordered_set<const ProcedureGuideCardElementView*> seen{this};
  const auto below = [this, &stack, &seen](const ProcedureGuideCardElementView& card) {
    for (const auto& childId : card.data->childrenIDs) {
      auto* child = procedureGuideWindow->ViewOfId(childId);
      if (child != nullptr && child->data != nullptr && seen.insert(child).second)
        stack.push_back(child);
    }
  };
  below(*this);
  while (!stack.empty()) {
    ProcedureGuideCardElementView* card = stack.back();
    stack.pop_back();
    // False keeps the call to this one card; the walk down is done here by the loop.
    card->HighlightCorrect(false);
    below(*card);
  }
}

void ProcedureGuideCardElementView::EnableButtons() {
  if (data == nullptr) return;
  // Authors can press the buttons whatever the record's flag says.
  const bool enabled = editMode() || data->buttonsEnabled;
  button1.interactable = enabled;
  button2.interactable = enabled;
  dropdown.interactable = enabled;
}

void ProcedureGuideCardElementView::ToggleContent(bool isActive) {
  // The text is set again because LearnerText depends on whether the card is the active one, which
  // may just have changed.
  SetLabel();
  answerContainerShown = isActive;
  addOnsShown = isActive;
  alpha = isActive ? 1.0f : 0.6f;
}

void ProcedureGuideCardElementView::OnAdminEditMode(bool adminEditMode) {
  if (data == nullptr) return;
  // SetLayoutHorizontal sets the same two values, and TextHeight takes them off the width. Change
  // both places together, or the text is measured for another width than it gets.
  contentLeft = adminEditMode ? 35.0f : 5.0f;
  if (adminEditMode) {
    shown = true;
    ToggleContent(true);
    button1.interactable = button2.interactable = dropdown.interactable = true;
    return;
  }
  const bool current = data->isActiveCard();
  // An answered card stays visible whether the answer was right or wrong, since only the presence
  // of a status counts. It is faded and has no answers unless it is the active card. A card not
  // yet reached is hidden.
  if (data->GetCurrentAnswerAttempt().answerStatus.has_value() || current) {
    shown = true;
    ToggleContent(current);
  } else {
    shown = false;
  }
  EnableButtons();
}

void ProcedureGuideCardElementView::SetLabel() {
  if (data == nullptr) return;
  if (editMode()) {
    const auto question = data->question();
    // "Link-Q" must match the name registered in SetLabelLinkActions, or a click on the question
    // no longer opens its prompt.
    labelText = "<b>Summary Text:</b>\n<link=\"Link-L\">" + data->label() +
                "</link>\n<b>Question Text:</b>\n<link=\"Link-Q\">" + question->data.value_or("") +
                "</link>" + AddOnEditors::AddOnAdminSummary(*data);
  } else {
    labelText = LearnerText(*data);
  }
  if (label) label->SetText(labelText);
}

void ProcedureGuideCardElementView::SetLabelLinkActions() {
  if (!label) return;
  // The actions look the card up when a link is clicked: it may have been redrawn or
  // deleted since.
  ProcedureGuideWindowView* window = procedureGuideWindow;
  std::weak_ptr<GuideCardElementData> card = data;
  const auto find = [window, card]() -> ProcedureGuideCardElementView* {
    auto record = card.lock();
    return window && record ? window->ViewOf(record.get()) : nullptr;
  };
  InputElementView::RegisterLinkActions(*label, [find]() -> WindowElementView* {
    ProcedureGuideCardElementView* view = find();
    return view ? &view->addOnHost() : nullptr;
  });
  label->RegisterLinkAction("Link-Q", [find] {
    if (ProcedureGuideCardElementView* view = find())
      ProcedureGuideCardEditing::EditQuestion(*view);
  });
}

std::string ProcedureGuideCardElementView::LearnerText(const GuideCardElementData& card) {
  // The active card asks its question; a card already passed shows only its summary.
  return card.isActiveCard() ? Translate(card.question()->data.value_or("")) : card.label();
}

float ProcedureGuideCardElementView::MinHeight(float textHeight, bool expanded) {
  // An expanded card has 55 more for its answers. A text height of 40 gives 105 expanded and 60
  // collapsed.
  return expanded ? textHeight + 10.0f + 55.0f : textHeight + 20.0f;
}

float ProcedureGuideCardElementView::MeasureText(const std::string& text, float width) {
  // Measured with a text component of its own, so the label is not touched. The font size must be
  // the label's, or the heights do not fit what is shown.
  engine::Text measure;
  measure.fontSize(kFontSize);
  return measure.GetPreferredValues(PlainText(text), width).y;
}

void ProcedureGuideCardElementView::ViewOnlyCurrentScenario(bool viewOnlyCurrentScenario) {
  if (data == nullptr || procedureGuideWindow == nullptr) return;
  // This card, then the cards below it, each once, on a stack of its own.
  std::vector<ProcedureGuideCardElementView*> stack{this};
  std::unordered_set<const ProcedureGuideCardElementView*> seen{this};
  while (!stack.empty()) {
    ProcedureGuideCardElementView* card = stack.back();
    stack.pop_back();
    // This runs before the child ids are read: on the correct path it draws the card's children,
    // which the lookup below can then find.
    card->ViewOnlyThisCard(viewOnlyCurrentScenario);
    const std::vector<std::string> ids = card->data->childrenIDs;
    // Pushed in reverse so that the first child is taken first: for A and B the stack receives B,
    // then A, and A is handled next.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
      auto* child = procedureGuideWindow->ViewOfId(*id);
      if (child != nullptr && child->data != nullptr && child->procedureGuideWindow != nullptr &&
          seen.insert(child).second)
        stack.push_back(child);
    }
  }
}

void ProcedureGuideCardElementView::ViewOnlyThisCard(bool viewOnlyCurrentScenario) {
  const bool onPath = data->isCorrectPath();
  if (!onPath) {
    // Cards off the path disappear together with the line from their parent, and both come back
    // when the filter is lifted.
    shown = !viewOnlyCurrentScenario;
    if (parentChildBranch) parentChildBranch->shown = !viewOnlyCurrentScenario;
  } else if (parentChildBranch) {
    parentChildBranch->shown = true;
  }
  if (viewOnlyCurrentScenario && onPath) procedureGuideWindow->DrawChildren(*data);
  // With the filter on, only the last card of the path keeps its lower line. Without the filter
  // every card shows it.
  if (addChildBranch)
    addChildBranch->shown = !viewOnlyCurrentScenario || (onPath && data->childrenIDs.empty());
  if (parentChildBranch) parentChildBranch->ViewAddChildToParentButton(!viewOnlyCurrentScenario);
}

void ProcedureGuideCardElementView::Traverse() {
  if (data == nullptr) return;
  if (auto goals = data->actionObject()) goals->Traverse(true);
  shown = false;
}

bool ProcedureGuideCardElementView::ClickAnswer(int index) {
  if (data == nullptr) return false;
  if (editMode()) {
    // While authoring a choice leads to its child: select that card's frame.
    if (index < 0 || procedureGuideWindow == nullptr) return false;
    // `index` counts choices, not children: a child without an answer is passed over. If A has no
    // answer and B and C have one, index 1 selects C.
    int choice = 0;
    for (const auto& child : data->children()) {
      if (!child->HasPropertyData("answer")) continue;
      if (choice++ != index) continue;
      auto* view = procedureGuideWindow->ViewOf(child.get());
      if (view == nullptr || view->editorSelectable() == nullptr) return false;
      view->editorSelectable()->Select();
      return true;
    }
    return false;
  }
  // The record's flag decides now (an action-object goal may have completed since).
  EnableButtons();
  if (dropdown.shown) {
    if (!dropdown.interactable || index < 0 ||
        static_cast<size_t>(index) >= dropdown.options.size())
      return false;
    // The dropdown passes the text on, while the buttons below pass their index.
    data->Answered(dropdown.options[static_cast<size_t>(index)]);
    return true;
  }
  // Buttons are matched by the index they carry, not by their position, which lets -1 reach the
  // "Finish" button. The edit and dropdown branches refuse negative numbers.
  for (const Button* button : {&button1, &button2}) {
    if (button->shown && button->interactable && button->answer == index) {
      data->Answered(index);
      return true;
    }
  }
  return false;
}

void ProcedureGuideCardElementView::OnPointerClick() {
  if (data == nullptr || procedureGuideWindow == nullptr) return;
  if (editMode()) {
    // A click in edit mode unfolds the card's children. The window is then marked directly,
    // because the tree has changed whatever this card's own state is.
    procedureGuideWindow->DrawChildren(*data);
    OnAdminEditMode(true);
    procedureGuideWindow->SetDirty();
    return;
  }
  procedureGuideWindow->Rewind(data);
}

float ProcedureGuideCardElementView::TextHeight() {
  const std::string plain = PlainText(labelText);
  // minWidth and contentLeft come from the horizontal pass, which must therefore have run first.
  const float width = minWidth - contentLeft - 5.0f;
  // Measuring wraps the text: only do it when the text or the width changed.
  if (plain != measuredText_ || width != measuredWidth_) {
    measuredHeight_ = MeasureText(plain, width);
    measuredText_ = plain;
    measuredWidth_ = width;
  }
  return measuredHeight_;
}

float ProcedureGuideCardElementView::LabelPreferredWidth(ProcedureGuideTreeLine& line) {
  // The width is kept on the line itself and measured again only when the label's text differs
  // from the one last measured.
  if (line.label != line.measuredLabel) {
    engine::Text measure;
    measure.fontSize(kFontSize);
    line.labelPreferredWidth = measure.GetPreferredValues(line.label).x;
    line.measuredLabel = line.label;
  }
  return line.labelPreferredWidth;
}

void ProcedureGuideCardElementView::CalculateLayoutInputHorizontal() {
  if (procedureGuideWindow == nullptr) return;
  // The children's branchMinWidth must already be up to date, so this pass has to run from the
  // leaves upwards.
  minWidth = editMode() ? kEditorWidth : kLearnerWidth;
  const auto children = activeChildren();
  if (children.empty()) {
    // A leaf takes its own width plus the horizontal spacing, so neighbouring branches stay apart
    // without further gaps.
    branchMinWidth = minWidth + procedureGuideWindow->formatter().spacing().x;
    return;
  }
  branchMinWidth = 0;
  for (const auto* child : children)
    branchMinWidth += child->branchMinWidth;
}

void ProcedureGuideCardElementView::SetLayoutHorizontal() {
  if (procedureGuideWindow == nullptr) return;
  ProcedureGuideTreeFormatter& formatter = procedureGuideWindow->formatter();
  contentLeft = editMode() ? 35.0f : 5.0f;
  const auto children = activeChildren();
  if (formatter.treeViewMode() == ProcedureGuideTreeFormatter::TreeViewMode::editorView) {
    // `x` is the centre of the branch, set by the parent, so parents must come first. At x 0 with
    // branches of 300 and 100, the position starts at -200, the first child gets -50 and the
    // second 150.
    float position = x - branchMinWidth / 2.0f;
    for (auto* child : children) {
      position += child->branchMinWidth / 2.0f;
      child->x = position;
      position += child->branchMinWidth / 2.0f;
    }
  } else {
    // Outside the editor view the cards form one column.
    for (auto* child : children)
      child->x = 0;
  }
  formatter.UpdateMinX(x - minWidth);
  formatter.UpdateMaxX(x + minWidth);
  if (parentChildBranch)
    parentChildBranch->SetLayoutHorizontal(LabelPreferredWidth(*parentChildBranch));
  if (addChildBranch) addChildBranch->SetLayoutHorizontal(0);
  if (auto* up = parentView(); up && up->addChildBranch) up->addChildBranch->SetLayoutHorizontal(0);
}

void ProcedureGuideCardElementView::CalculateLayoutInputVertical() {
  // Text height first, then the card's height from it. Edit mode counts as expanded, because the
  // answers show on every card there.
  const float text = TextHeight();
  topContentHeight = text + 10.0f;
  minHeight = MinHeight(text, editMode() || (data && data->isActiveCard()));
}

void ProcedureGuideCardElementView::SetLayoutVertical() {
  if (procedureGuideWindow == nullptr) return;
  ProcedureGuideTreeFormatter& formatter = procedureGuideWindow->formatter();
  const float gap = formatter.spacing().y;
  if (auto* up = parentView()) {
    // y decreases downwards and depends on the parent's y and height, so parents must be placed
    // first. With the parent at -5, a height of 105 and a gap of 20, the child lands at -130.
    y = up->y - up->minHeight - gap;
  } else {
    y = -5.0f;
  }
  formatter.UpdateMinY(y);
  formatter.UpdateMaxY(y + minHeight);
  if (parentChildBranch) parentChildBranch->SetLayoutVertical(gap);
  if (addChildBranch) addChildBranch->SetLayoutVertical(gap);
  // The parent's lower line was placed when this card's y was not yet known, so it is placed again
  // now.
  if (auto* up = parentView(); up && up->addChildBranch) up->addChildBranch->SetLayoutVertical(gap);
}

void ProcedureGuideCardElementView::SetDirty() {
  // While all cards are loading, single cards do not ask for a layout. A hidden or undisplayed
  // card does not either, as it takes no room in the tree.
  if (procedureGuideWindow == nullptr || procedureGuideWindow->isLoadingAllCards) return;
  if (data == nullptr || data->hidden() || !shown) return;
  procedureGuideWindow->SetDirty();
}

void ProcedureGuideCardElementView::SetUpEditorNavigation() {
  if (data == nullptr || procedureGuideWindow == nullptr || selectable_.get() == nullptr) return;
  ProcedureGuideCardElementView* up = parentView();
  // Top-level cards and cards whose parent has no frame yet are left unlinked; the call can be
  // repeated once the parent is drawn.
  if (up == nullptr || up->editorSelectable() == nullptr) return;
  GuideCardCommands::SetUpSiblingNavigation(*selectable_, *up->editorSelectable(),
                                            up->data->childrenIDs, data->id,
                                            [this](const std::string& id) -> EditorCardSelectable* {
                                              // A sibling that is not drawn yet gives null instead
                                              // of a frame.
                                              auto* view = procedureGuideWindow->ViewOfId(id);
                                              return view ? view->editorSelectable() : nullptr;
                                            });
}

}  // namespace Quorvanta::UI::ResourceUI
