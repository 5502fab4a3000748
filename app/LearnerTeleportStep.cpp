// {"teleport": "<target name>"}: opens the teleport menu through its bar button ("Go To", or
// the current target's name) and clicks the entry of that inspection target, as the
// learner's pointer would; {"teleport": "Walk"} clicks the menu's Walk button, which leaves
// the target. The step waits for the menu and the flight. The result names the target the
// camera inspects afterwards and the menu's entries; with "expect" the step fails when it
// differs, with "contains" when the result does not hold that text.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/bar/TeleporterMenuOption.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::TeleporterMenu;
using UI::ResourceUI::TeleporterMenuOption;

// The menu's grow or shrink, and a camera flight, with a little room.
constexpr double kMenuSeconds = 0.9;
constexpr double kFlightSeconds = 3.0;

bool Usable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->IsInteractable();
}

engine::Button* Entry(const TeleporterMenu& menu, const std::string& name) {
  if (name == "Walk") return Usable(menu.walkButton.get()) ? menu.walkButton.get() : nullptr;
  for (const auto& option : menu.teleporterMenuOptions) {
    if (!option || !option->inspectionTarget || option->inspectionTarget->LocationName != name)
      continue;
    if (Usable(option->button.get())) return option->button.get();
  }
  return nullptr;
}

std::string Describe(const TeleporterMenu& menu) {
  const ViewHandling::InspectionController* camera = ViewHandling::InspectionController::Instance();
  const ViewHandling::InspectionTarget* current = camera ? camera->InspectorObject() : nullptr;
  std::string entries;
  for (const auto& option : menu.teleporterMenuOptions) {
    if (!option || !option->inspectionTarget || !option->sceneObject()->activeSelf()) continue;
    entries += (entries.empty() ? "" : " | ") + option->inspectionTarget->LocationName;
  }
  return std::string("at ") + (current ? current->LocationName : "no target") + "; menu " +
         (menu.isOpen() ? "open" : "shut") + ": " + entries;
}

LearnerOutcome Teleport(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no target"};
  const std::string name = argument.get<std::string>();
  TeleporterMenu* found = LearnerUi::WaitFor(context, []() -> TeleporterMenu* {
    TeleporterMenu* menu = TeleporterMenu::Instance();
    return menu != nullptr && Usable(menu->toggle.get()) ? menu : nullptr;
  });
  if (found == nullptr) return {false, "no usable teleport menu on the bar"};
  const engine::Ref<TeleporterMenu> menu(found);
  if (!menu->isOpen()) {
    LearnerUi::Press(menu->toggle->sceneObject());
    context.Seconds(kMenuSeconds);
  }
  engine::Button* entry = menu ? LearnerUi::WaitFor(context,
                                                    [&menu, &name]() -> engine::Button* {
                                                      return menu ? Entry(*menu, name) : nullptr;
                                                    })
                               : nullptr;
  if (entry == nullptr) return {false, "the teleport menu has no usable entry \"" + name + "\""};
  LearnerUi::Press(entry->sceneObject());
  context.Seconds(kFlightSeconds);
  if (!menu) return {false, "the teleport menu went away"};
  return LearnerUi::Checked(step, Describe(*menu));
}

const LearnerSteps::Registrar teleport("teleport", {false, &Teleport, {}});

}  // namespace

}  // namespace Quorvanta::App
