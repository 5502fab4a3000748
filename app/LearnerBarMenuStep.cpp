// {"bar_menu": "<menu label>"}: presses the bar button of that menu, which opens its pop-up
// (or shuts it when open), and waits until the pop-up has grown or shrunk.
// {"bar_menu": "<menu label>", "press": "<option label>"}: opens the menu when it is shut and
// clicks that entry of its list: an option, a section (which folds or unfolds), or "Add
// Menu Option", the add button of admin edit mode, whose list "answer" steps then pick from.
// The result is the menu's state and its options, a current one marked with "*", a nested
// one indented with "- "; with "expect" the step fails when the result differs, with
// "contains" when the result does not hold that text.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIData.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "resource_ui/bar/ResourceBarMenuView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ResourceBarMenuOptionView;
using UI::ResourceUI::ResourceBarMenuSectionView;
using UI::ResourceUI::ResourceBarMenuView;

// The pop-up's longest tween (opening) and a few frames for its end to run.
constexpr double kTweenSeconds = 0.9;

bool Usable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->IsInteractable();
}

ResourceBarMenuView* MenuNamed(const std::string& label) {
  return LearnerUi::LabelledView<ResourceBarMenuView>(
      label, [](ResourceBarMenuView* menu) { return Usable(menu->toggleControl()); });
}

void Describe(const ResourceBarMenuOptionView& option, const std::string& indent,
              std::string& out) {
  if (!option.data || !option.sceneObject()->activeSelf()) return;
  out += (out.empty() ? "" : " | ") + indent + option.data->label() +
         (option.isCurrentOption() ? "*" : "");
  for (UI::ResourceUI::UIView* child : option.children()) {
    if (auto* nested = dynamic_cast<ResourceBarMenuOptionView*>(child))
      Describe(*nested, indent + "- ", out);
  }
}

std::string Describe(const ResourceBarMenuView& menu) {
  std::string options;
  for (ResourceBarMenuOptionView* option : menu.childMenuOptions())
    Describe(*option, "", options);
  return std::string(menu.isOpen() ? "open" : "shut") + ": " + options;
}

// The clickable entry of the open menu with that label, nested ones included.
engine::Button* EntryNamed(const ResourceBarMenuView& menu, const std::string& label) {
  if (label == "Add Menu Option")
    return Usable(menu.addButton.get()) ? menu.addButton.get() : nullptr;
  std::vector<ResourceBarMenuOptionView*> open = menu.childMenuOptions();
  while (!open.empty()) {
    ResourceBarMenuOptionView* option = open.back();
    open.pop_back();
    if (option->data && option->data->label() == label && Usable(option->buttonPart()))
      return option->buttonPart();
    for (UI::ResourceUI::UIView* child : option->children()) {
      if (auto* nested = dynamic_cast<ResourceBarMenuOptionView*>(child)) open.push_back(nested);
    }
  }
  return nullptr;
}

LearnerOutcome BarMenu(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                       LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no menu"};
  const std::string label = argument.get<std::string>();
  if (context.vr && !LearnerUi::LookAtWristDisplay()) return {false, "no wrist display to look at"};
  ResourceBarMenuView* found = LearnerUi::WaitFor(context, [&label] { return MenuNamed(label); });
  if (found == nullptr) return {false, "no usable bar menu with this label"};
  const engine::Ref<ResourceBarMenuView> menu(found);
  const auto press = step.find("press");
  const bool entry = press != step.end() && press->is_string();
  if (!entry || !menu->isOpen()) {
    LearnerUi::Press(menu->toggleControl()->sceneObject());
    context.Seconds(kTweenSeconds);
    if (!menu) return {false, "the menu went away"};
  }
  if (entry) {
    const std::string name = press->get<std::string>();
    engine::Button* button = LearnerUi::WaitFor(context, [&menu, &name]() -> engine::Button* {
      return menu ? EntryNamed(*menu, name) : nullptr;
    });
    if (button == nullptr) return {false, "no usable entry \"" + name + "\" in the menu"};
    LearnerUi::Press(button->sceneObject());
    context.Seconds(kTweenSeconds);
    if (!menu) return {false, "the menu went away"};
  }
  return LearnerUi::Checked(step, Describe(*menu));
}

const LearnerSteps::Registrar barMenu("bar_menu", {false, &BarMenu, {}});

}  // namespace

}  // namespace Quorvanta::App
