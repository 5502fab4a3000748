/*
 * Holds the layout state of the card tree: its view mode, the box its cards cover, its lines and
 * the opacity of its canvas group. A layout pass empties the box with SetDirty, widens it through
 * the UpdateMin and UpdateMax methods and then reads the resulting size from content(). A mode
 * change recomputes the line container's values at once, but the content size only at the next
 * size update. One tween id stands for the running fade, with 0 for none.
 */
#include "guides/procedure/ProcedureGuideTreeFormatter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasGroupFade.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::UI::ResourceUI {

engine::CanvasGroup* ProcedureGuideTreeFormatter::canvasGroup() {
  if (!canvasGroup_) {
    UIRootLoader* root = UIRootLoader::Instance();
    engine::SceneObject* content = engine::UIFactory::CreateUIObject(
        "Procedure Guide Tree", root != nullptr ? root->transform() : nullptr);
    canvasGroup_ = content->AddComponent<engine::CanvasGroup>();
  }
  return canvasGroup_.get();
}

void ProcedureGuideTreeFormatter::EndFade() {
  if (fade_ != 0) engine::TweenManager::Instance().End(fade_, false);
  fade_ = 0;
}

// A fade that ran out by itself leaves its id in fade_, so the tween manager has to be asked as
// well.
bool ProcedureGuideTreeFormatter::fading() const {
  return fade_ != 0 && engine::TweenManager::Instance().IsTweening(fade_);
}

void ProcedureGuideTreeFormatter::FadeTo(float alpha, float seconds) {
  EndFade();
  fade_ = engine::FadeCanvasGroup(canvasGroup(), alpha, seconds, /*unscaledTime=*/true);
}

float ProcedureGuideTreeFormatter::alpha() const {
  return canvasGroup_ ? canvasGroup_->alpha() : 1.0f;
}

bool ProcedureGuideTreeFormatter::interactable() const {
  return canvasGroup_ ? canvasGroup_->interactable() : true;
}

void ProcedureGuideTreeFormatter::Reset() {
  // The fade must end before the assignment below, which sets fade_ to 0 and so loses the only
  // handle to the tween.
  EndFade();
  engine::Ref<engine::CanvasGroup> group = canvasGroup_;
  *this = ProcedureGuideTreeFormatter();
  canvasGroup_ = group;
  if (group) {
    group->alpha(1.0f);
    group->interactable(true);
    group->blocksRaycasts(true);
  }
}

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
  // A line is kept once however often it registers; null only refreshes the container.
  if (line && std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
}

void ProcedureGuideTreeFormatter::DeregisterTreeLine(ProcedureGuideTreeLine* line) {
  lines_.erase(std::remove(lines_.begin(), lines_.end(), line), lines_.end());
}

bool ProcedureGuideTreeFormatter::SetDirty() {
  if (!hasPrimaryCard) return false;
  // Both corners start at the origin, so the box always contains it: cards between y -300 and -10
  // give a box from -300 to 0.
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
  // In the editor, cards from x -200 to 200 give a width of 450. For the height, a box from y -600
  // to 0 in a viewport 400 tall gives 800.
  content_.width = content_.stretch ? 0.0f : max_.x - min_.x + 50.0f;
  content_.height = max_.y - min_.y + parentHeight / 2.0f;
}

}  // namespace Quorvanta::UI::ResourceUI
