// {"tour": "next" | "previous" | "close"}: presses that button of the tour panel. The
// first tour step stands in for the guide top bar showing, which asks for its two tours.
#include <string>

#include "app/LearnerSteps.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/TourStartup.h"

namespace Quorvanta::App {

namespace {

namespace Tours = UI::ResourceUI::InteractionHelper;

// Frames for the platform's replies to arrive.
void Settle(LearnerContext& context) {
  context.Frames(30);
}

LearnerOutcome Tour(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the tour step is \"next\", \"previous\" or \"close\""};
  const std::string press = argument.get<std::string>();
  if (press != "next" && press != "previous" && press != "close")
    return {false, "the tour step is \"next\", \"previous\" or \"close\""};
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
