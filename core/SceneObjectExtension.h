#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta {

// Lookups by type and name in a scene object's subtree, and layer changes over it.
class SceneObjectExtension {
 public:
  // The object's T, attached when it has none.
  template <class T>
  static T* GetAddComponent(engine::SceneObject* object) {
    if (object == nullptr) return nullptr;
    if (T* found = object->GetComponent<T>()) return found;
    return object->AddComponent<T>();
  }
  // The first T on the object and its descendants (inactive ones included; the object
  // first, then depth first) whose scene object is named exactly `name`; null when none.
  template <class T>
  static T* GetChildByName(const engine::SceneObject* object, std::string_view name) {
    if (object == nullptr) return nullptr;
    for (T* candidate : object->GetComponentsInChildren<T>(true)) {
      if (candidate->sceneObject() != nullptr && candidate->sceneObject()->name() == name) {
        return candidate;
      }
    }
    return nullptr;
  }
  // Puts the object and all its descendants (inactive ones included) on the named
  // layer. A name that is not a defined layer is logged and changes nothing.
  static void SetLayerRecursively(engine::SceneObject* object, std::string_view layerName);
};

// Collider switches over a scene object.
class SceneObjectExtensions {
 public:
  // Every collider on the object itself; descendants are untouched.
  static void SetAllColliders(engine::SceneObject* object, bool enabled);
  // Every collider on the object and its active descendants; colliders under inactive
  // objects keep their state.
  static void SetAllCollidersAndChildColliders(engine::SceneObject* object, bool enabled);
};

// The lookups of SceneObjectExtension on a component's scene object.
class ComponentExtension {
 public:
  template <class T>
  static T* GetChildByName(const engine::Component* component, std::string_view name) {
    return component ? SceneObjectExtension::GetChildByName<T>(component->sceneObject(), name)
                     : nullptr;
  }
};

class BehaviourExtension {
 public:
  template <class T>
  static T* GetAddComponent(const engine::Behaviour* behaviour) {
    return behaviour ? SceneObjectExtension::GetAddComponent<T>(behaviour->sceneObject()) : nullptr;
  }
  template <class T>
  static T* GetChildByName(const engine::Behaviour* behaviour, std::string_view name) {
    return behaviour ? SceneObjectExtension::GetChildByName<T>(behaviour->sceneObject(), name)
                     : nullptr;
  }
};

}  // namespace Quorvanta
