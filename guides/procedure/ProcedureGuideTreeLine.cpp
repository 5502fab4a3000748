/*
 * Holds the state and geometry of one tree line and runs the actions behind its two buttons. Start
 * ties the line to a formatter until the destructor or another Start releases it. Initialize picks
 * the kind of line and clears both actions, so the button setters have to be called after it.
 * SetLayoutHorizontal reads the cards' x, and SetLayoutVertical then hangs the line below the
 * parent, whose height must be known by then.
 */
#include "guides/procedure/ProcedureGuideTreeLine.h"

#include <algorithm>
#include <cmath>

#include "guides/procedure/ProcedureGuideCardElementView.h"
#include "guides/procedure/ProcedureGuideTreeFormatter.h"

namespace Quorvanta::UI::ResourceUI {

ProcedureGuideTreeLine::~ProcedureGuideTreeLine() {
  if (formatter_) formatter_->DeregisterTreeLine(this);
}

void ProcedureGuideTreeLine::Start(ProcedureGuideTreeFormatter* formatter) {
  if (formatter == nullptr || formatter_ == formatter) return;
  // Leaving the old formatter first keeps the line in one formatter's list at a time.
  if (formatter_) formatter_->DeregisterTreeLine(this);
  formatter_ = formatter;
  formatter_->RegisterTreeLine(this);
}

void ProcedureGuideTreeLine::Initialize() {
  topLineShown = false;
  bottomLineShown = false;
  addParentToChildShown = false;
  addChildToParentShown = false;
  addChildToParent_ = nullptr;
  addParentToChild_ = nullptr;
}

void ProcedureGuideTreeLine::Initialize(ProcedureGuideCardElementView* parentView,
                                        ProcedureGuideCardElementView* childView,
                                        const std::string& answer) {
  Initialize();
  parent = parentView;
  child = childView;
  isAddBranch = false;
  label = answer;
}

void ProcedureGuideTreeLine::Initialize(ProcedureGuideCardElementView* parentView) {
  Initialize();
  parent = parentView;
  child = nullptr;
  isAddBranch = true;
  grey = true;
  horizontalLineShown = false;
  labelShown = false;
}

void ProcedureGuideTreeLine::SetAddChildToParentButton(std::function<void()> action) {
  addChildToParent_ = std::move(action);
  // An empty action takes the button and its stub away again.
  addChildToParentShown = addChildToParent_ != nullptr;
  bottomLineShown = addChildToParentShown;
}

void ProcedureGuideTreeLine::SetAddParentToChildButton(std::function<void()> action) {
  addParentToChild_ = std::move(action);
  addParentToChildShown = addParentToChild_ != nullptr;
  horizontalLineShown = addParentToChildShown;
  topLineShown = addParentToChildShown;
}

// Changes only opacity and use; the action stays stored, so the button can come back without being
// set again.
void ProcedureGuideTreeLine::ViewAddChildToParentButton(bool visible) {
  addChildToParentAlpha = visible ? 1.0f : 0.0f;
  addChildToParentUsable = visible;
}

bool ProcedureGuideTreeLine::PressAddChildToParent() {
  if (!shown || !addChildToParentShown || !addChildToParentUsable || !addChildToParent_)
    return false;
  // The action may rebuild this line's buttons: run a copy.
  auto action = addChildToParent_;
  action();
  return true;
}

bool ProcedureGuideTreeLine::PressAddParentToChild() {
  if (!shown || !addParentToChildShown || !addParentToChild_) return false;
  auto action = addParentToChild_;
  action();
  return true;
}

void ProcedureGuideTreeLine::SetLayoutHorizontal(float labelPreferredWidth) {
  // A text width of 20 gives 26, raised to 50; 100 gives 106; 200 gives 206, cut to 150.
  labelWidth = std::clamp(labelPreferredWidth + 6.0f, kMinLabelWidth, kMaxLabelWidth);
  if (parent == nullptr) return;
  const float px = parent->x;
  if (child != nullptr) {
    const float cx = child->x;
    // The box runs from the left card to the right one; the parent's stub is at the
    // parent's end.
    x = std::min(px, cx);
    // A parent at 100 with its child at -50 gives x -50, width 150 and the stub at the right.
    // Equal positions give width 0.
    bottomStubAtRight = px >= cx;
    width = std::fabs(px - cx);
  } else {
    x = px;
    bottomStubAtRight = false;
    const auto children = parent->activeChildren();
    // The last active child sets the length: a parent at 0 with that child at 200 gives 350.
    width = children.empty() ? 0.0f : std::fabs(px - children.back()->x) + kBranchOverhang;
  }
  y = parent->y;
}

void ProcedureGuideTreeLine::SetLayoutVertical(float lineHeight) {
  // Replaces the top edge set by the horizontal step: a parent at y -100 with height 80 puts the
  // line at -180. Without a parent y stays as it was.
  if (parent != nullptr) y = parent->y - parent->minHeight;
  height = lineHeight;
}

}  // namespace Quorvanta::UI::ResourceUI
