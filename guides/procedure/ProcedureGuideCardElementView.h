#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideTreeLine.h"
#include "resource_ui/elements/EditorCardSelectable.h"

namespace Quorvanta::UI::ResourceUI {

class Label;
class ProcedureGuideWindowView;
class WindowElementView;

// The flat-screen view of one drawn guide card inside the guide window: its text, its
// answer controls towards its children, how it shows when current, answered or not yet
// reached, and where it sits in the drawn tree. Every card view of a guide lies directly
// in the window's content; the tree exists only in the positions its layout gives them.
class ProcedureGuideCardElementView {
 public:
  static constexpr float kLearnerWidth = 280.0f;
  static constexpr float kEditorWidth = 350.0f;
  static constexpr float kAnswerStripHeight = 40.0f;
  static constexpr float kButtonGap = 4.0f;

  // Where a button sits in the answer strip.
  enum class Place { Full, LeftHalf, RightHalf };
  struct Button {
    bool shown = false;
    std::string text;
    Place place = Place::Full;
    // The theme colour of its image: "Primary 1" or "Highlight 1".
    std::string color = "Primary 1";
    // What a click answers; clicks of a hidden button do nothing.
    int answer = -1;
    bool interactable = false;
  };
  struct Dropdown {
    bool shown = false;
    std::vector<std::string> options;
    // The row marked as correct; -1 for none.
    int highlighted = -1;
    bool interactable = false;
  };

  ProcedureGuideCardElementView(std::shared_ptr<GuideCardElementData> card,
                                ProcedureGuideWindowView* window);
  ProcedureGuideCardElementView(const ProcedureGuideCardElementView&) = delete;
  ProcedureGuideCardElementView& operator=(const ProcedureGuideCardElementView&) = delete;
  ~ProcedureGuideCardElementView();

  std::shared_ptr<GuideCardElementData> data;
  ProcedureGuideWindowView* procedureGuideWindow = nullptr;

  // The first draw: migrates the old answer list, builds the controls, counts the card.
  void Draw();
  // Rebuilds the controls from the record's current choices.
  void AddAnswerButtons();
  // Marks the correct choice (training mode and authoring only), the frame's colours.
  void HighlightCorrect(bool includeChildren);
  void EnableButtons();
  // Expanded (question, controls, alpha 1) or collapsed (summary, alpha 0.6).
  void ToggleContent(bool isActive);
  void OnAdminEditMode(bool adminEditMode);
  void SetLabel();
  // The label's links open, while authoring, the editors of what they show: the add-on
  // lines their editors, "Link-L" "Edit Label" and "Link-Q" "Edit Question".
  void SetLabelLinkActions();
  // What a card shows the learner: its translated question while current, else its
  // summary (the label).
  static std::string LearnerText(const GuideCardElementData& card);
  // A card's least height from the height of its text: 10 around the text, and the
  // 55-high answer strip when expanded.
  static float MinHeight(float textHeight, bool expanded);
  // The height of a text without its markup, wrapped at `width`.
  static float MeasureText(const std::string& text, float width);
  // Current-scenario filter of the editor: only the correct path stays in sight.
  void ViewOnlyCurrentScenario(bool viewOnlyCurrentScenario);
  // The filter's part for this card alone.
  void ViewOnlyThisCard(bool viewOnlyCurrentScenario);
  // Step back: the card hides.
  void Traverse();

  // A click on answer control `index` (-1: "Finish"), as the learner or the author makes
  // it; false when no usable control answers it.
  bool ClickAnswer(int index);
  // A click on the card itself: unfolds one level while authoring; rewinds the guide to
  // an answered card when the window allows rewinding.
  void OnPointerClick();

  // The parent record's view when it is a guide card view, else null.
  ProcedureGuideCardElementView* parentView() const;
  // The views of the drawn, shown child cards (all drawn children while authoring).
  std::vector<ProcedureGuideCardElementView*> activeChildren() const;
  bool isTopLevel() const;

  // The four layout steps, run by the window's layout pass in the order the pass needs.
  void CalculateLayoutInputHorizontal();
  void SetLayoutHorizontal();
  void CalculateLayoutInputVertical();
  void SetLayoutVertical();
  // Queues the card for the next layout pass (ignored while all cards load).
  void SetDirty();

  // Keyboard navigation between cards in the editor: up to the parent, down to the first
  // child, sideways between siblings.
  void SetUpEditorNavigation();
  EditorCardSelectable* editorSelectable() const { return selectable_.get(); }
  // The hidden element view the add-on editors edit this card through; made on first use,
  // destroyed with this view.
  WindowElementView& addOnHost();
  // The frame's colours as the correct-path marks wrote them.
  engine::ColorBlock selectableColors;

  std::unique_ptr<ProcedureGuideTreeLine> addChildBranch;
  std::unique_ptr<ProcedureGuideTreeLine> parentChildBranch;

  Button button1, button2;
  Dropdown dropdown;
  // What the label shows now.
  std::string labelText;
  // The card's rich-text label (made by the first draw), showing `labelText`.
  engine::Ref<Label> label;
  // The card's scene object is shown.
  bool shown = true;
  float alpha = 1.0f;
  bool answerContainerShown = false;
  bool addOnsShown = false;

  float x = 0;
  float y = 0;
  float minWidth = kLearnerWidth;
  float minHeight = 0;
  float topContentHeight = 0;
  float branchMinWidth = 0;
  // The left inset of the content (room for the edit dropdown while authoring).
  float contentLeft = 5;

 private:
  bool editMode() const;
  float TextHeight();
  static float LabelPreferredWidth(ProcedureGuideTreeLine& line);
  std::string measuredText_;
  float measuredWidth_ = -1;
  float measuredHeight_ = 0;
  engine::Ref<EditorCardSelectable> selectable_;
  engine::Ref<WindowElementView> addOnHost_;
};

}  // namespace Quorvanta::UI::ResourceUI
