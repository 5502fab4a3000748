// {"tour": "next" | "previous" | "close"}: presses that button of the tour panel. The
// first tour step stands in for the guide top bar showing, which asks for its two tours.
// In admin edit mode {"tour": "edit_tour" | "edit_step" | "add_step"} clicks the panel's
// drawn tour menu, step menu or "+" button; "answer" steps then pick from the menu and
// fill its prompts.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperSlideDrawing.h"
#include "guides/tours/TourStartup.h"

namespace Quorvanta::App {

namespace {

namespace Tours = UI::ResourceUI::InteractionHelper;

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

LearnerOutcome Tour(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                    LearnerContext& context) {
  constexpr const char* kKinds =
      "the tour step is \"next\", \"previous\", \"close\", \"edit_tour\", \"edit_step\" or "
      "\"add_step\"";
  if (!argument.is_string()) return {false, kKinds};
  const std::string press = argument.get<std::string>();
  if (press == "edit_tour" || press == "edit_step" || press == "add_step") {
    engine::Button* control =
        LearnerUi::WaitFor(context, [&press] { return EditorControl(press); });
    if (control == nullptr) return {false, "the tour panel shows no " + press + " control"};
    LearnerUi::Press(control->sceneObject());
    context.Frames(LearnerUi::kSettleFrames);
    return {true, "pressed"};
  }
  if (press != "next" && press != "previous" && press != "close") return {false, kKinds};
  if (!Tours::GuideBarToursRequested()) {
    Tours::RequestGuideBarTours();
    Settle(context);
  }
  auto tour = InteractionHelperController::currentProcedure();
  if (!tour) return {false, "no tour is shown"};
  const std::string title = tour->title;
  if (press == "next") InteractionHelperController::NextStep();
  if (press == "previous") InteractionHelperController::PreviousStep();
  if (press == "close") InteractionHelperController::CompleteHelperProcedure();
  Settle(context);
  auto now = InteractionHelperController::currentProcedure();
  std::string result = press + " on \"" + title + "\": ";
  if (now) {
    result += "\"" + now->title + "\" step " + std::to_string(now->currentStepIndex() + 1) +
              " of " + std::to_string(now->totalSteps());
  } else {
    result += "no tour shown";
  }
  return {true, result};
}

const LearnerSteps::Registrar registered("tour", {false, &Tour, {}});

}  // namespace

}  // namespace Quorvanta::App
