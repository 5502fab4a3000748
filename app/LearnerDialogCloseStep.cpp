// {"dialog_close": "<title>"}: presses the close button (the "x" in its corner) of the newest
// dialog on screen with the pointer, through the event system, as a user leaves a dialog
// without answering it; with "on": "background" it presses the dimmed background beside the
// dialog instead (its left middle). The title names the dialog expected ("" for one without a
// title). Not ok when no dialog shows, it carries another title or lacks the part, or it is
// still shown after the press; "expect" and "contains" check the result ("closed '<title>'").
#include <string>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/TerminalDialogPresenter.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::App {

namespace {

// Frames for a dialog that has just been asked for to slide in and lay itself out.
constexpr int kShowFrames = 30;

// The screen point a press on the dialog's part lands on; false when the part is not shown.
bool PartPoint(UI::MaterialDialog& dialog, bool background, engine::Vector3& point) {
  if (background) {
    engine::CanvasGroup* group = dialog.backgroundCanvasGroup();
    const auto* rect =
        group != nullptr ? dynamic_cast<engine::RectTransform*>(group->transform()) : nullptr;
    if (rect == nullptr || !group->sceneObject()->activeInHierarchy()) return false;
    const auto corners = rect->GetWorldCorners();
    point = engine::Vector3(corners[0].x + 10.0f, (corners[0].y + corners[1].y) / 2.0f, 0.0f);
    return true;
  }
  engine::SceneObject* close = dialog.closeButton.get();
  const auto* rect =
      close != nullptr ? dynamic_cast<engine::RectTransform*>(close->transform()) : nullptr;
  if (rect == nullptr || !close->activeInHierarchy()) return false;
  point = LearnerScreen::Middle(*rect);
  return true;
}

LearnerOutcome DialogClose(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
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
  const std::string on = step.value("on", std::string("close"));
  if (on != "close" && on != "background")
    return {false, R"(the dialog_close step's "on" is "close" or "background")"};
  engine::Vector3 point;
  if (!dialog || !PartPoint(*dialog, on == "background", point))
    return {false, "'" + title + "' shows no " + (on == "close" ? "close button" : "background")};
  LearnerScreen::PressAt(point, context);
  context.Frames(LearnerUi::kSettleFrames);
  if (dialog && dialog->isShown()) return {false, "the press did not close '" + title + "'"};
  return {true, "closed '" + title + "'"};
}

const LearnerSteps::Registrar registered("dialog_close",
                                         {true, &LearnerUi::CheckedStep<&DialogClose>, {}});

}  // namespace

}  // namespace Quorvanta::App
