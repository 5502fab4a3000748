// {"tour": "next" | "previous" | "close" | "done"}: presses that button of the tour panel
// (Next, Previous, the header's X, Done) with the pointer, as a user does: a press and a
// release on the button's middle, through the event system into the panel's canvas. The
// first tour step stands in for the guide top bar showing, which asks for its two tours.
// In admin edit mode {"tour": "edit_tour" | "edit_step" | "add_step"} clicks the panel's
// drawn tour menu, step menu or "+" button; "answer" steps then pick from the menu and
// fill its prompts.
#include <algorithm>
#include <string>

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

// The middle of the part on the screen: the main canvas draws in screen pixels, origin at
// the bottom left, as the pointer's positions are.
engine::Vector3 Middle(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const auto& corner : corners) {
    x0 = std::min(x0, corner.x), x1 = std::max(x1, corner.x);
    y0 = std::min(y0, corner.y), y1 = std::max(y1, corner.y);
  }
  return engine::Vector3((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 0.0f);
}

// A press and release of the primary button at `point`. Without a window no event system
// runs, so one is made for the press and removed after it.
void PressAt(const engine::Vector3& point, LearnerContext& context) {
  engine::EventSystem* made = nullptr;
  if (engine::EventSystem::current() == nullptr) made = engine::UIFactory::CreateEventSystem();
  engine::InputState& input = engine::Input::state();
  input.SetMousePosition(point);
  context.Frames(1);
  input.SetMouseButton(0, true);
  context.Frames(1);
  input.SetMouseButton(0, false);
  context.Frames(2);
  if (made != nullptr) engine::Object::Destroy(made->sceneObject());
}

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
const LearnerSteps::Registrar registered("tour", {true, &Tour, {}});

}  // namespace

}  // namespace Quorvanta::App
