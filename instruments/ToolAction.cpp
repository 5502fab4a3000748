/*
 * A click-driven step bound to a named tool: both constructors give it a single PointerClick
 * argument, and EndInteract turns the device's result into OnFinish.
 */
#include "instruments/ToolAction.h"

#include "core/EventManager.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/Collider.h"
#include "interaction/InteractionArgs.h"

namespace Quorvanta::Instruments {

namespace {
InteractionSystem::IInteractable::ArgsList ClickArgs() {
  auto click = std::make_shared<InteractionSystem::InteractionArgs>();
  click->type = InteractionSystem::StateTransitionCondition::PointerClick;
  return {click};
}
}  // namespace

ToolAction::ToolAction() {
  interactionArgs = ClickArgs();
}

// The copy builds a click argument of its own in place of the list the base may have copied, so
// changing one step's argument leaves the other's alone.
ToolAction::ToolAction(const ToolAction& other)
    : ActionObject(other), plane(other.plane), toolName(other.toolName) {
  interactionArgs = ClickArgs();
}

void ToolAction::RemapRefs(const engine::RefRemap& remap) {
  ActionObject::RemapRefs(remap);
  remap(plane);
}

void ToolAction::Awake() {
  ActionObject::Awake();
  // Set after the base Awake, so this name is the one that stays.
  EventName = "Tool";
}

bool ToolAction::Highlight(InteractionSystem::InteractionDevice* device, bool on) {
  (void)device;
  (void)on;
  return false;
}

void ToolAction::EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) {
  (void)device;
  if (success != -1) OnFinish();
}

void ToolAction::OnEnable() {
  ActionObject::OnEnable();
}

void ToolAction::OnDisable() {
  Interaction::OnDisable();
  if (auto* events = EventManager::Instance()) events->StopListening("ToolActive", action);
}

}  // namespace Quorvanta::Instruments
