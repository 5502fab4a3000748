// {"reach": "<portal object name>", "hold": seconds}: in VR, the learner puts the right hand
// through the entrance window of that legacy portal, holds it there for that long and takes
// it back, through the controller's tracked pose. The result says whether the hand was drawn
// at the far side at the end of the hold (held by the portal's proxy) and whether it was
// under the rig again once the hand trigger could let go ("reached through, came back");
// with "expect" the step fails when the result differs.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/LearnerVrPose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/scene/Find.h"
#include "navigation/VrController.h"
#include "navigation/VrRigSetup.h"
#include "navigation/vr/PortalHandTrigger.h"
#include "navigation/vr/VrPortal.h"
#include "navigation/vr/VrRigProxy.h"

namespace Quorvanta::App {

namespace {

// The entrance's trigger box is 1 unit deep and starts at the window: its middle lies half a
// unit along the start point's forward axis.
constexpr float kIntoEntrance = 0.5f;

VR::VrPortal* LegacyPortal(const std::string& name) {
  for (VR::VrPortal* portal : engine::FindObjectsOfType<VR::VrPortal>())
    if (portal->sceneObject()->name() == name && portal->useLegacyPortals) return portal;
  return nullptr;
}

bool HeldBy(const VR::VrController& hand, const engine::Component* holder) {
  return holder != nullptr && hand.transform()->parent() == holder->transform();
}

LearnerOutcome Reach(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no portal"};
  if (!context.vr) return {false, "no portals outside VR"};
  VR::VrPortal* portal = LegacyPortal(argument.get<std::string>());
  if (portal == nullptr || !portal->StartPoint) return {false, "no legacy portal of this name"};
  if (!portal->myProxy) return {false, "the portal has no proxy to reach through"};
  VrRigSetup* rig = VrRigSetup::Instance();
  VR::VrController* hand = rig != nullptr ? rig->rightController.get() : nullptr;
  if (hand == nullptr || hand->MyPivot() == nullptr) return {false, "no right controller"};
  const auto* trigger = hand->GetComponentInChildren<VR::PortalHandTrigger>(true);
  const double hold = step.value("hold", 0.0);
  const engine::Vector3 rest = hand->MyPivot()->position();
  const engine::Transform* window = portal->StartPoint.get();
  LearnerVrPose::Place(*hand, engine::XRHand::Right,
                       window->position() + window->forward() * kIntoEntrance);
  context.Seconds(hold);
  const bool through = HeldBy(*hand, portal->myProxy.get());
  LearnerVrPose::Place(*hand, engine::XRHand::Right, rest);
  // The trigger lets go only once its attach timeout has passed since it took the hand.
  const double letGo = trigger != nullptr ? trigger->AttachTimeout : 0.0;
  context.Seconds(letGo + 0.2);
  const bool back = HeldBy(*hand, rig);
  return LearnerUi::Checked(step,
                            std::string(through ? "reached through" : "did not reach through") +
                                (back ? ", came back" : ", still at the far side"));
}

const LearnerSteps::Registrar registered("reach", {false, &Reach, {}});

}  // namespace

}  // namespace Quorvanta::App
