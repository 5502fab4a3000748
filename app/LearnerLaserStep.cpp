// {"laser": "<text>", "in": "<label>"}: in VR, the learner aims the right controller's laser
// at the UI control that shows that text, is named so, or lies in the drawn element of that
// label (a bar button, a dropdown and the rows of its open list), and pulls the trigger,
// through the XR input. With "in", only controls inside the element or window of that label
// count. The wrist display is looked at first, as it takes input
// only then. The step waits until the control stands still (a docking window slides the
// bar). It fails outside VR, when no laser target shows the text, when the beam does not
// settle on it, or when a toggle it pressed kept its state.
#include <cmath>
#include <sstream>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/LearnerVrPose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "navigation/VrController.h"
#include "navigation/vr/VRUIInteractableObject.h"
#include "navigation/vr/VRUIInteractablePointer.h"
#include "navigation/vr/VrRigSetup.h"
#include "resource_ui/UIData.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::App {

namespace {

// How far in front of the control the controller is held, in metres.
constexpr float kAimDistance = 0.3f;
// Frames for the pose to reach the pivot and the beam to choose what it hits.
constexpr int kAimFrames = 3;

// The text with every run of white space as one space, trimmed.
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  std::string words;
  while (in >> word)
    words += (words.empty() ? "" : " ") + word;
  return words;
}

// The label of the drawn element (or window) nearest above the object, "" when none.
std::string LabelAbove(const engine::Transform* from) {
  for (const engine::Transform* t = from; t != nullptr; t = t->parent()) {
    const auto* view = t->GetComponent<UI::ResourceUI::UIView>();
    if (view != nullptr && view->data) return Words(view->data->label());
  }
  return "";
}

bool Inside(const engine::SceneObject& object, const std::string& label) {
  for (const engine::Transform* t = object.transform(); t != nullptr; t = t->parent()) {
    const auto* view = t->GetComponent<UI::ResourceUI::UIView>();
    if (view != nullptr && view->data && Words(view->data->label()) == label) return true;
  }
  return false;
}

bool Shows(const engine::SceneObject& object, const std::string& text) {
  if (object.name() == text || LabelAbove(object.transform()) == text) return true;
  for (const engine::Text* shown : object.GetComponentsInChildren<engine::Text>()) {
    if (Words(shown->text()) == text) return true;
  }
  return false;
}

// The usable laser target showing the text (inside `in` when given); the one on the highest
// canvas wins, as the beam would choose.
VR::VRUIInteractableObject* TargetShowing(const std::string& text, const std::string& in) {
  VR::VRUIInteractableObject* found = nullptr;
  for (VR::VRUIInteractableObject* target :
       engine::FindObjectsOfType<VR::VRUIInteractableObject>()) {
    const engine::SceneObject& object = *target->sceneObject();
    if (!object.activeInHierarchy() || !target->IsInteractable() || !target->boxCollider ||
        !Shows(object, text) || (!in.empty() && !Inside(object, in)))
      continue;
    if (found == nullptr || target->layer() > found->layer()) found = target;
  }
  return found;
}

// What the control shows: its first text that is not empty, else its name.
std::string Caption(const engine::SceneObject& object) {
  for (const engine::Text* shown : object.GetComponentsInChildren<engine::Text>()) {
    if (const std::string words = Words(shown->text()); !words.empty()) return words;
  }
  return object.name();
}

// The middle of the control's collider, in the world.
engine::Vector3 Middle(const VR::VRUIInteractableObject& target) {
  return target.transform()->TransformPoint(target.boxCollider->center);
}

VR::VrController* RightHand() {
  VrRigSetup* rig = VrRigSetup::Instance();
  return rig != nullptr ? rig->rightController.get() : nullptr;
}

// Writes the right controller's tracked pose so that its pivot stands kAimDistance in
// front of the control's collider, facing `point` on it: a ray that starts inside a
// collider does not hit it.
void AimAt(const VR::VrController& hand, const engine::BoxCollider& box,
           const engine::Vector3& point) {
  const engine::Transform& control = *box.transform();
  const float depth = box.size->z * std::abs(control.lossyScale().z) / 2.0f;
  const engine::Vector3 from = point - control.forward() * (kAimDistance + depth);
  const engine::Quaternion look = engine::Quaternion::LookRotation(point - from, control.up());
  LearnerVrPose::Aim(hand, engine::XRHand::Right, from, look);
}

void PullTrigger(LearnerContext& context) {
  engine::InputState& input = engine::Input::state();
  input.SetControllerAxis(engine::XRHand::Right, engine::XRAxis::Trigger, 1.0f);
  context.Frames(1);
  input.SetControllerAxis(engine::XRHand::Right, engine::XRAxis::Trigger, 0.0f);
  context.Frames(1);
}

LearnerOutcome Laser(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no control text"};
  if (!context.vr) return {false, "no VR laser outside VR"};
  VR::VrController* hand = RightHand();
  if (hand == nullptr || hand->pointer.get() == nullptr || hand->MyPivot() == nullptr)
    return {false, "no right controller with a laser"};
  LearnerUi::LookAtWristDisplay();
  const std::string text = Words(argument.get<std::string>());
  const auto within = step.find("in");
  const std::string in =
      within != step.end() && within->is_string() ? Words(within->get<std::string>()) : "";
  // A window docking on the wrist display slides the bar for a while: aim only once the
  // control stands still, or the beam meets the control that slid under it.
  engine::Vector3 last;
  bool seen = false;
  VR::VRUIInteractableObject* target =
      LearnerUi::WaitFor(context, [&text, &in, &last, &seen]() -> VR::VRUIInteractableObject* {
        VR::VRUIInteractableObject* found = TargetShowing(text, in);
        if (found == nullptr) {
          seen = false;
          return nullptr;
        }
        const engine::Vector3 middle = Middle(*found);
        const bool still = seen && middle == last;
        last = middle;
        seen = true;
        return still ? found : nullptr;
      });
  if (target == nullptr) {
    return {false, seen ? "the control does not come to rest" : "no laser target shows this text"};
  }

  engine::SceneObject* object = target->sceneObject();
  const engine::Vector3 centre = Middle(*target);
  AimAt(*hand, *target->boxCollider, centre);
  context.Frames(kAimFrames);
  VR::VRUIInteractablePointer* laser = hand->pointer.get();
  if (laser->currentInteractable.get() != object) {
    const engine::SceneObject* on = laser->currentInteractable.get();
    return {false,
            on != nullptr ? "the laser points at " + on->name() : "the laser points at nothing"};
  }
  // A list row goes with the list it closes: read it before the press.
  std::string result = "pressed \"" + Caption(*object) + "\"";
  const engine::Ref<engine::Toggle> toggle = object->GetComponent<engine::Toggle>();
  const bool wasOn = toggle && toggle->isOn();
  PullTrigger(context);
  context.Frames(LearnerUi::kSettleFrames);
  if (!toggle) return {true, result};
  // A click switches a toggle: one that kept its state was never clicked (the beam left it
  // between the trigger's pull and its release).
  if (toggle->isOn() == wasOn)
    return {false, "the press did not click \"" + Caption(*object) + "\""};
  return {true, result + (toggle->isOn() ? ", on" : ", off")};
}

const LearnerSteps::Registrar registered("laser", {false, &LearnerUi::CheckedStep<&Laser>, {}});

}  // namespace

}  // namespace Quorvanta::App
