#include "interaction/InteractionDevice.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "navigation/Helpers.h"

namespace Quorvanta::InteractionSystem {

namespace {

bool IsKind(IInteractable* interactable, std::string_view name) {
  return interactable != nullptr && IsKindOf(interactable->Object(), name);
}

engine::SceneObject* ObjectOf(IInteractable* interactable) {
  engine::Behaviour* component = interactable != nullptr ? interactable->Object() : nullptr;
  return component != nullptr ? component->sceneObject() : nullptr;
}

}  // namespace

bool InteractionDevice::AddTrackedObject(IInteractable* tracked) {
  if (tracked == nullptr) return false;
  if (std::find(trackedObjects.begin(), trackedObjects.end(), tracked) != trackedObjects.end())
    return false;
  trackedObjects.push_back(tracked);
  SendToIgnoreRaycast(tracked);
  InteractionManager::UnregisterInteraction(tracked);
  return true;
}

bool InteractionDevice::RemoveTrackedObject(IInteractable* tracked) {
  const auto found = std::find(trackedObjects.begin(), trackedObjects.end(), tracked);
  if (tracked == nullptr || found == trackedObjects.end()) return false;
  trackedObjects.erase(found);
  InteractionManager::RegisterInteraction(tracked);
  ReturnToOriginalLayer(tracked);
  return true;
}

void InteractionDevice::Forget(const IInteractable* gone) {
  std::erase(snaps, gone);
  std::erase(trackedObjects, gone);
  if (holding == gone) holding = nullptr;
}

void InteractionDevice::SendToIgnoreRaycast(IInteractable* tracked) {
  if (!VR::Helpers::isVR() && IsKind(tracked, "ProbeTool")) return;
  if (engine::SceneObject* object = ObjectOf(tracked)) object->layer(kIgnoreRaycastLayer);
}

void InteractionDevice::ReturnToOriginalLayer(IInteractable* tracked) {
  engine::SceneObject* object = ObjectOf(tracked);
  if (object == nullptr) return;
  const bool probe = IsKind(tracked, "Probe") || IsKind(tracked, "ProbeTool");
  object->layer(probe ? kProbeToolsLayer : kDefaultLayer);
}

}  // namespace Quorvanta::InteractionSystem
