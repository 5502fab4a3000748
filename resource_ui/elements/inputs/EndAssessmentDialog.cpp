/*
 * Judges a finished assessment from its attempts in JSON and reports the outcome to the user. The
 * score and the dialog both go through Read, Classify and Passes, so the number and the title
 * cannot disagree for the same text. Neither entry point needs the other to run first, and no
 * state is kept.
 */
#include "resource_ui/elements/inputs/EndAssessmentDialog.h"

#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "interaction/AnswerAttempt.h"
#include "ui/dialogs/DialogFeedbackReport.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using InteractionSystem::AnswerAttempt;
using InteractionSystem::AnswerAttemptList;

enum class Verdict { correct, incorrect, missing, skipped };

// A status decides before the id is looked at, so an entry with status false and no id still
// counts as incorrect. The id only separates missing from skipped when there is no status.
Verdict Classify(const AnswerAttempt& attempt) {
  if (attempt.answerStatus.has_value()) {
    return *attempt.answerStatus ? Verdict::correct : Verdict::incorrect;
  }
  return attempt.id.empty() ? Verdict::skipped : Verdict::missing;
}

// The attempts of the text; none, logged, when it is no array of attempts, which then
// fails: read as an empty list it would pass.
std::optional<AnswerAttemptList> Read(const std::string& text) {
  std::optional<AnswerAttemptList> list = AnswerAttemptList::FromArrayJson(text);
  if (!list) {
    engine::Log::Warning("The assessment's answers are not a list of attempts; it fails");
  }
  return list;
}

// An empty but readable list passes, since nothing in it failed; that is why an unreadable text
// has to stay a distinct case.
bool Passes(const std::optional<AnswerAttemptList>& list) {
  if (!list) return false;
  for (const AnswerAttempt& attempt : list->answerAttempts) {
    const Verdict verdict = Classify(attempt);
    if (verdict == Verdict::incorrect || verdict == Verdict::missing) return false;
  }
  return true;
}

std::string Translate(std::string_view key) {
  return Globalization::GlobalizationController::Instance()->GetTranslation(key);
}

}  // namespace

float EndAssessmentDialog::GetScore(const std::string& attemptsListJson) {
  return Passes(Read(attemptsListJson)) ? 1.0f : 0.0f;
}

DialogFeedbackReport* EndAssessmentDialog::ShowFeedbackDialog(const std::string& attemptsListJson) {
  // Parsed once and reused for the verdict below, so an unreadable text logs a single warning.
  const std::optional<AnswerAttemptList> list = Read(attemptsListJson);
  std::string correct;
  std::string incorrect;
  std::string missing;
  if (list) {
    for (const AnswerAttempt& attempt : list->answerAttempts) {
      switch (Classify(attempt)) {
        case Verdict::correct:
          correct += attempt.answer + "\n";
          break;
        case Verdict::incorrect:
          incorrect += attempt.answer + "\n";
          break;
        case Verdict::missing:
          missing += attempt.answer + "\n";
          break;
        case Verdict::skipped:
          break;
      }
    }
  }
  const bool passed = Passes(list);
  std::string body;
  if (!correct.empty()) body += Translate("Correct Action(s)") + ":\n" + correct;
  // A pass implies that the incorrect and missing texts gathered no entry, so only the correct
  // section can appear. An unreadable text gives the "FAIL" title over an empty body.
  if (!passed) {
    if (!correct.empty() && !incorrect.empty()) body += "\n\n";
    if (!incorrect.empty()) {
      body += Translate("Incorrect Action(s)") + ":\n" + incorrect;
      if (!missing.empty()) body += "\n\n";
    }
    if (!missing.empty()) body += Translate("Missing Action(s)") + ":\n" + missing;
  }
  // Created only after the body is complete; callers must handle the null result.
  DialogFeedbackReport* report = DialogFeedbackReport::Create();
  if (report == nullptr) return nullptr;
  report->Initialize(
      body, [] {}, Translate("Continue"), Translate(passed ? "PASS" : "FAIL"),
      FontAwesomeRegularHelper::GetIcon(passed ? FontAwesomeRegularEnum::CHECK_CIRCLE
                                               : FontAwesomeRegularEnum::TIMES_CIRCLE),
      {}, "");
  report->UpdateTitleColor(StyleColor(passed ? "Highlight 2" : "Highlight 3"));
  report->ShowModal();
  return report;
}

}  // namespace Quorvanta::UI::ResourceUI
