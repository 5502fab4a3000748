/*
 * Watches a two-key chord every frame and, once it has been held long enough, adds a collider
 * viewer to the colliders found at that moment. The timer adds up frame times while both keys are
 * down, and the debugging flag ends the polling afterwards. Colliders created later get no viewer.
 */
#include "core/tools/CreateDebugDrawers.h"

#include "core/DBug.h"
#include "core/SystemModule.h"
#include "core/tools/ColliderDebugger.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(CreateDebugDrawers) {
  engine::RegisterClass<CreateDebugDrawers>("CreateDebugDrawers", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("debugging", &CreateDebugDrawers::debugging)
      .Field("timer", &CreateDebugDrawers::timer);
}

void CreateDebugDrawers::Update() {
#if QV_DBUG
  if (debugging) return;
  if (!engine::Input::GetKey(engine::KeyCode::U) || !engine::Input::GetKey(engine::KeyCode::L)) {
    // Releasing either key discards the time so far: 2 seconds, a release and 2 more seconds do
    // not reach the 3 needed.
    timer = 0.0f;
    return;
  }
  timer += engine::Time::deltaTime();
  if (timer < kHoldSeconds) return;
  for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
    box->sceneObject()->AddComponent<ColliderDebugger>();
  }
  for (engine::MeshCollider* mesh : engine::FindObjectsOfType<engine::MeshCollider>()) {
    if (mesh->enabled()) mesh->sceneObject()->AddComponent<ColliderDebugger>();
  }
  debugging = true;
#endif
}

}  // namespace Quorvanta::Tools
