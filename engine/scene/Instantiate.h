#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Copies a tree of scene objects: every object (name, active flag, layer, tag, flags),
// its transform's local pose and every component that can copy itself (Component::Clone).
// Handles inside the copy that point into the original tree are then pointed into the
// copy (Component::RemapRefs). The copy is built outside every scene and enters the
// world last, so its Awake and OnEnable run once it is whole. The root is named
// "<name>(Clone)".
class Instantiator {
 public:
  struct Placement {
    Transform* parent = nullptr;
    // With a parent: keep the original's world pose (true) or its local pose (false).
    bool worldSpace = false;
    bool hasPose = false;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
  };
  // Null (logged) when the original is null or destroyed.
  static SceneObject* Copy(const SceneObject* original, const Placement& placement,
                           RefRemap& remap);
};

// A copy at the original's world pose, at the root of the active scene.
SceneObject* Instantiate(const SceneObject* original);
// A copy under `parent`, with the original's local pose (or its world pose).
SceneObject* Instantiate(const SceneObject* original, Transform* parent,
                         bool instantiateInWorldSpace = false);
// A copy at a world position and rotation, under `parent` when given.
SceneObject* Instantiate(const SceneObject* original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);

// Copies the object of a component; returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original,
                                                        Transform* parent = nullptr,
                                                        bool instantiateInWorldSpace = false) {
  if (!original) return nullptr;
  RefRemap remap;
  Instantiator::Placement placement;
  placement.parent = parent;
  placement.worldSpace = instantiateInWorldSpace;
  if (!Instantiator::Copy(original->sceneObject(), placement, remap)) return nullptr;
  return dynamic_cast<T*>(remap.Find(original));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  if (!original) return nullptr;
  RefRemap remap;
  Instantiator::Placement placement;
  placement.parent = parent;
  placement.hasPose = true;
  placement.position = position;
  placement.rotation = rotation;
  if (!Instantiator::Copy(original->sceneObject(), placement, remap)) return nullptr;
  return dynamic_cast<T*>(remap.Find(original));
}

}  // namespace engine
