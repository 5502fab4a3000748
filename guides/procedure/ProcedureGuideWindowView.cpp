/*
 * Turns the guide model's state into the cards the window shows, as a learner's column or as the
 * author's tree. DrawGuide and DrawCard create one view per card; views_ owns them, while
 * byRecord_ and byId_ only point at them, so all three change together. Changes end in SetDirty,
 * and after a delay Update runs one LayoutPass, which places the cards, sizes the content and
 * refits the zoom. An answer goes from Choose to the current card's own controls. Work that
 * finishes later watches life_, which Clear replaces to cancel it.
 */
#include "guides/procedure/ProcedureGuideWindowView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/text/Text.h"
#include "guides/CardLoadingProgress.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideFooterTally.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideCardEditing.h"
#include "guides/procedure/ProcedureGuideTreeCanvas.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

void ShowGuideEditorList(const std::vector<GuideEditorEntry>& entries, const std::string& title) {
  DialogManager::Texts texts;
  for (const GuideEditorEntry& entry : entries)
    texts.push_back(entry.text);
  // The entries are captured by value because the choice comes after this call has returned and
  // the caller's list may be gone.
  DialogManager::ShowSimpleList(texts, engine::Delegate<int32_t>([entries](int32_t index) {
                                  if (index < 0 || static_cast<size_t>(index) >= entries.size())
                                    return;
                                  // A copy of the action stays alive while it runs, even if the
                                  // list drops this delegate meanwhile.
                                  const auto action = entries[static_cast<size_t>(index)].action;
                                  if (action) action();
                                }),
                                title, FontAwesomeSolidHelper::GetIcon("edit"));
}

