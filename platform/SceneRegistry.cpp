/*
 * Lets an enabled registry that is already present win over one that wakes later, and looks up the
 * one in use.
 */
#include "platform/SceneRegistry.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Find.h"

namespace Quorvanta {

QV_REGISTER_TYPES(SceneRegistry) {
  engine::RegisterClass<SceneRegistry>("SceneRegistry", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("scene", &SceneRegistry::scene);
}

SceneRegistry* SceneRegistry::GetRegistry() {
  for (SceneRegistry* registry : engine::FindObjectsOfType<SceneRegistry>()) {
    if (registry->enabled()) return registry;
  }
  return nullptr;
}

void SceneRegistry::Awake() {
  for (SceneRegistry* other : engine::FindObjectsOfType<SceneRegistry>()) {
    // A rival must be another one, enabled and alive; without the test against this, a lone
    // registry could find itself.
    if (other != this && other->enabled() && other->alive()) {
      engine::Object::Destroy(this);
      return;
    }
  }
}

}  // namespace Quorvanta
