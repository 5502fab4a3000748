/*
 * Registers a placement volume with the interaction system and lets the outcome of a placement
 * move it in or out of the registry. Awake adds it to ActionObjectController's list and makes a
 * suitable collider a trigger. Start gathers the colliders and sets the filter, which for an
 * external bounds also registers it with InteractionManager. From then on EndInteract adds or
 * removes it, and OnDestroy has it forgotten.
 */
#include "interaction/ActionBounds.h"

#include "engine/core/RefRemap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"

namespace Quorvanta::InteractionSystem {

ActionBounds::ActionBounds() {
  auto placementArgs = std::make_shared<PlacementArgs>();
  placementArgs->type = StateTransitionCondition::Placement;
  interactionArgs.push_back(placementArgs);
}

// snapPoints and allColliders are left out because Start refills them from the copy's own object.
ActionBounds::ActionBounds(const ActionBounds& other)
    : engine::Behaviour(other),
      highlights(other.highlights),
      interactionArgs(other.interactionArgs),
      isExternal(other.isExternal),
      BoundsEvent(other.BoundsEvent),
      boundsId(other.boundsId),
      showGizmo(other.showGizmo),
      filter(other.filter) {}

ActionBounds::~ActionBounds() = default;

void ActionBounds::Awake() {
  RegisterActionBound();
  SetupCollider();
}

void ActionBounds::Start() {
  snapPoints = {engine::Ref<engine::Transform>(transform())};
  allColliders.clear();
  for (engine::Collider* collider : GetComponents<engine::Collider>())
    allColliders.emplace_back(collider);
  auto* renderer = GetComponent<engine::Renderer>();
  if (highlights.empty() && renderer != nullptr) highlights.emplace_back(renderer);
  // A boundsId of 3 gives the filter "Placement3". The id is read here, so SetId has to come
  // before Start to affect the filter, and a filter set earlier is replaced.
  SetFilter("Placement" + std::to_string(boundsId));
}

void ActionBounds::OnDestroy() {
  InteractionManager::Forget(this);
}

std::vector<engine::Renderer*> ActionBounds::Highlights() const {
  std::vector<engine::Renderer*> list;
  for (const auto& renderer : highlights) {
    if (renderer) list.push_back(renderer.get());
  }
  return list;
}

bool ActionBounds::Highlight(InteractionDevice* device, bool /*on*/) {
  if (device != nullptr) BoundsEvent.Invoke();
  return false;
}

// False until Start has listed the colliders, and again once they are all gone or disabled.
bool ActionBounds::IsInteractable() const {
  for (const auto& collider : allColliders) {
    if (collider && collider->enabled()) return true;
  }
  return false;
}

void ActionBounds::EndInteract(InteractionDevice* /*device*/, int32_t success) {
  // Any value other than -1, zero included, counts as a completed placement.
  if (success == -1) {
    InteractionManager::RegisterInteraction(this);
  } else {
    InteractionManager::UnregisterInteraction(this);
  }
}

void ActionBounds::SetFilter(std::string value) {
  // Re-registering under a new filter leaves the old list first.
  if (isExternal && value != filter) InteractionManager::UnregisterInteraction(this);
  filter = std::move(value);
  if (isExternal) InteractionManager::RegisterInteraction(this);
}

void ActionBounds::RegisterActionBound() {
  ActionObjectController::existingActionbounds().emplace_back(this);
}

void ActionBounds::SetupCollider() {
  auto* collider = GetComponent<engine::Collider>();
  if (collider == nullptr) return;
  if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider); mesh != nullptr && !mesh->convex)
    return;
  collider->isTrigger = true;
}

void ActionBounds::RemapRefs(const engine::RefRemap& remap) {
  remap(highlights);
  remap(BoundsEvent);
}

}  // namespace Quorvanta::InteractionSystem
