// {"open": "<window label>"}: opens a resource window through its bar button; in VR the
// learner first looks at the wrist display that carries the bar.
// {"add_on": "<element label>", "button": "teleport" | "tool" | "more_info" | "link" |
// "tour" | "window" | "guide"}: presses that add-on button of a drawn element; in VR the
// learner first looks at the wrist display, where the element's window may be.
// Both act through UI events and wait until their control is usable.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/host/Host.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/Note.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::App {

namespace {
// How far in front of the eyes the learner holds the wrist display, in metres.
constexpr float kReadingDistance = 0.35f;

}  // namespace

bool LearnerUi::CarriesLabel(const UI::ResourceUI::UIData& data, const std::string& label) {
  if (data.label() == label) return true;
  // A bar button shows its label child's text.
  const UI::ResourceUI::UIData* holder = &data;
  if (dynamic_cast<const UI::ResourceUI::ResourceBarButtonData*>(&data) != nullptr) {
    const auto kids = data.children();
    if (kids.size() == 1 && kids.front()) holder = kids.front().get();
  }
  auto authored = holder->GetPropertyData<UI::ResourceUI::StringPropertyData>("label");
  return authored && authored->data && engine::Strings::Trim(*authored->data) == label;
}

void LearnerUi::TypeAndReturn(engine::InputField& field, const std::string& text, bool clear) {
  field.ActivateInputField();
  if (clear) field.SetTextWithoutNotify("");
  for (char c : text) {
    engine::InputField::KeyEvent key;
    key.character = static_cast<unsigned char>(c);
    field.ProcessEvent(key);
  }
  engine::InputField::KeyEvent confirm;
  confirm.key = engine::KeyCode::Return;
  field.ProcessEvent(confirm);
}

bool LearnerUi::LookAtWristDisplay() {
  MainUIManager* wrist = MainUIManager::Instance();
  engine::Camera* eyes = engine::Camera::main();
  if (wrist == nullptr || eyes == nullptr) return false;
  if (wrist->isLocked() || wrist->isFacingHeadset()) return true;
  const engine::Transform* display = wrist->transform();
  const engine::Vector3 face = display->forward();
  eyes->transform()->position(display->position() - face * kReadingDistance);
  eyes->transform()->rotation(engine::Quaternion::LookRotation(face, display->up()));
  return true;
}

namespace {

using UI::ResourceUI::ResourceBarButtonView;
using UI::ResourceUI::ResourceWindowView;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::WindowElementView;

using LearnerUi::kSettleFrames;
using LearnerUi::LookAtWristDisplay;
using LearnerUi::Press;
using LearnerUi::WaitFor;

ResourceWindowView* WindowNamed(const std::string& label) {
  return LearnerUi::LabelledView<ResourceWindowView>(label);
}

bool Usable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->IsInteractable();
}

// The usable bar button showing that label.
engine::Toggle* BarToggle(const std::string& label) {
  ResourceBarButtonView* button = LearnerUi::LabelledView<ResourceBarButtonView>(
      label, [](ResourceBarButtonView* view) { return Usable(view->toggleControl()); });
  return button != nullptr ? button->toggleControl() : nullptr;
}

LearnerOutcome Open(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no window"};
  const std::string label = argument.get<std::string>();
  if (ResourceWindowView* window = WindowNamed(label); window && window->isVisible())
    return {true, "already open"};
  if (context.vr && !LookAtWristDisplay()) return {false, "no wrist display to look at"};
  engine::Toggle* toggle = WaitFor(context, [&label] { return BarToggle(label); });
  if (toggle == nullptr) return {false, "no usable bar button for this window"};
  Press(toggle->sceneObject());
  UIRootLoader* loader = UIRootLoader::Instance();
  ResourceWindowView* window = WaitFor(context, [&label, loader]() -> ResourceWindowView* {
    ResourceWindowView* found = WindowNamed(label);
    return found && found->isVisible() && loader && loader->ChildrenDrawingCount() == 0 ? found
                                                                                        : nullptr;
  });
  context.Frames(kSettleFrames);
  return window ? LearnerOutcome{true, "opened"} : LearnerOutcome{false, "the window did not open"};
}

// The drawn element with that label whose named add-on button can be pressed.
engine::Button* AddOnButton(const std::string& label, const std::string& name) {
  WindowElementView* view =
      LearnerUi::LabelledView<WindowElementView>(label, [&name](WindowElementView* element) {
        return element->addOnButtonsContainer &&
               Usable(element->addOnButtonsContainer->ButtonNamed(name));
      });
  return view != nullptr ? view->addOnButtonsContainer->ButtonNamed(name) : nullptr;
}

LearnerOutcome AddOn(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no element"};
  const auto buttonName = step.find("button");
  if (buttonName == step.end() || !buttonName->is_string())
    return {false, "the step names no add-on button"};
  const std::string label = argument.get<std::string>();
  const std::string name = buttonName->get<std::string>();
  // The element's window may sit on the wrist display, which takes no input unless it is
  // looked at: the learner faces it here too, not only when a window is opened.
  if (context.vr && !LookAtWristDisplay()) return {false, "no wrist display to look at"};
  engine::Button* button = WaitFor(context, [&label, &name] { return AddOnButton(label, name); });
  if (button == nullptr) return {false, "no usable \"" + name + "\" button on this element"};
  auto* view = button->GetComponentInParent<WindowElementView>();
  const size_t urls = engine::Host::openedUrls().size();
  Press(button->sceneObject());
  context.Frames(kSettleFrames);
  if (name == "link") {
    const auto& opened = engine::Host::openedUrls();
    return opened.size() > urls ? LearnerOutcome{true, "opened " + opened.back()}
                                : LearnerOutcome{false, "no address opened"};
  }
  if (name == "more_info" && view != nullptr) {
    const bool shown = view->moreInfoText && view->moreInfoText->sceneObject()->activeSelf();
    return {true, shown ? "note shown" : "note hidden"};
  }
  return {true, "pressed"};
}

const LearnerSteps::Registrar open("open", {false, &LearnerUi::CheckedStep<&Open>, {}});
const LearnerSteps::Registrar addOn("add_on", {false, &LearnerUi::CheckedStep<&AddOn>, {}});

}  // namespace

}  // namespace Quorvanta::App
