// {"dropdown_beside": "<label>"}: opens the shown question dropdown of that label with a
// pointer click on its control, then clicks beside the open list, on the veil its window
// lays over its content, as a learner who changes their mind does. The result says what the
// list and the veil did: "opened, veil shown; closed, veil gone" when both clicks acted;
// "expect" and "contains" check it. Not ok when no such dropdown shows or its window has no
// veil.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "resource_ui/elements/inputs/InputElementDropdownView.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/shell/WindowBlocker.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::InputElementDropdownView;

// Frames after a click in which the list and the veil act on it.
constexpr int kSettleFrames = 2;

std::string State(const InputElementDropdownView& view, const UI::WindowBlocker& veil,
                  bool opening) {
  const bool open = view.hasFocus();
  std::string list =
      opening ? (open ? "opened" : "stayed closed") : (open ? "stayed open" : "closed");
  return list + (veil.interactable() ? ", veil shown" : ", veil gone");
}

LearnerOutcome DropdownBeside(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                              LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no dropdown"};
  const std::string label = argument.get<std::string>();
  const auto shown = [&label] {
    return LearnerUi::LabelledView<InputElementDropdownView>(
        label, [](InputElementDropdownView* each) {
          return each->dropdown && each->dropdown->dropdown &&
                 each->dropdown->dropdown->sceneObject()->activeInHierarchy();
        });
  };
  InputElementDropdownView* view = LearnerUi::WaitFor(context, shown);
  if (view == nullptr) return {false, "no shown dropdown with this label"};
  auto* window = view->GetComponentInParent<UI::ResourceUI::ResourceWindowView>(true);
  UI::WindowBlocker* veil =
      window != nullptr ? window->sceneObject()->GetComponentInChildren<UI::WindowBlocker>(true)
                        : nullptr;
  if (veil == nullptr) return {false, "the dropdown's window has no veil"};
  const engine::Ref<InputElementDropdownView> held(view);
  const engine::Ref<UI::WindowBlocker> heldVeil(veil);
  LearnerUi::Press(view->dropdown->dropdown->sceneObject());
  context.Frames(kSettleFrames);
  if (!held || !heldVeil) return {false, "the dropdown went away"};
  std::string result = State(*held, *heldVeil, true);
  LearnerUi::Press(heldVeil->sceneObject());
  context.Frames(kSettleFrames);
  if (!held || !heldVeil) return {false, "the dropdown went away"};
  result += "; " + State(*held, *heldVeil, false);
  return LearnerUi::Checked(step, result);
}

const LearnerSteps::Registrar registered("dropdown_beside", {false, &DropdownBeside, {}});

}  // namespace

}  // namespace Quorvanta::App
