// {"image": "<element label>", "press": "expand" | "zoom" | "close"}: works the enlarged
// view of a drawn image element through UI events. "expand" presses the element's expand
// button (shown once its picture has arrived) and waits for the zoomable image dialog;
// "zoom" presses that dialog's zoom button; "close" clicks the dimmed background behind it
// and waits until it is gone. The result gives the dialog's size ("dialog 582 x
// 466, zoom 1"), or "closed"; with "expect" the step fails when the result differs.
#include <cmath>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "ui/dialogs/DialogAnimator.h"
#include "ui/dialogs/DialogImageZoomable.h"

namespace Quorvanta::App {

namespace {

using UI::DialogImageZoomable;
using UI::ResourceUI::ImageElementView;

bool Usable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->IsInteractable();
}

// The shown zoomable image dialog, or null.
DialogImageZoomable* ShownDialog() {
  for (DialogImageZoomable* dialog : engine::FindObjectsOfType<DialogImageZoomable>())
    if (dialog->isShown()) return dialog;
  return nullptr;
}

std::string SizeOf(engine::Vector2 size, const DialogImageZoomable& dialog) {
  return "dialog " + std::to_string(std::lround(size.x)) + " x " +
         std::to_string(std::lround(size.y)) + ", zoom " + (dialog.m_ZoomLevel != 0 ? "2" : "1");
}

using LearnerUi::Checked;

LearnerOutcome Expand(const std::string& label, LearnerContext& context) {
  engine::Button* expand = LearnerUi::WaitFor(context, [&label]() -> engine::Button* {
    ImageElementView* view = LearnerUi::LabelledView<ImageElementView>(
        label, [](ImageElementView* element) { return Usable(element->expandButton.get()); });
    return view != nullptr ? view->expandButton.get() : nullptr;
  });
  if (expand == nullptr) return {false, "no usable expand button on this image"};
  LearnerUi::Press(expand->sceneObject());
  // The dialog measures its picture in its first layout, a frame or two after it shows.
  DialogImageZoomable* dialog = LearnerUi::WaitFor(context, []() -> DialogImageZoomable* {
    DialogImageZoomable* shown = ShownDialog();
    return shown != nullptr && shown->m_DefaultWidth > 0.0f ? shown : nullptr;
  });
  if (dialog == nullptr) return {false, "no image dialog showed"};
  return {true, SizeOf({dialog->m_DefaultWidth, dialog->m_DefaultHeight}, *dialog)};
}

LearnerOutcome Zoom(LearnerContext& context) {
  DialogImageZoomable* dialog = ShownDialog();
  if (dialog == nullptr) return {false, "no image dialog is shown"};
  engine::SceneObject* zoom = dialog->m_ZoomButton.get();
  if (zoom == nullptr || !Usable(zoom->GetComponent<engine::Button>()))
    return {false, "the image dialog has no usable zoom button"};
  const int before = dialog->m_ZoomLevel;
  LearnerUi::Press(zoom);
  context.Frames(LearnerUi::kSettleFrames);
  if (dialog->m_ZoomLevel == before) return {false, "the zoom did not change"};
  // The zoom sizes the dialog's content: the fitted size or twice it.
  const engine::RectTransform* content = dialog->contentRect();
  if (content == nullptr) return {false, "the image dialog has no content"};
  return {true, SizeOf(content->sizeDelta(), *dialog)};
}

LearnerOutcome Close(LearnerContext& context) {
  DialogImageZoomable* dialog = ShownDialog();
  if (dialog == nullptr) return {false, "no image dialog is shown"};
  engine::SceneObject* background =
      dialog->dialogAnimator() != nullptr ? dialog->dialogAnimator()->background() : nullptr;
  if (background == nullptr) return {false, "the image dialog has no background"};
  LearnerUi::Press(background);
  // The dialog is destroyed at the end of its hide animation.
  const double end = engine::Time::timeAsDouble() + LearnerUi::kLongestWait;
  bool gone = false;
  for (int frame = 0; frame < 100000 && !context.stopped(); ++frame) {
    gone = engine::FindObjectOfType<DialogImageZoomable>() == nullptr;
    if (gone || engine::Time::timeAsDouble() >= end) break;
    context.Frames(1);
  }
  return gone ? LearnerOutcome{true, "closed"} : LearnerOutcome{false, "the image stayed open"};
}

LearnerOutcome Image(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no image element"};
  const std::string press = step.value("press", std::string());
  if (press == "expand") return Checked(step, Expand(argument.get<std::string>(), context));
  if (press == "zoom") return Checked(step, Zoom(context));
  if (press == "close") return Checked(step, Close(context));
  return {false, "press is not expand, zoom or close"};
}

const LearnerSteps::Registrar registered("image", {false, &Image, {}});

}  // namespace

}  // namespace Quorvanta::App
