/*
 * Keeps the drawn cards of a conversation and arranges them, either as the chat's single column or
 * as a tree for authoring and for the scenario filter. DrawCard makes an item on demand and enters
 * it in two lookups, by record and by id, which the other methods use to walk from card to card.
 * Changes of mode, of cards or of visibility end in Layout, which measures the viewport, runs the
 * column or the tree pass, places the items and then fits content size and zoom. Loading all cards
 * is spread over routines, with the tree faded out until it is done. Deferred callbacks reach the
 * editor through a Ref to its window, tested first.
 */
#include "guides/conversation/ConversationEditor.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/CardLoadingProgress.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationCardView.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/shell/ScrollRectToTarget.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using CardPtr = ConversationEditor::CardPtr;

// An answer that is not text becomes an empty string, which AddFirstCard then refuses.
std::string Text(const DialogPromptAnswer& answer) {
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string();
}

ConversationEditor* EditorOf(const engine::Ref<ConversationWindowView>& window) {
  return window ? &window->editor() : nullptr;
}

// "View All Cards": half a second for the dialog to show, the drawing, then at the end of
// the frame the finish. A window gone or cleared meanwhile stops it.
engine::Routine ViewAllCardsRoutine(engine::Ref<ConversationWindowView> window,
                                    std::weak_ptr<int> life) {
  co_await engine::Wait::Seconds(0.5f);
  if (life.expired() || !window) co_return;
  EditorOf(window)->LoadAllCards();
  co_await engine::Wait::EndOfFrame();
  if (life.expired() || !window) co_return;
  EditorOf(window)->FinishLoadingAllCards();
}

