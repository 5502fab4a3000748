// {"dialog_close": "<title>"}: presses the close button (the "x" in its corner) of the newest
// dialog on screen with the pointer, through the event system, as a user leaves a dialog
// without answering it. The title names the dialog expected ("" for one without a title).
// Not ok when no dialog shows, it carries another title or no close button, or it is still
// shown after the press; "expect" and "contains" check the result ("closed '<title>'").
#include <string>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/TerminalDialogPresenter.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::App {

namespace {

// Frames for a dialog that has just been asked for to slide in and lay itself out.
constexpr int kShowFrames = 30;

LearnerOutcome DialogClose(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                           LearnerContext& context) {
  if (!argument.is_string()) return {false, "the dialog_close step names no dialog title"};
  const std::string title = argument.get<std::string>();
  TerminalDialogPresenter* presenter = TerminalDialogPresenter::Attached();
  UI::MaterialDialog* newest = presenter != nullptr ? presenter->NewestShown() : nullptr;
  if (newest == nullptr) return {false, "no dialog shows"};
  if (newest->titleText != title)
    return {false, "the newest dialog is '" + newest->titleText + "'"};
  const engine::Ref<UI::MaterialDialog> dialog(newest);
  context.Frames(kShowFrames);
  engine::SceneObject* close = dialog ? dialog->closeButton.get() : nullptr;
  const auto* rect =
      close != nullptr ? dynamic_cast<engine::RectTransform*>(close->transform()) : nullptr;
  if (rect == nullptr || !close->activeInHierarchy())
    return {false, "'" + title + "' shows no close button"};
  LearnerScreen::PressAt(LearnerScreen::Middle(*rect), context);
  context.Frames(LearnerUi::kSettleFrames);
  if (dialog && dialog->isShown()) return {false, "the press did not close '" + title + "'"};
  return {true, "closed '" + title + "'"};
}

const LearnerSteps::Registrar registered("dialog_close",
                                         {true, &LearnerUi::CheckedStep<&DialogClose>, {}});

}  // namespace

}  // namespace Quorvanta::App
