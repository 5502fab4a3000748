#pragma once

#include <vector>

#include "interaction/AnswerAttempt.h"
#include "resource_ui/views/ResourceWindowView.h"

namespace Quorvanta::UI::ResourceUI {

// The view of the clipboard window: docked in the middle in VR, on the left otherwise, at
// least 500 wide, with the counts of its answers in the footer. The scenario unload destroys
// the scene object of every one.
class ClipboardWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(ClipboardWindowView)

  struct FooterCounts {
    int correct = 0;
    int incorrect = 0;
    int unanswered = 0;
  };

  WindowAlignment windowAlignment() const override;
  void CalculateLayoutInputHorizontal() override;
  void OnAdminEditMode(bool adminEditMode) override;
  // The window footer, with its counts kept for the clipboard's own readers.
  void UpdateAssessmentFooter(
      const std::vector<InteractionSystem::AnswerAttempt>* attempts) override;
  const FooterCounts& footer() const { return footer_; }
  bool footerShown() const { return footerShown_; }

 private:
  FooterCounts footer_;
  bool footerShown_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
