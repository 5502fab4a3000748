/*
 * Registers the per-object record and captures an object's pose and name into it. The capturing
 * methods read the live object at the moment of the call, so later changes to the object are not
 * followed.
 */
#include "core/SaveComponent.h"

#include <string>

#include "core/RootSaver.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(SaveComponent) {
  engine::RegisterClass<SaveComponent>("SaveComponent", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("myRoot", &SaveComponent::myRoot)
      .Field("BundleName", &SaveComponent::BundleName)
      .Field("LocalPosition", &SaveComponent::LocalPosition)
      .Field("LocalScale", &SaveComponent::LocalScale)
      .Field("localRotation", &SaveComponent::localRotation)
      .Field("OriginalName", &SaveComponent::OriginalName)
      .Field("UniqueName", &SaveComponent::UniqueName)
      .Field("id", &SaveComponent::id);
}

void SaveComponent::setTranformData() {
  engine::Transform* t = transform();
  // Without a transform the earlier stored pose stays as it is.
  if (t == nullptr) return;
  LocalPosition = t->localPosition();
  LocalScale = t->localScale();
  localRotation = t->localRotation();
}

void SaveComponent::setName(int32_t i) {
  if (sceneObject() == nullptr) return;
  // The name must be stored before the rename. "Lamp" with 3 keeps "Lamp" and renames the object
  // to "Lamp3"; a further call would take "Lamp3" as the original.
  OriginalName = sceneObject()->name();
  sceneObject()->name(OriginalName + std::to_string(i));
}

}  // namespace Quorvanta