namespace {

using Card = std::shared_ptr<GuideCardElementData>;

std::string FinishText() {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation("Finish") : std::string("Finish");
}

// The label's wrapped height inside the card's content (5 units in from each side).
// A card's text and height in the learner's column, by the card view's own rules.
float LearnerHeight(const std::string& text, bool expanded) {
  using CardView = ProcedureGuideCardElementView;
  return CardView::MinHeight(CardView::MeasureText(text, CardView::kLearnerWidth - 10.0f),
                             expanded);
}

// Gives null for an unknown id and for a record that is not a guide card; the callers pass that on
// to code that skips null.
Card FindCard(const GuideState& state, const std::string& id) {
  for (const auto& record : state.cards) {
    if (record && record->id == id) return std::dynamic_pointer_cast<GuideCardElementData>(record);
  }
  return nullptr;
}

// The load of "View All Cards": half a second for the dialog to show, the unfolding, then
// at the end of the frame the finish. A window cleared meanwhile stops it.
engine::Routine ViewAllCardsRoutine(ProcedureGuideWindowView* window, std::weak_ptr<int> life) {
  co_await engine::Wait::Seconds(0.5f);
  // The window pointer may be used only after this check, which has to be repeated after each wait
  // because Clear can run in between.
  if (life.expired()) co_return;
  window->LoadAllCards();
  co_await engine::Wait::EndOfFrame();
  if (life.expired()) co_return;
  window->FinishLoadingAllCards();
}

// Each frame the dialog shows the share of loaded cards, until every card is loaded or
// the dialog is gone.
engine::Routine CardLoadingProgressRoutine(ProcedureGuideWindowView* window,
                                           std::weak_ptr<int> life,
                                           engine::Ref<DialogProgress> dialog) {
  while (!life.expired() && dialog) {
    if (CardLoadingProgress::Show(*dialog, window->loadedCards, window->totalCards())) co_return;
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace

const char* ToString(GuideCardViewState state) {
  switch (state) {
    case GuideCardViewState::Current:
      return "current";
    case GuideCardViewState::Answered:
      return "answered";
    case GuideCardViewState::Pending:
      break;
  }
  return "pending";
}

ProcedureGuideWindowView& ProcedureGuideWindowView::Get() {
  static engine::PerWorld<ProcedureGuideWindowView> view;
  return view.Get();
}

void ProcedureGuideWindowView::Open() {
  visible_ = true;
  // In admin edit mode the open window draws the author's tree on the canvas.
  ProcedureGuideTreeCanvas::Ensure();
  if (auto& bar = ProcedureGuideWindowData::topBar()) bar->WindowTransition(false, false);
  // The mode set here only requests a layout; the cards are placed by a later Update. The scroll
  // target below is likewise just recorded.
  SetUpWindowDefaultsForTreeView(editMode_);
  ScrollToCurrentCard();
}

void ProcedureGuideWindowView::Close() {
  // Closing a closed window must not play the bar's transition again.
  if (!visible_) return;
  visible_ = false;
  if (auto& bar = ProcedureGuideWindowData::topBar()) {
    // The hidden bar stopped its wait for the controls: it shows the current card afresh.
    bar->WindowTransition(true, false);
    bar->UpdateCurrentCard();
  }
}

GuideCardControls ProcedureGuideWindowView::Controls(const GuideCardElementData& card) {
  std::vector<std::string> choices = card.childAnswers();
  // A card without child answers ends the guide and gets the single finish button. One or two
  // answers become buttons, three or more a dropdown.
  if (choices.empty()) return {false, {FinishText()}};
  // The size has to be read before the list is moved into the result.
  const bool dropdown = choices.size() >= 3;
  return {dropdown, std::move(choices)};
}

std::vector<GuideCardViewLayout> ProcedureGuideWindowView::Layout(GuideModel& model) {
  GuideState& state = model.state();
  const auto current = model.currentCard();
  // The learner's drawn cards: the walked ones, then the correct path's others.
  std::vector<Card> drawn;
  auto add = [&drawn](const Card& card) {
    // A card on both the walked and the correct path is drawn once, at its place on the walked
    // path.
    if (card && std::find(drawn.begin(), drawn.end(), card) == drawn.end()) drawn.push_back(card);
  };
  for (const auto& record : state.activePath)
    add(std::dynamic_pointer_cast<GuideCardElementData>(record));
  for (const auto& id : state.correctAnswerPath)
    add(FindCard(state, id));

  std::vector<GuideCardViewLayout> column;
  // y falls down the column: with a first card 80 tall at -kSpacing, the next one starts at -80 -
  // 2 * kSpacing.
  float top = -kSpacing;
  for (const Card& card : drawn) {
    GuideCardViewLayout entry;
    entry.card = card;
    entry.width = ProcedureGuideCardElementView::kLearnerWidth;
    entry.y = top;
    // This test comes before the answered one, so a current card that already has a recorded
    // result still shows its open controls.
    if (card == current) {
      entry.state = GuideCardViewState::Current;
      entry.label = ProcedureGuideCardElementView::LearnerText(*card);
      // Question on top, the 40-unit answer strip along the bottom.
      entry.height = LearnerHeight(entry.label, true);
      entry.alpha = 1.0f;
    } else if (card->GetCurrentAnswerAttempt().answerStatus.has_value()) {
      entry.state = GuideCardViewState::Answered;
      entry.label = ProcedureGuideCardElementView::LearnerText(*card);
      entry.height = LearnerHeight(entry.label, false);
      entry.alpha = 0.6f;
    } else {
      // Not reached yet: hidden, so it takes no room in the column.
      entry.label = card->label();
      // The hidden card is still in the result, but top stays put, so the next visible card takes
      // this y.
      column.push_back(std::move(entry));
      continue;
    }
    top -= entry.height + kSpacing;
    column.push_back(std::move(entry));
  }
  return column;
}

GuideFooter ProcedureGuideWindowView::Footer(GuideModel& model) {
  GuideState& s = model.state();
  const GuideFooterTally::Counts counts = s.footerTally.Count(s.cards);
  GuideFooter footer;
  footer.correct = counts.correct;
  footer.incorrect = counts.incorrect;
  // With 5 cards on the correct path, 2 correct and 1 incorrect, 2 are unanswered.
  footer.unanswered =
      static_cast<int>(s.correctAnswerPath.size()) - footer.correct - footer.incorrect;
  return footer;
}

// Gives false and changes nothing in a closed window, without a current card, while the card's
// buttons are disabled or when no shown control carries the text.
bool ProcedureGuideWindowView::Choose(GuideModel& model, const std::string& text) {
  if (!visible_) return false;
  auto card = std::dynamic_pointer_cast<GuideCardElementData>(model.currentCard());
  if (card == nullptr || !card->buttonsEnabled) return false;
  // The answer goes through the card's drawn controls, as a click on them would.
  ProcedureGuideCardElementView* cardView = ViewOf(card.get());
  // The current card may not have been drawn yet: draw the guide once and look again.
  if (cardView == nullptr) {
    DrawGuide(model);
    cardView = ViewOf(card.get());
  }
  if (cardView == nullptr) return false;
  cardView->AddAnswerButtons();
  if (cardView->dropdown.shown) {
    const auto& options = cardView->dropdown.options;
    const auto it = std::find(options.begin(), options.end(), text);
    // A dropdown's answer is the option's position, while each button below carries its own answer
    // index.
    return it != options.end() && cardView->ClickAnswer(static_cast<int>(it - options.begin()));
  }
  for (const auto* button : {&cardView->button1, &cardView->button2}) {
    if (button->shown && button->text == text) return cardView->ClickAnswer(button->answer);
  }
  return false;
}

void ProcedureGuideWindowView::Reset() {
  visible_ = false;
  Clear();
}

ProcedureGuideCardElementView* ProcedureGuideWindowView::ViewOf(const UIData* card) const {
  const auto it = byRecord_.find(card);
  return it == byRecord_.end() ? nullptr : it->second;
}

ProcedureGuideCardElementView* ProcedureGuideWindowView::ViewOfId(const std::string& id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Drawing the same card twice gives the view already there, so callers can pass overlapping lists
// of cards.
ProcedureGuideCardElementView* ProcedureGuideWindowView::DrawCard(
    const std::shared_ptr<GuideCardElementData>& card) {
  if (card == nullptr) return nullptr;
  if (auto* drawn = ViewOf(card.get())) return drawn;
  views_.push_back(std::make_unique<ProcedureGuideCardElementView>(card, this));
  ProcedureGuideCardElementView* view = views_.back().get();
  // Both lookups are filled before the sibling loop below, which finds the new view itself through
  // its id.
  byRecord_[card.get()] = view;
  byId_[card->id] = view;
  view->Draw();
  // A view drawn below a drawn card completes the keyboard paths of its siblings.
  if (auto* up = view->parentView()) {
    for (const auto& siblingId : up->data->childrenIDs) {
      if (auto* sibling = ViewOfId(siblingId)) sibling->SetUpEditorNavigation();
    }
  }
  ProcedureGuideCardEditing::DrawTreeLines(*view);
  SetDirty();
  return view;
}

void ProcedureGuideWindowView::DrawChildren(const UIData& card) {
  for (const auto& child : card.children()) {
    if (auto kid = std::dynamic_pointer_cast<GuideCardElementData>(child)) DrawCard(kid);
  }
}

// The three sources overlap; DrawCard skips null and cards already drawn. The answer buttons wait
// until all views exist.
void ProcedureGuideWindowView::DrawGuide(GuideModel& guide) {
  model = &guide;
  GuideState& state = guide.state();
  if (state.window == nullptr) return;
  for (const auto& child : state.window->children()) {
    if (auto card = std::dynamic_pointer_cast<GuideCardElementData>(child)) DrawCard(card);
  }
  // The guide draws the walked cards and, below each card, the child of its correct choice.
  for (const auto& record : state.activePath)
    DrawCard(std::dynamic_pointer_cast<GuideCardElementData>(record));
  for (const auto& id : state.correctAnswerPath)
    DrawCard(FindCard(state, id));
  for (const auto& view : views_)
    view->AddAnswerButtons();
}

void ProcedureGuideWindowView::DestroyView(const UIData& card) {
  ProcedureGuideCardElementView* view = ViewOf(&card);
  if (view == nullptr) return;
  // The drawn descendants go with it (their records are gone too); walk them on a stack.
  std::vector<ProcedureGuideCardElementView*> doomed;
  std::vector<ProcedureGuideCardElementView*> stack{view};
  while (!stack.empty()) {
    ProcedureGuideCardElementView* next = stack.back();
    stack.pop_back();
    doomed.push_back(next);
    for (const auto& childId : next->data->childrenIDs) {
      // Ids without a view are skipped. The check against the doomed list ends the walk even if
      // the child ids form a loop.
      if (auto* child = ViewOfId(childId);
          child && std::find(doomed.begin(), doomed.end(), child) == doomed.end())
        stack.push_back(child);
    }
  }
  for (auto* gone : doomed) {
    // The pointers to a gone view are cleared here while it still exists; views_ frees it only
    // after this loop, which reads its record for the keys.
    if (scrolledTo == gone) scrolledTo = nullptr;
    byRecord_.erase(gone->data.get());
    byId_.erase(gone->data->id);
    // A line of a surviving card may still point at a gone card.
    for (const auto& other : views_) {
      for (auto* line : {other->addChildBranch.get(), other->parentChildBranch.get()}) {
        if (line && line->child == gone) line->child = nullptr;
        if (line && line->parent == gone) line->parent = nullptr;
      }
    }
  }
  views_.erase(std::remove_if(views_.begin(), views_.end(),
                              [&doomed](const auto& v) {
                                return std::find(doomed.begin(), doomed.end(), v.get()) !=
                                       doomed.end();
                              }),
               views_.end());
  // The removed card may have been the last one at the top, so the flag is worked out anew from
  // what is left.
  formatter_.hasPrimaryCard = !topLevelViews().empty();
  SetDirty();
}

// The pointers are borrowed from views_ and end with DestroyView of their card or with Clear.
std::vector<ProcedureGuideCardElementView*> ProcedureGuideWindowView::views() const {
  std::vector<ProcedureGuideCardElementView*> result;
  result.reserve(views_.size());
  for (const auto& view : views_)
    result.push_back(view.get());
  return result;
}

std::vector<ProcedureGuideCardElementView*> ProcedureGuideWindowView::topLevelViews() const {
  std::vector<ProcedureGuideCardElementView*> result;
  for (const auto& view : views_) {
    // The author also gets top cards that are not shown; the learner does not. Cards whose record
    // is hidden are left out for both.
    if (view->parentView() == nullptr && !view->data->hidden() && (editMode_ || view->shown))
      result.push_back(view.get());
  }
  return result;
}

// Each axis is done in two walks: the inputs from the deepest cards up, then the positions from
// the top down. The horizontal axis is finished before the vertical one starts.
void ProcedureGuideWindowView::LayoutPass() {
  formatter_.SetDirty();
  formatter_.parentHeight = viewportHeight;
  // Root first, level by level; the reverse is deepest first.
  std::vector<ProcedureGuideCardElementView*> order = topLevelViews();
  // The list grows while it is walked, so it is read by index: push_back can move the elements and
  // would break iterators. A with children B and C, and D below B, gives A, B, C, D.
  for (size_t i = 0; i < order.size(); ++i) {
    for (auto* child : order[i]->activeChildren())
      order.push_back(child);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    (*it)->CalculateLayoutInputHorizontal();
  minWidth = kMinWidth;
  for (auto* view : order)
    view->SetLayoutHorizontal();
  if (addButtonShown) addButtonRect = {0.0f, -10.0f, 300.0f, 60.0f};
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    (*it)->CalculateLayoutInputVertical();
  for (auto* view : order)
    view->SetLayoutVertical();
  // The formatter updates the size only when the box widens, so a new mode or viewport height
  // needs this call even if no card moved an edge.
  formatter_.UpdateRectTransformSize();
  // The content's size may have changed, so the present zoom is fitted to it again.
  Zoom(zoom);
}

// Drops all views and load state but keeps the model, the edit mode and the zoom. Pointers to
// views held elsewhere are invalid afterwards.
void ProcedureGuideWindowView::Clear() {
  views_.clear();
  byRecord_.clear();
  byId_.clear();
  scrolledTo = nullptr;
  formatter_.Reset();
  loadedCards = 0;
  waitingForDirty = false;
  if (progress) progress->Hide();
  progress = nullptr;
  isLoadingAllCards = false;
  allowRewind = false;
  // The old token dies here, so the routines and the rewind reply that hold a weak pointer to it
  // stop without touching the new state.
  life_ = std::make_shared<int>(0);
}

void ProcedureGuideWindowView::OnAdminEditMode(bool adminEditMode) {
  editMode_ = adminEditMode;
  // A closed window is left alone because Open applies the mode itself.
  if (visible_) SetUpWindowDefaultsForTreeView(adminEditMode);
  leftMargin = adminEditMode ? kEditMargin : kLearnerMargin;
  // The button adds the first card, so it is offered only while the guide window has no children.
  addButtonShown =
      adminEditMode && model && model->state().window && model->state().window->childrenIDs.empty();
  zoomSliderShown = adminEditMode;
  for (const auto& view : views_)
    view->OnAdminEditMode(adminEditMode);
  SetDirty();
}

void ProcedureGuideWindowView::SetUpWindowDefaultsForTreeView(bool treeViewVisible) {
  horizontalScroll = treeViewVisible;
  formatter_.treeViewMode(treeViewVisible
                              ? ProcedureGuideTreeFormatter::TreeViewMode::editorView
                              : ProcedureGuideTreeFormatter::TreeViewMode::correctPathOnly);
  // The gaps between cards differ by mode, 5 units down the learner's column against 120 in the
  // tree, so the cards must be placed again.
  SetDirty();
}

const char* ProcedureGuideWindowView::windowAlignment() const {
  return editMode_ ? "MiddleCenter" : "MiddleLeft";
}

std::shared_ptr<GuideCardElementData> ProcedureGuideWindowView::AddFirstCard(
    const std::string& summary, const std::string& question) {
  // All conditions are checked before a card is made, so a refused call leaves the guide
  // unchanged.
  if (summary.empty() || question.empty() || model == nullptr) return nullptr;
  const UIDataPtr window = model->state().window;
  if (window == nullptr) return nullptr;
  auto card = ProcedureGuideCardEditing::NewCard(*window);
  if (card == nullptr) return nullptr;
  window->AddChild(*card);
  card->Initialize();
  card->SetStepNumber(1, false);
  card->label(summary);
  card->question(question);
  // Drawn after its texts are set, so that the view is built from the finished card.
  DrawCard(card);
  addButtonShown = false;
  return card;
}

void ProcedureGuideWindowView::Zoom(float value) {
  // This first limit uses the minimum already known and is the whole result while the sizes are
  // missing.
  zoom = std::clamp(value, zoomMinimum, 1.0f);
  const auto& content = formatter_.content();
  const float contentWidth = content.stretch ? viewportWidth : content.width;
  const float contentHeight = content.height;
  // Without sizes on both sides there is no fitting scale: keep the one there was.
  if (contentWidth <= 0 || contentHeight <= 0 || viewportWidth <= 0 || viewportHeight <= 0) return;
  // The minimum is the scale at which the whole tree fits: a 700 by 500 viewport over 1400 by 2000
  // content gives the smaller of 0.5 and 0.25, so 0.25. Content smaller than the viewport gives 1,
  // which leaves no room to zoom.
  zoomMinimum = std::clamp(std::min(viewportWidth / contentWidth, viewportHeight / contentHeight),
                           0.0f, 1.0f);
  // The minimum may just have risen above the zoom, so it is applied again.
  zoom = std::clamp(zoom, zoomMinimum, 1.0f);
}

bool ProcedureGuideWindowView::allowTTS() const {
  if (model == nullptr || model->state().window == nullptr) return true;
  auto flag = model->state().window->GetPropertyData<BoolPropertyData>("allowTTS");
  // A guide without the property counts as on, so its first toggle stores false.
  return flag == nullptr || flag->data;
}

void ProcedureGuideWindowView::ToggleTTS() {
  if (model == nullptr || model->state().window == nullptr) return;
  model->state().window->SetPropertyData(
      std::make_shared<BoolPropertyData>("allowTTS", !allowTTS()));
}

int ProcedureGuideWindowView::totalCards() const {
  return model ? static_cast<int>(model->state().cards.size()) : 0;
}

// The speech entry names the present state, while the scenario entry names what a click switches
// to. The actions hold this window's address.
std::vector<GuideEditorEntry> ProcedureGuideWindowView::EditorOptions() {
  std::vector<GuideEditorEntry> entries;
  const bool tts = allowTTS();
  entries.push_back({std::string("Automatic TTS ") + (tts ? "On" : "Off"),
                     tts ? "VOLUME_UP" : "VOLUME_OFF", [this] { ToggleTTS(); }});
  if (loadedCards < totalCards())
    entries.push_back({"View All Cards", "EYE", [this] { ViewAllCards(); }});
  entries.push_back({viewOnlyCurrentScenario ? "View Full Tree" : "View Current Scenario", "EYE",
                     [this] { ViewCurrentScenarioCardsToggle(); }});
  return entries;
}

void ProcedureGuideWindowView::ViewAllCards() {
  if (loadedCards >= totalCards() || model == nullptr || model->state().window == nullptr) return;
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) {
    // Nothing to run routines on: the load happens at once.
    isLoadingAllCards = true;
    LoadAllCards();
    FinishLoadingAllCards();
    return;
  }
  // An existing dialog means that a load is already under way: a second call starts no other load
  // and only shows the dialog again.
  if (!progress) {
    progress = CardLoadingProgress::Create();
    isLoadingAllCards = true;
    // The tree is hidden while it grows.
    formatter_.FadeTo(0.0f, 0.0f);
    formatter_.canvasGroup()->interactable(false);
    loader->StartRoutine(ViewAllCardsRoutine(this, life_));
  }
  // In a closed window the cards load without the dialog being shown.
  if (visible_ && progress) {
    progress->Show();
    loader->StartRoutine(CardLoadingProgressRoutine(this, life_, progress));
  }
}

void ProcedureGuideWindowView::LoadAllCards() {
  if (model == nullptr || model->state().window == nullptr) return;
  // One run unfolds every drawn card and draws one level below them: the cards drawn
  // before it, each with its children.
  std::vector<std::shared_ptr<GuideCardElementData>> drawn;
  // The records are copied first because DrawCard appends to views_, which would break a loop over
  // it. The copy also keeps newly drawn cards out of this run.
  for (const auto& view : views_)
    drawn.push_back(view->data);
  for (const auto& card : drawn) {
    DrawChildren(*card);
    if (auto* view = ViewOf(card.get())) view->OnAdminEditMode(editMode_);
  }
}

// Undoes what ViewAllCards set up: the dialog goes, and the tree fades back in and takes clicks
// again. Dropping the dialog reference lets a later call start a new load.
void ProcedureGuideWindowView::FinishLoadingAllCards() {
  ScrollToCurrentCard();
  if (progress) progress->Hide();
  progress = nullptr;
  formatter_.FadeTo(1.0f, kTreeFadeSeconds);
  formatter_.canvasGroup()->interactable(true);
  // SetDirty ignores requests while this flag is set, so it must be cleared first; otherwise the
  // loaded cards would not be laid out.
  isLoadingAllCards = false;
  SetDirty();
}

void ProcedureGuideWindowView::ViewCurrentScenarioCardsToggle() {
  viewOnlyCurrentScenario = !viewOnlyCurrentScenario;
  for (auto* top : topLevelViews())
    top->ViewOnlyCurrentScenario(viewOnlyCurrentScenario);
  // Edit mode keeps the tree view even when the scenario filter is switched off.
  formatter_.treeViewMode(viewOnlyCurrentScenario || editMode_
                              ? ProcedureGuideTreeFormatter::TreeViewMode::editorView
                              : ProcedureGuideTreeFormatter::TreeViewMode::correctPathOnly);
  SetDirty();
}

void ProcedureGuideWindowView::SetDirty() {
  // A request already waiting keeps its due time, so a burst of changes gives one layout and
  // cannot put it off for ever. During a full load requests are dropped, since the finish makes
  // its own.
  if (waitingForDirty || isLoadingAllCards) return;
  waitingForDirty = true;
  dirtyDueAt_ = engine::Time::timeAsDouble() + kDirtyDelay;
}

void ProcedureGuideWindowView::Update() {
  if (!waitingForDirty || engine::Time::timeAsDouble() < dirtyDueAt_) return;
  // Cleared before the pass, so that a change made during it can request another one.
  waitingForDirty = false;
  ++dirtyMarkings;
  LayoutPass();
}

// Only records the target; null keeps the earlier one.
void ProcedureGuideWindowView::ScrollToCard(ProcedureGuideCardElementView* card) {
  if (card == nullptr) return;
  scrolledTo = card;
}

void ProcedureGuideWindowView::ScrollToCurrentCard() {
  if (model == nullptr) return;
  // A current card that is not drawn has no view, which leaves the target as it was.
  ScrollToCard(ViewOf(model->currentCard().get()));
}

// Ignores case and surrounding white space: " True " gives true, while "1", "yes" and an empty
// text give no value.
std::optional<bool> ProcedureGuideWindowView::ParseBool(const std::string& text) {
  size_t begin = 0, end = text.size();
  // The cast is needed because isspace is undefined for negative char values, which bytes beyond
  // ASCII can be.
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  std::string word = text.substr(begin, end - begin);
  for (char& c : word)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

void ProcedureGuideWindowView::AllowRewind(GuideModel& guide) {
  model = &guide;
  if (!guide.requestParameter) return;
  // A reply for a guide that was reset since is late: it changes nothing.
  std::weak_ptr<int> life = life_;
  guide.requestParameter(kRewindParameter, [this, life](std::string value) {
    if (life.expired()) {
      engine::Log::Info("A late rewind parameter for a guide window that is gone is ignored");
      return;
    }
    // An empty reply leaves the setting as it is, whereas a text that is neither true nor false
    // turns rewinding off.
    if (value.empty()) return;
    allowRewind = ParseBool(value).value_or(false);
  });
}

// Only an answered card on the walked path, other than the active one, can be returned to, and
// never in edit mode. A refused call gives false before anything has changed.
bool ProcedureGuideWindowView::Rewind(const UIDataPtr& card) {
  if (!allowRewind || model == nullptr || card == nullptr || editMode_) return false;
  auto guideCard = std::dynamic_pointer_cast<GuideCardElementData>(card);
  if (guideCard == nullptr || guideCard->isActiveCard()) return false;
  if (!guideCard->GetCurrentAnswerAttempt().answerStatus.has_value()) return false;
  const auto& path = model->state().activePath;
  if (std::find(path.begin(), path.end(), card) == path.end()) return false;
  // The cards below it step back; their recorded results stay.
  model->TraverseToCard(card);
  // Passing false is right here because edit mode was ruled out at the start.
  for (const auto& view : views_)
    view->OnAdminEditMode(false);
  ScrollToCurrentCard();
  SetDirty();
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
