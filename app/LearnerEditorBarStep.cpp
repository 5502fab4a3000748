// {"editor_bar": "<button>"}: in admin edit mode, clicks a button of the editor bar along the
// top of the screen, as an author's pointer would: "Save", "Scene Save" (edits go to the
// scenario's overrides from then on), "Override Save" (back to the scene's data),
// "Notification Panels Dropdown" or "Interaction Helpers Dropdown" (whose lists "answer"
// steps then pick from), or a button another part added, by its text ("EMS Editor"). The
// result names where edits go afterwards; with "expect" the step fails when it differs.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/controls/QuorvantaButton.h"

namespace Quorvanta::App {

namespace {

using UI::SimulationUIEditorBarView;

engine::Button* Usable(engine::Button* button) {
  return button != nullptr && button->sceneObject()->activeInHierarchy() && button->IsInteractable()
             ? button
             : nullptr;
}

engine::Button* BarButton(const std::string& name) {
  SimulationUIEditorBarView* bar = UI::SimulationUIEditorBar::view();
  if (bar == nullptr) return nullptr;
  engine::Button* own[] = {bar->saveButton.get(), bar->sceneSaveButton.get(),
                           bar->overrideSaveButton.get(), bar->notificationPanelsButton.get(),
                           bar->interactionHelpersButton.get()};
  for (engine::Button* button : own) {
    if (button != nullptr && button->sceneObject()->name() == name) return Usable(button);
  }
  for (size_t i = 0; i < bar->buttons.size() && i < bar->buttonTexts.size(); ++i) {
    if (bar->buttonTexts[i] == name) return Usable(bar->buttons[i].get());
  }
  return nullptr;
}

LearnerOutcome EditorBar(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                         LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no button"};
  const std::string name = argument.get<std::string>();
  engine::Button* button = LearnerUi::WaitFor(context, [&name] { return BarButton(name); });
  if (button == nullptr)
    return {false, "no usable \"" + name + "\" on the editor bar (is edit mode on?)"};
  LearnerUi::Press(button->sceneObject());
  context.Frames(LearnerUi::kSettleFrames);
  const UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  const bool toOverride = loader != nullptr && loader->saveDataToOverride;
  return LearnerUi::Checked(step,
                            std::string("pressed; edits go to ") +
                                (toOverride ? "the scenario's overrides" : "the scene's data"));
}

const LearnerSteps::Registrar editorBar("editor_bar", {false, &EditorBar, {}});

}  // namespace

}  // namespace Quorvanta::App
