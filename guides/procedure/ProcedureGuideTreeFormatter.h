#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ProcedureGuideTreeLine;

// The guide window content's tree bookkeeping: the view mode, the gaps between cards, the
// box the laid-out cards cover (which sizes the content area for scrolling) and the lines
// between cards. The lines are seen and used only in the author's tree view.
class ProcedureGuideTreeFormatter {
 public:
  // The learner's column of walked cards, or the author's whole tree.
  enum class TreeViewMode { correctPathOnly = 0, editorView = 1 };

  struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };
  // The content area's rectangle: anchors and pivot at the top centre with a width in the
  // editor, stretched over the window's width otherwise.
  struct ContentRect {
    bool stretch = true;
    float width = 0;
    float height = 0;
  };

  ProcedureGuideTreeFormatter() { SetTreeLineContainer(); }

  TreeViewMode treeViewMode() const { return mode_; }
  // Setting the mode refreshes the line container.
  void treeViewMode(TreeViewMode mode);
  // The horizontal and vertical gaps between cards in the current mode.
  Point spacing() const;

  // The content area's canvas group: the opacity of the whole tree and whether it takes
  // clicks. Made on first need, under the resource UI's root when there is one.
  engine::CanvasGroup* canvasGroup();
  // Fades the tree from its present opacity to `alpha` over `seconds` of unscaled time
  // along an ease-out quint curve; 0 seconds sets it at once. A fade still running ends
  // first where it stands, so the new one alone moves the opacity.
  void FadeTo(float alpha, float seconds);
  // Ends a running fade where it stands.
  void EndFade();
  bool fading() const;
  // The tree's opacity and clicks: 1 and true while there is no canvas group.
  float alpha() const;
  bool interactable() const;
  // Back to a new formatter's state; the canvas group stays, opaque and taking clicks.
  void Reset();

  // The line container's fade and whether its "+" buttons take clicks.
  float lineContainerAlpha() const { return lineAlpha_; }
  bool lineContainerInteractable() const { return lineInteractable_; }
  void SetTreeLineContainer();

  void RegisterTreeLine(ProcedureGuideTreeLine* line);
  void DeregisterTreeLine(ProcedureGuideTreeLine* line);
  const std::vector<ProcedureGuideTreeLine*>& treeLines() const { return lines_; }

  // Whether a top-level card has been drawn (the tree has a top).
  bool hasPrimaryCard = false;
  // Resets the box for the next layout pass; false (nothing done) without a top card.
  bool SetDirty();

  // Each widens the box when the value lies beyond it on that side.
  void UpdateMinX(float x);
  void UpdateMaxX(float x);
  void UpdateMinY(float y);
  void UpdateMaxY(float y);
  Point minPosition() const { return min_; }
  Point maxPosition() const { return max_; }

  // The height of the content area's parent (the viewport): half of it is added below the
  // tree so that the last card can be scrolled up to the middle.
  float parentHeight = 0;
  void UpdateRectTransformSize();
  const ContentRect& content() const { return content_; }

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  int32_t fade_ = 0;
  TreeViewMode mode_ = TreeViewMode::correctPathOnly;
  float lineAlpha_ = 0;
  bool lineInteractable_ = false;
  std::vector<ProcedureGuideTreeLine*> lines_;
  Point min_, max_;
  ContentRect content_;
};

}  // namespace Quorvanta::UI::ResourceUI
