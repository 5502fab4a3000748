#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "guides/GuideZoomState.h"
#include "guides/conversation/ConversationCardItem.h"
#include "guides/procedure/ProcedureGuideTreeFormatter.h"
#include "guides/procedure/ProcedureGuideWindowView.h"

namespace Quorvanta::UI {
class DialogPrompt;
class DialogProgress;
}  // namespace Quorvanta::UI

namespace Quorvanta::UI::ResourceUI {

class ConversationWindowData;
class ConversationWindowView;
class GuideModel;

// The drawn cards of one conversation window and, in admin edit mode, the authors' editor
// over them: the "Add First Step" button, the window's edit menu ("Automatic TTS", "View
// All Cards", the current-scenario filter), zoom, the tree layout of the drawn cards and
// scrolling the chat to a card. The learner's chat draws the walked cards only.
class ConversationEditor : public GuideZoomState {
 public:
  using CardPtr = std::shared_ptr<GuideCardElementData>;
  static constexpr float kScrollMargin = 60.0f;
  static constexpr float kMinWidth = 300.0f;

  explicit ConversationEditor(ConversationWindowView* window);
  ConversationEditor(const ConversationEditor&) = delete;
  ConversationEditor& operator=(const ConversationEditor&) = delete;
  ~ConversationEditor();

  ConversationWindowView* window = nullptr;
  ConversationWindowData* record() const;
  GuideModel& model() const;
  // The conversation of this window runs now.
  bool running() const;

  // --- Drawn cards.
  ConversationCardItem* ViewOf(const UIData* card) const;
  ConversationCardItem* ViewOfId(const std::string& id) const;
  // Draws the card once; later calls return the same item.
  ConversationCardItem* DrawCard(const CardPtr& card);
  // Draws the card's children and sets up the arrow-key targets towards them.
  void DrawChildren(const UIData& card);
  // Drops the items of the card and of its drawn descendants.
  void DestroyView(const UIData& card);
  std::vector<ConversationCardItem*> views() const;
  std::vector<ConversationCardItem*> topLevelViews() const;
  int loadedCards = 0;
  // The conversation's registered cards while it runs.
  int totalCards() const;

  // --- Admin edit mode.
  bool editMode() const { return editMode_; }
  void OnAdminEditMode(bool adminEditMode);
  void SetUpWindowDefaultsForTreeView(bool treeViewVisible);
  bool horizontalScroll = false;
  ProcedureGuideTreeFormatter& formatter() { return formatter_; }
  // "Add First Step" (the window's add button): shown while authoring a conversation
  // without cards, at the top centre of the chat.
  bool addButtonShown = false;
  ProcedureGuideWindowView::ButtonRect addButtonRect{0.0f, -10.0f, 300.0f, 60.0f};
  void ShowAddButton(bool shown);
  // The add button's prompt: "Summary Text" and "Question Text", "Add First Card".
  DialogPrompt* AddFirstStep();
  // A top-level card numbered 1 with the summary and the question; null for empty texts.
  CardPtr AddFirstCard(const std::string& summary, const std::string& question);

  // --- Zoom: the content's scale; its lower end lets the whole chat just fit.
  void Zoom(float value);

  // --- The window's edit menu, then the base window entries.
  std::vector<GuideEditorEntry> EditorOptions();
  void ToggleTTS();
  bool isLoadingAllCards = false;
  engine::Ref<DialogProgress> progress;
  float treeAlpha = 1.0f;
  bool treeInteractable = true;
  // "View All Cards": behind the progress dialog "Loading Procedure Guide...", after half a
  // second, draws every card with one layout at the end.
  void ViewAllCards();
  void LoadAllCards();
  void FinishLoadingAllCards();
  bool viewOnlyCurrentScenario = false;
  void ViewCurrentScenarioCardsToggle();
  // Off the correct path a card shows exactly when the filter is off; on it, with the
  // filter on, its children are drawn. Then the same for its drawn children.
  void ViewOnlyCurrentScenario(ConversationCardItem& item, bool flag);

  // A click on a card: while authoring its children are drawn; an answered earlier card
  // rewinds the conversation when the window allows it.
  void OnPointerClick(ConversationCardItem& item);

  // --- Layout of the drawn cards: the learner's column of walked cards, or the tree.
  void Layout();
  // Scrolls the chat so that the card's rectangle is inside the viewport, with 60 units
  // of vertical margin.
  void ScrollToCard(ConversationCardItem* item);
  void ScrollToCurrentCard();
  ConversationCardItem* scrolledTo = nullptr;

 private:
  void LayoutColumn();
  void LayoutTree();
  void ApplyContentSize();
  bool editMode_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  ProcedureGuideTreeFormatter formatter_;
  std::vector<std::unique_ptr<ConversationCardItem>> views_;
  std::map<const UIData*, ConversationCardItem*> byRecord_;
  std::unordered_map<std::string, ConversationCardItem*> byId_;
};

}  // namespace Quorvanta::UI::ResourceUI
