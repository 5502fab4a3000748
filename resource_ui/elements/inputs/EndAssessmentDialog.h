#pragma once

#include <string>

namespace Quorvanta::UI {
class DialogFeedbackReport;
}

namespace Quorvanta::UI::ResourceUI {

// Judges an assessed procedure from the scoring's answers text (a JSON array of answer
// attempts) and shows the result report. An action done wrong (status false) or left
// undone (no status, with an id) fails the assessment; entries without id and status,
// such as a trailing marker, are passed over.
class EndAssessmentDialog {
 public:
  // 1 when the assessment passes, else 0. A text that is no array of attempts fails.
  static float GetScore(const std::string& attemptsListJson);
  // Shows the "PASS" or "FAIL" report with the right, wrong and missing actions and a
  // "Continue" button that only closes it. Returns the shown dialog (none when the
  // dialog cannot be made).
  static DialogFeedbackReport* ShowFeedbackDialog(const std::string& attemptsListJson);
};

}  // namespace Quorvanta::UI::ResourceUI
