// {"answer": "<button or row>"}: answers the newest dialog on screen as the terminal's
// driver does, by the button's or row's number or text.
#include "app/LearnerSteps.h"
#include "app/TerminalDialogPresenter.h"

namespace Quorvanta::App {

namespace {

// Frames after the answer in which the dialog may close or the next one open.
constexpr int kSettleFrames = 2;

LearnerOutcome Answer(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                      LearnerContext& context) {
  std::string answer;
  if (argument.is_string())
    answer = argument.get<std::string>();
  else if (argument.is_number_integer())
    answer = std::to_string(argument.get<int64_t>());
  else
    return {false, "the answer names no button or row"};
  TerminalDialogPresenter* presenter = TerminalDialogPresenter::Attached();
  if (presenter == nullptr) return {false, "no dialog shows"};
  std::string result;
  const bool ok = presenter->AnswerShown(answer, result);
  if (ok) context.Frames(kSettleFrames);
  return {ok, result};
}

const LearnerSteps::Registrar registered("answer", {false, &Answer, {}});

}  // namespace

}  // namespace Quorvanta::App
