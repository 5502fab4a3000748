/*
 * Opens and closes tools for the VR menus and holds one shared VrToolUi per world, which Instance
 * returns once Initialize has set it.
 */
#include "instruments/vr/VrToolUi.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"
#include "instruments/ProbeTool.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "interaction/DefaultPositioner.h"

namespace Quorvanta::VR {

namespace {
engine::PerWorld<engine::Ref<VrToolUi>> shared;
}

QV_REGISTER_TYPES(VrToolUi) {
  engine::RegisterClass<VrToolUi>("Quorvanta.VR.VrToolUi", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

VrToolUi* VrToolUi::Instance() {
  return shared.Get().get();
}

void VrToolUi::Initialize() {
  shared.Get() = this;
}

void VrToolUi::SelectTool(Instruments::Tool* tool) {
  if (tool == nullptr || tool->sceneObject() == nullptr) return;
  if (auto* positioner = tool->GetComponent<InteractionSystem::DefaultPositioner>()) {
    // A zero default scale is taken to mean that no pose was stored; applying it would shrink the
    // tool to nothing.
    if (positioner->defaultLocalScale != engine::Vector3()) positioner->ResetTransform();
  }
  UI::IVrRig* rig = UI::IVrRig::Find();
  engine::Transform* root = rig != nullptr ? rig->RigRoot() : nullptr;
  const engine::Vector3 rigScale = root != nullptr ? root->localScale() : engine::Vector3::one;
  // Activating the tool, opening it and recalling its probes all run with the rig root at scale
  // one, so the saved scale goes back after the last of them; a return added in between would
  // leave the rig unscaled.
  if (root != nullptr) root->localScale(engine::Vector3::one);
  tool->sceneObject()->SetActive(true);
  Instruments::ToolManager::OpenTool(tool->toolName);
  if (auto* probes = dynamic_cast<Instruments::ProbeTool*>(tool)) probes->RecallProbes(false);
  if (root != nullptr) root->localScale(rigScale);
}

void VrToolUi::ResetTool(Instruments::Tool* tool) {
  if (tool != nullptr && tool->sceneObject() != nullptr) tool->sceneObject()->SetActive(false);
}

}  // namespace Quorvanta::VR
