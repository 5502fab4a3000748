// {"tour": "next" | "previous" | "close" | "done"}: presses that button of the tour panel
// (Next, Previous, the header's X, Done) with the pointer, as a user does: a press and a
// release on the button's middle, through the event system into the panel's canvas. The
// first tour step stands in for the guide top bar showing, which asks for its two tours.
// In admin edit mode {"tour": "edit_tour" | "edit_step" | "add_step"} clicks the panel's
// drawn tour menu, step menu or "+" button; "answer" steps then pick from the menu and
// fill its prompts.
#include <algorithm>
#include <string>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperSlideDrawing.h"
#include "guides/tours/TourStartup.h"

namespace Quorvanta::App {

namespace {

namespace Tours = UI::ResourceUI::InteractionHelper;

constexpr const char* kUsage =
    R"(the tour step is "next", "previous", "close", "done", "edit_tour", "edit_step" or "add_step")";

// Frames for the platform's replies to arrive.
void Settle(LearnerContext& context) {
  context.Frames(30);
}

// The drawn control of the shown tour panel that an editing press names; null when the panel
// does not show it (no tour, or not in admin edit mode).
engine::Button* EditorControl(const std::string& press) {
  for (auto* panel : engine::FindObjectsOfType<Tours::InteractionHelperSlideDrawing>()) {
    engine::Button* button = press == "edit_tour"   ? panel->headerEditorDropdown.get()
                             : press == "edit_step" ? panel->stepEditorDropdown.get()
                                                    : panel->addStepButton.get();
    if (button != nullptr && button->sceneObject()->activeInHierarchy()) return button;
  }
  return nullptr;
}

engine::Button* ButtonFor(const Tours::InteractionHelperSlideDrawing& panel,
                          const std::string& press) {
  if (press == "next") return panel.nextStepButton.get();
  if (press == "previous") return panel.previousStepButton.get();
  if (press == "close") return panel.closeButton.get();
  if (press == "done") return panel.finalStepButton.get();
  return nullptr;
}

using LearnerScreen::Middle;
using LearnerScreen::PressAt;

LearnerOutcome Tour(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, kUsage};
  const std::string press = argument.get<std::string>();
  if (press == "edit_tour" || press == "edit_step" || press == "add_step") {
    engine::Button* control =
        LearnerUi::WaitFor(context, [&press] { return EditorControl(press); });
    if (control == nullptr) return {false, "the tour panel shows no " + press + " control"};
    LearnerUi::Press(control->sceneObject());
    context.Frames(LearnerUi::kSettleFrames);
    return {true, "pressed"};
  }
  if (press != "next" && press != "previous" && press != "close" && press != "done")
    return {false, kUsage};
  if (!Tours::GuideBarToursRequested()) {
    Tours::RequestGuideBarTours();
    Settle(context);
  }
  auto tour = InteractionHelperController::currentProcedure();
  if (!tour) return {false, "no tour is shown"};
  const std::string title = tour->title;
  const int index = tour->currentStepIndex();
  auto* panel = engine::FindObjectOfType<Tours::InteractionHelperSlideDrawing>();
  if (panel == nullptr || !panel->canvasGroup || panel->canvasGroup->alpha() <= 0.0f)
    return {false, "no tour panel is shown"};
  engine::Button* button = ButtonFor(*panel, press);
  const auto* rect =
      button ? dynamic_cast<const engine::RectTransform*>(button->transform()) : nullptr;
  if (rect == nullptr || !button->sceneObject()->activeInHierarchy())
    return {false, "the panel of \"" + title + "\" shows no " + press + " button"};
  PressAt(Middle(*rect), context);
  Settle(context);
  auto now = InteractionHelperController::currentProcedure();
  if (now == tour && now->currentStepIndex() == index)
    return {false, "the press on " + press + " did not reach the panel of \"" + title + "\""};
  std::string result = press + " on \"" + title + "\": ";
  if (now) {
    result += "\"" + now->title + "\" step " + std::to_string(now->currentStepIndex() + 1) +
              " of " + std::to_string(now->totalSteps());
  } else {
    result += "no tour shown";
  }
  return {true, result};
}

// It writes the screen pointer, so VR plays skip it.
const LearnerSteps::Registrar registered("tour", {true, &LearnerUi::CheckedStep<&Tour>, {}});

}  // namespace

}  // namespace Quorvanta::App
