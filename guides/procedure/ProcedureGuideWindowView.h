#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "guides/GuideZoomState.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideCardElementView.h"
#include "guides/procedure/ProcedureGuideTreeFormatter.h"

namespace Quorvanta::UI {
class DialogProgress;
}

namespace Quorvanta::UI::ResourceUI {

// How a drawn card shows in the learner's column.
enum class GuideCardViewState { Pending, Current, Answered };

const char* ToString(GuideCardViewState state);

// One card of the learner's column: its text, state and rectangle (x of its centre, y of
// its top edge, both from the top centre of the window content).
struct GuideCardViewLayout {
  std::shared_ptr<GuideCardElementData> card;
  std::string label;
  GuideCardViewState state = GuideCardViewState::Pending;
  float x = 0, y = 0, width = 0, height = 0, alpha = 0;
};

// The answer controls a card offers: "Finish" alone at an end card, one or two buttons,
// or a dropdown of every choice for three and more.
struct GuideCardControls {
  bool dropdown = false;
  std::vector<std::string> texts;
};

struct GuideFooter {
  int correct = 0;
  int incorrect = 0;
  int unanswered = 0;
};

// An entry of the window's edit menu.
struct GuideEditorEntry {
  std::string text;
  std::string icon;
  std::function<void()> action;
};

// Shows the entries as the author's edit list under that title; a pick runs a copy of its
// entry's action, since the action may redraw whatever offered the list.
void ShowGuideEditorList(const std::vector<GuideEditorEntry>& entries, const std::string& title);

// The flat-screen window of the running procedure guide: the walked cards in one column,
// the current one expanded with its answer controls, and a footer counting the cards of
// the correct path answered right, wrong and not yet. Opening it hides the guide's top
// bar, closing it shows the bar again. In admin edit mode it is the authors' zoomable tree
// editor. One per engine world.
class ProcedureGuideWindowView : public GuideZoomState {
 public:
  static constexpr float kDirtyDelay = 0.2f;
  // The tree fades back in over this long once "View All Cards" has grown it.
  static constexpr float kTreeFadeSeconds = 1.0f;
  static constexpr float kEditMargin = 45.0f;
  static constexpr float kLearnerMargin = 5.0f;

  static constexpr float kSpacing = 5.0f;
  static constexpr float kFontSize = 18.0f;

  static ProcedureGuideWindowView& Get();

  bool isVisible() const { return visible_; }
  void Open();
  void Close();
  // Closes without touching the top bar (the guide state was reset).
  void Reset();

  static GuideCardControls Controls(const GuideCardElementData& card);
  // The drawn cards (the walked path, then the rest of the correct path) laid out.
  static std::vector<GuideCardViewLayout> Layout(GuideModel& model);
  static GuideFooter Footer(GuideModel& model);
  // Answers the current card with the control that shows `text`, as a click would. False
  // when the window is closed, the controls are not usable or none shows the text.
  bool Choose(GuideModel& model, const std::string& text);

  // --- The drawn card views and their tree.
  ProcedureGuideTreeFormatter& formatter() { return formatter_; }
  ProcedureGuideCardElementView* ViewOf(const UIData* card) const;
  ProcedureGuideCardElementView* ViewOfId(const std::string& id) const;
  // Draws the card's view once; later calls return the same view.
  ProcedureGuideCardElementView* DrawCard(const std::shared_ptr<GuideCardElementData>& card);
  // Draws the card's children, and its navigation towards them.
  void DrawChildren(const UIData& card);
  // Draws what the guide draws by itself: the top-level cards and the correct path.
  void DrawGuide(GuideModel& model);
  // Drops a card's view and those of its drawn descendants.
  void DestroyView(const UIData& card);
  // Every drawn view, in drawing order.
  std::vector<ProcedureGuideCardElementView*> views() const;
  std::vector<ProcedureGuideCardElementView*> topLevelViews() const;
  // The four-step layout of every drawn card: horizontal input deepest first, placement
  // root first, then the same vertically. Resets and regrows the formatter's box.
  void LayoutPass();
  // Forgets every card view (the guide was reset or reloaded).
  void Clear();

