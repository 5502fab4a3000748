#include "guides/procedure/ProcedureGuideTreeFormatter.h"

#include <algorithm>

namespace Quorvanta::UI::ResourceUI {

void ProcedureGuideTreeFormatter::treeViewMode(TreeViewMode mode) {
  mode_ = mode;
  SetTreeLineContainer();
}

ProcedureGuideTreeFormatter::Point ProcedureGuideTreeFormatter::spacing() const {
  switch (mode_) {
    case TreeViewMode::correctPathOnly:
      return {0, 5};
    case TreeViewMode::editorView:
      return {50, 120};
  }
  return {0, 10};
}

void ProcedureGuideTreeFormatter::SetTreeLineContainer() {
  const bool editor = mode_ == TreeViewMode::editorView;
  lineAlpha_ = editor ? 1.0f : 0.0f;
  lineInteractable_ = editor;
}

void ProcedureGuideTreeFormatter::RegisterTreeLine(ProcedureGuideTreeLine* line) {
  SetTreeLineContainer();
  if (line && std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
}

void ProcedureGuideTreeFormatter::DeregisterTreeLine(ProcedureGuideTreeLine* line) {
  lines_.erase(std::remove(lines_.begin(), lines_.end(), line), lines_.end());
}

bool ProcedureGuideTreeFormatter::SetDirty() {
  if (!hasPrimaryCard) return false;
  min_ = {};
  max_ = {};
  return true;
}

void ProcedureGuideTreeFormatter::UpdateMinX(float x) {
  if (x >= min_.x) return;
  min_.x = x;
  UpdateRectTransformSize();
}

void ProcedureGuideTreeFormatter::UpdateMaxX(float x) {
  if (x <= max_.x) return;
  max_.x = x;
  UpdateRectTransformSize();
}

void ProcedureGuideTreeFormatter::UpdateMinY(float y) {
  if (y >= min_.y) return;
  min_.y = y;
  UpdateRectTransformSize();
}

void ProcedureGuideTreeFormatter::UpdateMaxY(float y) {
  if (y <= max_.y) return;
  max_.y = y;
  UpdateRectTransformSize();
}

void ProcedureGuideTreeFormatter::UpdateRectTransformSize() {
  content_.stretch = mode_ != TreeViewMode::editorView;
  content_.width = content_.stretch ? 0.0f : max_.x - min_.x + 50.0f;
  content_.height = max_.y - min_.y + parentHeight / 2.0f;
}

}  // namespace Quorvanta::UI::ResourceUI
