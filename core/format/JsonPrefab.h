#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/format/JsonPrefabReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class TypeInfo;
}

namespace Quorvanta::Json::Prefabs {

// The content of a JSON template document: the template's objects (the root first, then
// its active descendants depth first), their identifiers in the same order, and the
// components (the root's JsonPrefabReference first, then every other component of the
// objects, leaving out identifiers and references).
//
// Applying a record onto a scene object (ApplyToRoot) makes that object's subtree match
// the template: missing objects are created and placed, components created or
// overwritten, and references between the template's own components pointed at the
// target's counterparts.
class JsonPrefab {
 public:
  JsonPrefab() = default;
  explicit JsonPrefab(std::string id) : prefabId(std::move(id)) {}
  // The record of `root`, which must carry a JsonPrefabReference (prefabId stays empty
  // without one). Attaches and registers identifiers on objects that lack them.
  explicit JsonPrefab(engine::SceneObject* root);

  std::string prefabId;
  std::vector<engine::Ref<engine::SceneObject>> gos;
  std::vector<engine::Ref<engine::Component>> identifiers;
  std::vector<engine::Ref<engine::Component>> components;

  // Reference resolution depth: resolution stops once `recursion` exceeds the limit.
  static inline int32_t recursion = 0;
  static inline int32_t recursionLimit = 16;

  // Applies the record onto `target` (see the class comment); with `hard`, components
  // present on both sides take the template's values. The record's first object (the
  // loaded copy) is destroyed at the end of the frame. False, with the reason, when
  // object matching fails; what was already created or moved stays.
  bool ApplyToRoot(engine::SceneObject* target, bool hard = false, std::string* error = nullptr);
  // Revives every asset bundle reference in the subtree of `go`.
  static void ResurrectChildrenOf(engine::SceneObject* go);
  // Destroys a scene object or a component at the end of the frame; a transform is left
  // alone.
  static void DestroyObject(engine::Object* object);
  // Whether any method of the type carries the deprecation mark.
  static bool FindDeprecatedMethod(const engine::TypeInfo& type);
  // The first component whose object's identifier is `identifier`; null, with the error
  // "No component found with id <identifier>", when there is none.
  static engine::Component* FindComponentWithIdentifier(
      const std::string& identifier, const std::vector<engine::Component*>& components,
      std::string* error = nullptr);
  // Templates are instantiated through the library (JsonPrefabSerializer); always null.
  static engine::SceneObject* Instantiate(const std::string& prefabId);

 private:
  struct Pairs {
    std::unordered_map<int32_t, engine::Ref<engine::Component>> sourceByKey;
    std::unordered_map<int32_t, engine::Ref<engine::Component>> targetByKey;
    std::unordered_map<const engine::Component*, int32_t> keyBySource;
    int32_t count = 0;
  };

  bool MatchObjects(std::vector<JsonObjectIdentifier*>& target,
                    const std::vector<JsonObjectIdentifier*>& source, std::string* error);
  void MatchComponents(const std::vector<JsonObjectIdentifier*>& target,
                       const std::vector<JsonObjectIdentifier*>& source, bool hard, Pairs& pairs);
  static void ResolveReferences(const Pairs& pairs);
  static void ResolveFields(void* obj, const void* sourceObj, const engine::TypeInfo& type,
                            const Pairs& pairs);
};

// Copying a component's values into another of the same exact type.
class JsonComponentExtensions {
 public:
  // Copies the fields and writable properties declared by the exact type of `comp`
  // itself (not inherited ones) from `other` into `comp` (a shallow copy) and returns
  // `comp` as a T; copies nothing and returns null when the exact types differ or are
  // not registered.
  template <class T>
  static T* GetCopyOf(engine::Component* comp, const T* other) {
    return dynamic_cast<T*>(CopyValues(comp, other));
  }
  static engine::Component* CopyValues(engine::Component* comp, const engine::Component* other);
};

// A subtree's identifiers: the identifier of `root` and of each active descendant, depth
// first (objects without one are skipped).
std::vector<JsonObjectIdentifier*> CollectIdentifiers(engine::SceneObject* root);

}  // namespace Quorvanta::Json::Prefabs