  // --- Admin edit mode.
  bool editMode() const { return editMode_; }
  void OnAdminEditMode(bool adminEditMode);
  void SetUpWindowDefaultsForTreeView(bool treeViewVisible);
  bool horizontalScroll = false;
  float leftMargin = kLearnerMargin;
  // "MiddleCenter" while authoring, "MiddleLeft" otherwise.
  const char* windowAlignment() const;
  // "Add First Step" while authoring a guide without cards.
  bool addButtonShown = false;
  // The add button's rectangle, placed by the layout pass at the top centre of the
  // content: x of its centre, y of its top edge (from the content's top centre).
  struct ButtonRect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  ButtonRect addButtonRect;
  // The window's least width, which the layout pass asks for.
  static constexpr float kMinWidth = 300.0f;
  float minWidth = 0;
  // The add button's action: a top-level card numbered 1. False for empty texts.
  std::shared_ptr<GuideCardElementData> AddFirstCard(const std::string& summary,
                                                     const std::string& question);

  // --- Zoom: the content's scale; the slider's lower end lets the whole tree just fit.
  void Zoom(float value);

  // --- The edit menu's guide entries.
  std::vector<GuideEditorEntry> EditorOptions();
  void ToggleTTS();
  bool allowTTS() const;
  int loadedCards = 0;
  int totalCards() const;
  bool isLoadingAllCards = false;
  // "View All Cards": behind the progress dialog "Loading Procedure Guide...", after half a
  // second, unfolds every drawn card and draws one level below them, with one layout at
  // the end. A second call while it runs shows the same dialog again.
  void ViewAllCards();
  // The unfolding itself, at once.
  void LoadAllCards();
  // The end of the load: the current card in sight, the dialog gone, one layout.
  void FinishLoadingAllCards();
  // The dialog counting the loaded cards while "View All Cards" runs, else null.
  engine::Ref<DialogProgress> progress;
  // The tree's opacity and whether it takes clicks, from the canvas group of the
  // formatter's content: hidden while "View All Cards" grows it, faded back in over a
  // second after.
  float treeAlpha() const { return formatter_.alpha(); }
  bool treeInteractable() const { return formatter_.interactable(); }
  bool viewOnlyCurrentScenario = false;
  void ViewCurrentScenarioCardsToggle();

  // --- Collected layout requests: one marking at most every 0.2 s.
  void SetDirty();
  // Runs a pending marking once its delay has passed.
  void Update();
  bool waitingForDirty = false;
  int dirtyMarkings = 0;

  // --- Scrolling.
  ProcedureGuideCardElementView* scrolledTo = nullptr;
  void ScrollToCard(ProcedureGuideCardElementView* card);
  void ScrollToCurrentCard();

  // --- Rewinding to an answered card, from "Allow_PG_Rewind".
  static constexpr const char* kRewindParameter = "Allow_PG_Rewind";
  bool allowRewind = false;
  void AllowRewind(GuideModel& model);
  // "true" or "false", any case, blanks around allowed; nullopt for anything else.
  static std::optional<bool> ParseBool(const std::string& text);
  // A click on an answered card that is not current rewinds to it when allowed.
  bool Rewind(const UIDataPtr& card);

  GuideModel* model = nullptr;

 private:
  bool visible_ = false;
  bool editMode_ = false;
  double dirtyDueAt_ = 0;
  // Replaced when the view forgets its guide, so that late replies can tell.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  ProcedureGuideTreeFormatter formatter_;
  std::vector<std::unique_ptr<ProcedureGuideCardElementView>> views_;
  std::map<const UIData*, ProcedureGuideCardElementView*> byRecord_;
  std::unordered_map<std::string, ProcedureGuideCardElementView*> byId_;
};

}  // namespace Quorvanta::UI::ResourceUI
