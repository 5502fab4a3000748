/*
 * Computes a window record's score and completion afresh on each call by walking the assessable
 * records below it; no total is cached. SubmitScore picks its dialog from the completion figure,
 * and Draw builds the view from the template, binds it to the record and hands the record over.
 */
#include "resource_ui/views/ResourceWindowData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/dialogs/EndSimulationDialog.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The constant exists for its initialiser, which registers the record kind as a side effect.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceWindowData>("ResourceWindowData");
  return true;
}();
}  // namespace

ResourceWindowView* ResourceWindowData::windowView() const {
  return dynamic_cast<ResourceWindowView*>(resourceElement.get());
}

void ResourceWindowData::OnAnswerDependentElementUpdated(const std::string& answerId,
                                                         const std::string& answer) {
  // Each kind takes the answer its own way: element views show, hide or unlock at once.
  for (const auto& child : GetChildren(true)) {
    if (child) child->OnAnswerDependentElementUpdated(answerId, answer);
  }
}

// Points count once per attempt: a 2-point record with three attempts, one of them right, gives 2
// / 6.
float ResourceWindowData::Score() const {
  float possible = 0.0f;
  float earned = 0.0f;
  for (const auto& scored : GetChildAssesables(true)) {
    for (const auto& attempt : scored->AnswerAttempts()) {
      possible += scored->points();
      if (attempt.answerStatus.value_or(false)) earned += scored->points();
    }
  }
  // Questions without answers or points earn nothing, rather than a NaN for the host page.
  return possible > 0.0f ? earned / possible : 0.0f;
}

float ResourceWindowData::PercentComplete() const {
  int total = 0;
  int answered = 0;
  for (const auto& scored : GetChildAssesables(true)) {
    for (const auto& attempt : scored->AnswerAttempts()) {
      ++total;
      // A wrong answer has a status too, so it counts as answered.
      if (attempt.answerStatus.has_value()) ++answered;
    }
  }
  return total > 0 ? static_cast<float>(answered) / static_cast<float>(total) : 0.0f;
}

void ResourceWindowData::SubmitScore() {
  // Equal counts divide to exactly 1, so the comparison holds. Without attempts the figure is 0
  // and the return question appears.
  if (PercentComplete() >= 1.0f) {
    EndSimulationDialog::ShowCompletedScenarioAlert(true);
  } else {
    EndSimulationDialog::ShowReturnToMainUIAlert();
  }
}

void ResourceWindowData::UpdateAttempt() {
  if (ResourceWindowView* view = windowView()) view->UpdateAssessmentFooter(nullptr);
}

void ResourceWindowData::Draw() {
  ResourceWindowView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceWindowView::kTemplate), contentParent.get());
  if (made == nullptr) return;
  made->name(label());
  auto* view = made->AddComponent<ResourceWindowView>();
  // Bound before the view draws, so code running inside view->Draw already reaches the view
  // through windowView().
  resourceElement = view;
  view->Draw(weak_from_this().lock());
}

}  // namespace Quorvanta::UI::ResourceUI
