/*
 * Applies one change to a whole scene object or its subtree: a layer, or the enabled state of its
 * colliders. The layer change resolves the name once and then recurses through the transforms,
 * while the collider switches rely on the engine's component queries. A null object makes each
 * public call a no-op.
 */
#include "core/SceneObjectExtension.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Quorvanta {

namespace {
// Sets the parent first, then each child's subtree, so the recursion goes as deep as the
// hierarchy.
void SetLayerOnSubtree(engine::SceneObject& object, int32_t layer) {
  object.layer(layer);
  engine::Transform* transform = object.transform();
  for (int32_t i = 0; i < transform->childCount(); ++i)
    SetLayerOnSubtree(*transform->GetChild(i)->sceneObject(), layer);
}
}  // namespace

void SceneObjectExtension::SetLayerRecursively(engine::SceneObject* object,
                                               std::string_view layerName) {
  if (object == nullptr) return;
  const int32_t layer = engine::Layers::NameToLayer(layerName);
  // Checked before the walk starts, so an unknown name never leaves a subtree half changed.
  if (layer < 0) {
    engine::Log::ErrorFormat(object, "'{0}' is not a defined layer", layerName);
    return;
  }
  SetLayerOnSubtree(*object, layer);
}

void SceneObjectExtensions::SetAllColliders(engine::SceneObject* object, bool enabled) {
  if (object == nullptr) return;
  for (engine::Collider* collider : object->GetComponents<engine::Collider>())
    collider->enabled(enabled);
}

void SceneObjectExtensions::SetAllCollidersAndChildColliders(engine::SceneObject* object,
                                                             bool enabled) {
  if (object == nullptr) return;
  for (engine::Collider* collider : object->GetComponentsInChildren<engine::Collider>(false))
    collider->enabled(enabled);
}

}  // namespace Quorvanta