// Each frame the dialog shows the share of loaded cards, until every card is loaded or
// the dialog is gone.
engine::Routine CardLoadingProgressRoutine(engine::Ref<ConversationWindowView> window,
                                           std::weak_ptr<int> life,
                                           engine::Ref<DialogProgress> dialog) {
  while (!life.expired() && window && dialog) {
    // DrawCard raises loadedCards while the load runs; a true result from Show ends the routine.
    if (CardLoadingProgress::Show(*dialog, EditorOf(window)->loadedCards,
                                  EditorOf(window)->totalCards()))
      co_return;
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace

ConversationEditor::ConversationEditor(ConversationWindowView* window_) : window(window_) {}

ConversationEditor::~ConversationEditor() = default;

// Looked up afresh on each call. Null when there is no window or its data is another kind of
// record, so callers must test it.
ConversationWindowData* ConversationEditor::record() const {
  return window ? dynamic_cast<ConversationWindowData*>(window->data.get()) : nullptr;
}

GuideModel& ConversationEditor::model() const {
  return ConversationModel::Get();
}

// The null test matters: without it, an editor with no record would match a model with no window
// and count as running.
bool ConversationEditor::running() const {
  return record() != nullptr && model().state().window.get() == record();
}

ConversationCardItem* ConversationEditor::ViewOf(const UIData* card) const {
  const auto it = byRecord_.find(card);
  return it == byRecord_.end() ? nullptr : it->second;
}

ConversationCardItem* ConversationEditor::ViewOfId(const std::string& id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Drawing a card twice returns the first item, so callers may ask again freely without checking
// what is drawn.
ConversationCardItem* ConversationEditor::DrawCard(const CardPtr& card) {
  if (card == nullptr || window == nullptr) return nullptr;
  if (ConversationCardItem* drawn = ViewOf(card.get())) return drawn;
  engine::Transform* content =
      window->contentParent ? window->contentParent.get() : window->transform();
  views_.push_back(std::make_unique<ConversationCardItem>(card, this, content));
  ConversationCardItem* item = views_.back().get();
  // Both lookups borrow the pointer that views_ owns. The items live on the heap, so growth of the
  // vector does not move them.
  byRecord_[card.get()] = item;
  byId_[card->id] = item;
  ++loadedCards;
  item->SetLabel(editMode_);
  item->SetUpEditorNavigation();
  return item;
}

// Draws one level only and skips children that are not guide cards. A child drawn earlier and
// hidden by the scenario filter is shown again.
void ConversationEditor::DrawChildren(const UIData& card) {
  for (const auto& child : card.children()) {
    if (auto kid = std::dynamic_pointer_cast<GuideCardElementData>(child)) {
      if (ConversationCardItem* item = DrawCard(kid)) item->shown = true;
    }
  }
  // DrawCard sets up navigation while later siblings are still undrawn, so it is repeated once
  // they exist. Otherwise the first of three new children could not lead to the second.
  for (const auto& childId : card.childrenIDs) {
    if (ConversationCardItem* item = ViewOfId(childId)) item->SetUpEditorNavigation();
  }
}

// Removes a card's item and the drawn items below it in three steps: collect, unregister, destroy.
// The walk stops at a card that is not drawn.
void ConversationEditor::DestroyView(const UIData& card) {
  std::unordered_set<const ConversationCardItem*> doomed;
  std::vector<const UIData*> stack{&card};
  while (!stack.empty()) {
    const UIData* next = stack.back();
    stack.pop_back();
    ConversationCardItem* item = ViewOf(next);
    // A failed insert means the item was already collected, which ends the walk on a child reached
    // twice or on a loop.
    if (item == nullptr || !doomed.insert(item).second) continue;
    for (const auto& childId : next->childrenIDs) {
      if (ConversationCardItem* child = ViewOfId(childId)) stack.push_back(child->data.get());
    }
  }
  // The keys are read from the items themselves, so this must come before the items are destroyed
  // below. scrolledTo is cleared here so that it does not dangle.
  for (const ConversationCardItem* item : doomed) {
    byRecord_.erase(item->data.get());
    byId_.erase(item->data->id);
    if (scrolledTo == item) scrolledTo = nullptr;
  }
  std::erase_if(views_, [&doomed](const auto& item) { return doomed.count(item.get()) > 0; });
}

// The pointers are borrowed, in drawing order; DestroyView ends the life of those it removes.
std::vector<ConversationCardItem*> ConversationEditor::views() const {
  std::vector<ConversationCardItem*> result;
  for (const auto& item : views_)
    result.push_back(item.get());
  return result;
}

std::vector<ConversationCardItem*> ConversationEditor::topLevelViews() const {
  std::vector<ConversationCardItem*> result;
  for (const auto& item : views_) {
    if (item->isTopLevel() && item->shown && !item->data->hidden()) result.push_back(item.get());
  }
  return result;
}

// While the conversation is not running this equals loadedCards, so the comparison in
// EditorOptions and ViewAllCards finds nothing left to load.
int ConversationEditor::totalCards() const {
  return running() ? static_cast<int>(model().state().cards.size()) : loadedCards;
}

void ConversationEditor::OnAdminEditMode(bool adminEditMode) {
  // The window's add button, made once; making it runs the edit-mode change again.
  if (adminEditMode && window && !window->addChildElementButton) {
    engine::Ref<ConversationWindowView> self(window);
    window->SetUpAddChildElementButton(engine::Delegate<>([self] {
                                         if (self) self->editor().AddFirstStep();
                                       }),
                                       "Add First Step");
  }
  // Set before anything is drawn: DrawCard labels a new item by this flag, and Layout picks the
  // tree by it.
  editMode_ = adminEditMode;
  if (window && window->isVisible()) SetUpWindowDefaultsForTreeView(adminEditMode);
  ConversationWindowData* window_ = record();
  zoomSliderShown = adminEditMode;
  // Only the window's direct children are drawn here; deeper levels follow by clicks or by loading
  // all cards.
  if (adminEditMode && window_ != nullptr) DrawChildren(*window_);
  for (const auto& item : views_) {
    // Entering edit mode undoes the hiding by filter or column. Leaving it does not touch the
    // flag, which LayoutColumn sets afresh.
    if (adminEditMode) item->shown = true;
    item->SetLabel(adminEditMode);
  }
  Layout();
  ShowAddButton(adminEditMode && window_ != nullptr && window_->childrenIDs.empty());
}

void ConversationEditor::ShowAddButton(bool shown) {
  // Recorded even when the button does not exist yet.
  addButtonShown = shown;
  QuorvantaButton* button = window ? window->addChildElementButton.get() : nullptr;
  if (button == nullptr) return;
  button->sceneObject()->SetActive(shown);
  // At the top centre of the chat, 10 below its top edge.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform())) {
    // Anchors and pivot come before the position, which is measured from them.
    rect->anchorMin({0.5f, 1.0f});
    rect->anchorMax({0.5f, 1.0f});
    rect->pivot({0.5f, 1.0f});
    rect->anchoredPosition({addButtonRect.x, addButtonRect.y});
    rect->sizeDelta({addButtonRect.width, addButtonRect.height});
  }
}

void ConversationEditor::SetUpWindowDefaultsForTreeView(bool treeViewVisible) {
  horizontalScroll = treeViewVisible;
  if (window) {
    if (auto* scroll = window->transform()->Find("ScrollView")) {
      if (auto* rect = scroll->sceneObject()->GetComponent<engine::ScrollRect>())
        rect->horizontal = treeViewVisible;
    }
  }
  // Layout reads this mode back to choose between tree and column, so the two must be changed
  // together with the scroll direction above.
  formatter_.treeViewMode(treeViewVisible
                              ? ProcedureGuideTreeFormatter::TreeViewMode::editorView
                              : ProcedureGuideTreeFormatter::TreeViewMode::correctPathOnly);
  if (window) window->SetDirty();
}

DialogPrompt* ConversationEditor::AddFirstStep() {
  engine::Ref<ConversationWindowView> self(window);
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>("Summary Text"),
                              std::make_shared<DialogPromptTextField>("Question Text")};
  return DialogManager::ShowPrompt(
      std::move(fields),
      engine::Delegate<DialogPrompt::Answers>([self](DialogPrompt::Answers answers) {
        // Answers are read by position, in the order of the fields above: summary, then question.
        // Reordering the fields means changing this too.
        if (!self || answers.size() < 2) return;
        self->editor().AddFirstCard(Text(answers[0]), Text(answers[1]));
      }),
      "Add First Card", "Add First Card", FontAwesomeSolidHelper::GetIcon("plus"), {}, "Cancel");
}

CardPtr ConversationEditor::AddFirstCard(const std::string& summary, const std::string& question) {
  ConversationWindowData* window_ = record();
  UIRootLoader* loader = UIRootLoader::Instance();
  // Both texts are required. Nothing has been created or registered at this point, so a refusal
  // leaves the scene data as it was.
  if (summary.empty() || question.empty() || window_ == nullptr || loader == nullptr)
    return nullptr;
  auto card = std::make_shared<ConversationCardElementData>();
  card->parentResourceData = window_->parentResourceData;
  // The scene data takes a shared pointer to the card, while the window is handed only a
  // reference.
  loader->sceneData.push_back(card);
  window_->AddChild(*card);
  card->Initialize();
  card->SetStepNumber(1, false);
  card->label(summary);
  card->question(question);
  // Drawn after both texts are set, because a new item builds its label as it is made.
  DrawCard(card);
  Layout();
  ShowAddButton(false);
  return card;
}

// Scales the chat content, never below the scale at which it fits the viewport and never above 1.
void ConversationEditor::Zoom(float value) {
  const auto& content = formatter_.content();
  const float contentWidth = content.stretch ? viewportWidth : content.width;
  const float contentHeight = content.height;
  // Without sizes on both sides there is no fitting scale: the minimum stays as it was.
  // The minimum is fitted before the value is clamped, so a value under the old minimum
  // that the new one allows is kept.
  if (contentWidth > 0 && contentHeight > 0 && viewportWidth > 0 && viewportHeight > 0) {
    // A viewport of 400 by 600 over content of 1600 by 1000 gives min(0.25, 0.6) = 0.25, so a
    // wanted zoom of 0.1 becomes 0.25. Content smaller than the viewport would give more than 1;
    // the cap then fixes the zoom at 1.
    zoomMinimum = std::clamp(std::min(viewportWidth / contentWidth, viewportHeight / contentHeight),
                             0.0f, 1.0f);
  }
  zoom = std::clamp(value, zoomMinimum, 1.0f);
  if (window && window->contentParent) window->contentParent->localScale({zoom, zoom, 1.0f});
}

std::vector<GuideEditorEntry> ConversationEditor::EditorOptions() {
  std::vector<GuideEditorEntry> entries;
  ConversationWindowData* window_ = record();
  if (window_ == nullptr) return entries;
  engine::Ref<ConversationWindowView> self(window);
  const bool tts = window_->allowTTS();
  entries.push_back({std::string("Automatic TTS ") + (tts ? "On" : "Off"),
                     tts ? "VOLUME_UP" : "VOLUME_OFF", [self] {
                       if (self) self->editor().ToggleTTS();
                     }});
  // Offered only while some cards are still undrawn.
  if (loadedCards < totalCards()) {
    entries.push_back({"View All Cards", "EYE", [self] {
                         if (self) self->editor().ViewAllCards();
                       }});
  }
  entries.push_back(
      {viewOnlyCurrentScenario ? "View Full Tree" : "View Current Scenario", "EYE", [self] {
         if (self) self->editor().ViewCurrentScenarioCardsToggle();
       }});
  OptionDataList base;
  UIViewEditOptions::EditorOptions(*window, base);
  for (const auto& option : base.options) {
    if (option == nullptr) continue;
    // The callback is copied out because the option list is local and gone once the entries are
    // returned.
    auto run = option->onOptionSelected;
    entries.push_back({option->text, "", [run] { run(); }});
  }
  return entries;
}

void ConversationEditor::ToggleTTS() {
  if (ConversationWindowData* window_ = record()) window_->allowTTS(!window_->allowTTS());
}

void ConversationEditor::ViewAllCards() {
  if (loadedCards >= totalCards() || window == nullptr) return;
  engine::Ref<ConversationWindowView> self(window);
  // The dialog doubles as the mark of a load under way: a second call starts no new load and only
  // shows the dialog again. The tree stays transparent and inactive until FinishLoadingAllCards.
  if (!progress) {
    progress = CardLoadingProgress::Create();
    isLoadingAllCards = true;
    treeAlpha = 0.0f;
    treeInteractable = false;
    window->StartRoutine(ViewAllCardsRoutine(self, life_));
  }
  // A window that is not visible still loads, just without showing the dialog; calling again once
  // it is visible brings the dialog up.
  if (window->isVisible() && progress) {
    progress->Show();
    window->StartRoutine(CardLoadingProgressRoutine(self, life_, progress));
  }
}

void ConversationEditor::LoadAllCards() {
  ConversationWindowData* window_ = record();
  if (window_ == nullptr) return;
  // Every card below the window, level by level; the records are walked, not the items.
  std::vector<const UIData*> level{window_};
  std::unordered_set<const UIData*> seen{window_};
  // Uses an index because the list grows inside the loop, which would invalidate iterators. The
  // set of seen records keeps a card reached by two parents from being walked twice and stops
  // loops.
  for (size_t i = 0; i < level.size(); ++i) {
    DrawChildren(*level[i]);
    for (const auto& child : level[i]->children()) {
      if (std::dynamic_pointer_cast<GuideCardElementData>(child) && seen.insert(child.get()).second)
        level.push_back(child.get());
    }
  }
  for (const auto& item : views_)
    item->SetLabel(editMode_);
}

void ConversationEditor::FinishLoadingAllCards() {
  ScrollToCurrentCard();
  if (progress) progress->Hide();
  // Clearing this lets a later ViewAllCards start a new load.
  progress = nullptr;
  if (treeAlpha < 1.0f) {
    engine::TweenSpec<float> fade;
    fade.from = treeAlpha;
    fade.to = 1.0f;
    fade.duration = 1.0f;
    fade.ease = engine::Ease::OutQuint;
    fade.unscaledTime = true;
    // The fade runs on after this method returns, so each update tests both the life token and the
    // window before it writes.
    std::weak_ptr<int> life = life_;
    engine::Ref<ConversationWindowView> self(window);
    fade.onUpdate = [self, life](float value) {
      if (!life.expired() && self) self->editor().treeAlpha = value;
    };
    engine::TweenManager::Instance().Start(std::move(fade));
  }
  // Input comes back at once, without waiting for the one-second fade.
  treeInteractable = true;
  isLoadingAllCards = false;
  if (window) window->SetDirty();
  // The load only drew the items; this gives them their places.
  Layout();
}

void ConversationEditor::ViewCurrentScenarioCardsToggle() {
  viewOnlyCurrentScenario = !viewOnlyCurrentScenario;
  for (auto* top : topLevelViews())
    ViewOnlyCurrentScenario(*top, viewOnlyCurrentScenario);
  // The filter needs the tree even outside edit mode, so the column returns only when both the
  // filter and edit mode are off.
  formatter_.treeViewMode(viewOnlyCurrentScenario || editMode_
                              ? ProcedureGuideTreeFormatter::TreeViewMode::editorView
                              : ProcedureGuideTreeFormatter::TreeViewMode::correctPathOnly);
  if (window) window->SetDirty();
  Layout();
}

// Walks the drawn items below a top card. With the flag set, cards off the correct path are
// hidden; with it cleared, they are shown again. Cards on the path keep their state.
void ConversationEditor::ViewOnlyCurrentScenario(ConversationCardItem& top, bool flag) {
  std::vector<const UIData*> stack{top.data.get()};
  std::unordered_set<const UIData*> seen;
  while (!stack.empty()) {
    const UIData* next = stack.back();
    stack.pop_back();
    ConversationCardItem* item = ViewOf(next);
    if (item == nullptr || !seen.insert(next).second) continue;
    const bool onPath = item->data->isCorrectPath();
    if (!onPath) item->shown = !flag;
    // Must come before the loop below, which finds only drawn children. Drawing them here lets the
    // walk follow the path into cards not opened yet; children off the path are shown by this and
    // hidden when their turn comes.
    if (flag && onPath) DrawChildren(*item->data);
    for (const auto& childId : next->childrenIDs) {
      if (ConversationCardItem* child = ViewOfId(childId)) stack.push_back(child->data.get());
    }
  }
}

void ConversationEditor::OnPointerClick(ConversationCardItem& item) {
  if (item.data == nullptr || window == nullptr) return;
  // Holds its own share of the card, so the calls below do not depend on the item staying in
  // place.
  const CardPtr card = item.data;
  if (editMode_) {
    // In edit mode a click also opens the next level of the tree. The click is passed to the
    // window in either mode.
    DrawChildren(*card);
    if (window) window->SetDirty();
    Layout();
  }
  window->Click(card);
}

// The order matters: the viewport is measured first, the items are arranged, then placed, and the
// content size and zoom follow because they depend on the formatter's new bounds. If no viewport
// is found, the last measured sizes stay in use.
void ConversationEditor::Layout() {
  if (window == nullptr) return;
  if (auto* scroll = window->transform()->Find("ScrollView")) {
    if (auto* rect = scroll->sceneObject()->GetComponent<engine::ScrollRect>()) {
      if (engine::RectTransform* port = rect->viewport()) {
        viewportWidth = port->rect().width;
        viewportHeight = port->rect().height;
      }
    }
  }
  formatter_.parentHeight = viewportHeight;
  if (editMode_ ||
      formatter_.treeViewMode() == ProcedureGuideTreeFormatter::TreeViewMode::editorView) {
    LayoutTree();
  } else {
    LayoutColumn();
  }
  for (const auto& item : views_)
    item->Place();
  ApplyContentSize();
  // Applies the present zoom again, since the new content may have moved its minimum.
  Zoom(zoom);
}

void ConversationEditor::LayoutColumn() {
  // Hides every item first, so a card no longer in the window's layout disappears; the loop below
  // brings back the ones that are not pending.
  for (const auto& item : views_)
    item->shown = false;
  const float spacing = formatter_.spacing().y;
  for (const ConversationCardLayout& entry : window->Layout()) {
    if (entry.state == GuideCardViewState::Pending) continue;
    ConversationCardItem* item = DrawCard(entry.card);
    if (item == nullptr) continue;
    item->shown = true;
    item->ShowChat(&entry);
    item->x = entry.x;
    item->y = entry.y;
    item->width = entry.width;
    item->height = entry.height;
    // y falls downwards, so the lower bound subtracts. A card at x 0, 350 wide, reaches from -175
    // to 175; at y -100, 47 high and with a spacing of 5, its lower bound is -152.
    formatter_.UpdateMinX(entry.x - entry.width / 2.0f);
    formatter_.UpdateMaxX(entry.x + entry.width / 2.0f);
    formatter_.UpdateMaxY(entry.y + spacing);
    formatter_.UpdateMinY(entry.y - entry.height - spacing);
  }
}

// Arranges the tree in two passes: widths and heights from the deepest cards up, then positions
// from the top down, so that parents sit centred over their children.
void ConversationEditor::LayoutTree() {
  const auto spacing = formatter_.spacing();
  // Root first, level by level; the reverse is deepest first.
  std::vector<ConversationCardItem*> order = topLevelViews();
  // The list grows as it is read, which appends each level after the one above it.
  for (size_t i = 0; i < order.size(); ++i) {
    for (auto* child : order[i]->activeChildren())
      order.push_back(child);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    ConversationCardItem* item = *it;
    item->width = ConversationCardView::kCardWidth;
    // While authoring the label holds the summary, question and add-on lines, all of
    // which must show (their links open the editors).
    if (editMode_) {
      item->height = item->EditHeight();
      item->ShowChat(nullptr);
    } else {
      // Only the height is used, so the top is 0. The Current state gives the question without a
      // reply bubble.
      const ConversationCardLayout entry =
          ConversationCardView::Layout(item->data, GuideCardViewState::Current, 0);
      item->height = entry.height;
      item->ShowChat(&entry);
    }
    float children = 0;
    for (auto* child : item->activeChildren())
      children += child->branchWidth;
    // A card with children is as wide as their branches together. With a horizontal spacing of 10,
    // a leaf takes 350 + 10 = 360 and a parent of two leaves takes 720. Children come earlier in
    // this reversed walk, so their widths are ready.
    item->branchWidth = children > 0 ? children : item->width + spacing.x;
  }
  float total = 0;
  for (auto* top : topLevelViews())
    total += top->branchWidth;
  // Centres the row of top cards on x 0: two branches of 360 start at -360 and put their cards at
  // -180 and 180.
  float left = -total / 2.0f;
  for (auto* top : topLevelViews()) {
    top->x = left + top->branchWidth / 2.0f;
    top->y = -ConversationCardView::kSpacing;
    left += top->branchWidth;
  }
  // Parents come before children in this order, so an item's own place is final when its children
  // are set from it. A parent at y -5, 47 high, with a vertical spacing of 5 puts its children at
  // -57.
  for (auto* item : order) {
    float start = item->x - item->branchWidth / 2.0f;
    for (auto* child : item->activeChildren()) {
      child->x = start + child->branchWidth / 2.0f;
      child->y = item->y - item->height - spacing.y;
      start += child->branchWidth;
    }
    formatter_.UpdateMinX(item->x - item->branchWidth / 2.0f);
    formatter_.UpdateMaxX(item->x + item->branchWidth / 2.0f);
    formatter_.UpdateMaxY(item->y);
    formatter_.UpdateMinY(item->y - item->height);
  }
}

void ConversationEditor::ApplyContentSize() {
  if (window == nullptr || !window->contentParent) return;
  auto* content = dynamic_cast<engine::RectTransform*>(window->contentParent.get());
  if (content == nullptr) return;
  // The box only grows: the chat's content area never shrinks while the window lives.
  engine::Vector2 size = content->sizeDelta();
  size.y = std::max(size.y, formatter_.content().height);
  // Only the height follows the formatter; the width goes back as it was read.
  content->sizeDelta(size);
}

void ConversationEditor::ScrollToCard(ConversationCardItem* item) {
  if (item == nullptr || item->rect() == nullptr || window == nullptr) return;
  // Remembered even when the window has no scroller to move.
  scrolledTo = item;
  if (window->scrollToTarget) window->scrollToTarget->ScrollTo(item->rect(), 0.0f, kScrollMargin);
}

void ConversationEditor::ScrollToCurrentCard() {
  // The model is shared, so its current card concerns this window only while its conversation is
  // the one running. A current card that is not drawn gives a null item, which ScrollToCard
  // ignores.
  if (!running()) return;
  ScrollToCard(ViewOf(model().currentCard().get()));
}

}  // namespace Quorvanta::UI::ResourceUI
