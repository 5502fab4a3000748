// Fills the step recorder's world snapshot with the targets of scenario parameters: the
// snapshot stands below the running scenario and cannot see the parameter itself.
#include "automation/recorders/WorldSnapshotHooks.h"
#include "core/scenario/ScenarioParameter.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"

namespace Quorvanta {

namespace {

engine::SceneObject* ParameterTarget(engine::SceneObject* object) {
  if (object == nullptr) return nullptr;
  auto* parameter = object->GetComponent<ScenarioParameter>();
  if (parameter == nullptr) return nullptr;
  // The binding is resolved first (once per parameter), as when its scene loads.
  if (object->scene().isLoaded()) parameter->FindScenarioParameter();
  if (parameter->targetSceneObject) return parameter->targetSceneObject.get();
  if (parameter->targetComponent) return parameter->targetComponent->sceneObject();
  return nullptr;
}

const bool installed = [] {
  TestRunner::parameterTargetLookup() = &ParameterTarget;
  return true;
}();

}  // namespace

}  // namespace Quorvanta
