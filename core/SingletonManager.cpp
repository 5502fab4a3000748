/*
 * Keeps one list of registered components per world and tears down their scene objects on request.
 * Register skips duplicates; ClearAllSingletons prunes, destroys, then empties the list.
 */
#include "core/SingletonManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

namespace {
engine::PerWorld<std::vector<engine::Ref<engine::Component>>> registered;
}  // namespace

std::vector<engine::Ref<engine::Component>>& SingletonManager::singletons() {
  return registered.Get();
}

void SingletonManager::Register(engine::Component* component) {
  if (component == nullptr) return;
  auto& list = singletons();
  // Compares by identity, so two components of the same type are both kept.
  const bool known = std::any_of(list.begin(), list.end(),
                                 [&](const auto& entry) { return entry.object() == component; });
  if (!known) list.emplace_back(component);
}

void SingletonManager::ClearAllSingletons() {
  auto& list = singletons();
  std::erase_if(
      list, [](const engine::Ref<engine::Component>& entry) { return !entry || !entry->alive(); });
  // Destroying one singleton's object may destroy another's (a child), so each entry
  // is tested again before its turn.
  const std::vector<engine::Ref<engine::Component>> remaining = list;
  // Walks a copy, because hooks run by the destruction could call Register and reallocate the live
  // list.
  for (const auto& entry : remaining) {
    engine::Component* component = entry.get();
    if (component == nullptr) continue;
    engine::SceneObject* object = component->sceneObject();
    if (object != nullptr && object->alive()) engine::Object::DestroyImmediate(object);
  }
  // Fetches the list again and also drops entries registered during the loop.
  singletons().clear();
}

}  // namespace Quorvanta
