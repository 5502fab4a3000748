/*
 * Makes an object's colliders visible for debugging. Start looks them up once and recolours the
 * renderer of a mesh collider; Update then appends the box collider's current box to a list kept
 * per world.
 */
#include "core/tools/ColliderDebugger.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(ColliderDebugger) {
  engine::RegisterClass<ColliderDebugger>("ColliderDebugger", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverIgnore();
}

std::vector<ColliderDebugger::WireBox>& ColliderDebugger::drawnBoxes() {
  static engine::PerWorld<std::vector<WireBox>> boxes;
  return boxes.Get();
}

void ColliderDebugger::Start() {
  myTran = transform();
  myColl = GetComponent<engine::BoxCollider>();
  myMesh = GetComponent<engine::MeshCollider>();
  if (!myMesh) return;
  if (auto* renderer = GetComponent<engine::Renderer>()) {
    // A new material is assigned instead of recolouring the present one, which other renderers may
    // share.
    if (engine::Material* red = engine::Material::Create("Standard")) {
      red->color(engine::Color::red);
      renderer->material(red);
    }
  }
}

void ColliderDebugger::Update() {
  // An object without a box collider adds nothing to the list.
  if (!myColl || !myTran) return;
  const engine::Vector3 scale = myTran->localScale();
  // Scaled axis by axis below: size (1, 2, 1) under local scale (2, 3, 1) gives (2, 6, 1).
  const engine::Vector3 size = myColl->size;
  drawnBoxes().push_back(WireBox{
      myTran->position() + myTran->rotation() * myColl->center,
      engine::Vector3(size.x * scale.x, size.y * scale.y, size.z * scale.z),
      myTran->rotation(),
      engine::Color::green,
  });
}

}  // namespace Quorvanta::Tools
