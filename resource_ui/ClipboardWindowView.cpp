/*
 * Gives the clipboard window its place and minimum width and tallies its answers, each override
 * running the base class version first where it calls one. ClipboardWindowData passes a fresh
 * attempt list to UpdateAssessmentFooter, and footer() and footerShown() return what the latest
 * call stored.
 */
#include "resource_ui/ClipboardWindowView.h"

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "platform/LearningResource.h"
#include "resource_ui/WindowKinds.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ClipboardWindowView) {
  engine::RegisterClass<ClipboardWindowView>("Quorvanta.UI.ResourceUI.ClipboardWindowView",
                                             kSystemModule, registry);
}

WindowAlignment ClipboardWindowView::windowAlignment() const {
  return engine::Application::isVR() ? WindowAlignment::MiddleCenter : WindowAlignment::MiddleLeft;
}

void ClipboardWindowView::CalculateLayoutInputHorizontal() {
  ResourceWindowView::CalculateLayoutInputHorizontal();
  minWidth(500.0f);
}

void ClipboardWindowView::OnAdminEditMode(bool adminEditMode) {
  ResourceWindowView::OnAdminEditMode(adminEditMode);
  WindowKinds::SetScrollLeft(*this, adminEditMode ? 35.0f : 10.0f);
}

void ClipboardWindowView::UpdateAssessmentFooter(
    const std::vector<InteractionSystem::AnswerAttempt>* attempts) {
  ResourceWindowView::UpdateAssessmentFooter(attempts);
  // The same rule as the footer's texts: only submitted attempts are right or wrong.
  footer_ = {};
  // An answered but unsubmitted attempt lands in no count, so the three can add up to less than
  // the list: one submitted right, one unsubmitted and one without a status give 1, 0, 1.
  if (attempts != nullptr) {
    for (const auto& attempt : *attempts) {
      if (!attempt.answerStatus) {
        ++footer_.unanswered;
      } else if (attempt.submitted) {
        ++(*attempt.answerStatus ? footer_.correct : footer_.incorrect);
      }
    }
  }
  // Assessment mode only turns this flag off; the counts above are still filled.
  footerShown_ = attempts != nullptr && !attempts->empty() && !ActivityContext::isAssessmentMode();
}

}  // namespace Quorvanta::UI::ResourceUI
