#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class Scene;

// A scene object: a transform, components in attach order, an active flag, a layer and
// a tag. It lives in a scene as a root or under a parent; destroying it destroys its
// components and children.
class SceneObject final : public Object {
 public:
  // A new object at the root of the active scene (or under `parent`, keeping an
  // identity local pose).
  static SceneObject* Create(std::string name = "New Object");
  static SceneObject* Create(std::string name, Transform* parent);

  Transform* transform() const { return transform_; }

  // Adds a new component of type T and runs its lifecycle (Awake and OnEnable at once
  // when this object is active in the hierarchy). A Transform subclass replaces the
  // object's transform. Null when this object is being destroyed.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AttachComponent(std::make_unique<T>()));
  }
  // The primitive behind AddComponent, for components created by type name: attaches
  // `component` and runs the same lifecycle. Returns the attached component (the
  // existing transform when `component` is a transform of the same type), or null.
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c)) result.push_back(t);
    }
    return result;
  }
  // Every component in attach order, the transform first.
  const std::vector<Component*>& components() const { return components_; }

  // This object, then its descendants depth first; inactive objects only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> result;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.GetComponents<T>())
        result.push_back(t);
      return true;
    });
    return result;
  }
  // This object, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parentObject()) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> result;
    for (const SceneObject* o = this; o; o = o->parentObject()) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      for (T* t : o->GetComponents<T>())
        result.push_back(t);
    }
    return result;
  }

  // Activation runs OnEnable / OnDisable (and, the first time, Awake) on the components
  // of every object whose activity in the hierarchy changes; deactivation stops their
  // routines.
  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;

  int32_t layer() const { return layer_; }
  void layer(int32_t value);
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // A static-geometry marker, read by renderers and occlusion; no behaviour here.
  bool isStatic = false;

  // The scene this object belongs to (its root's scene).
  Scene scene() const;

  // The first active object with this name, or along a path: "/Root/Child" starts at a
  // scene root; "A/B" starts at any object named A. Null when none.
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

  // Internal: the scene a root object belongs to.
  int32_t rootSceneHandle() const { return sceneHandle_; }

 private:
  friend class Transform;
  friend class Lifecycle;
  friend class SceneManager;
  friend class InstantiatorAccess;
  struct Token {};

 public:
  SceneObject(Token, std::string name);

 private:
  SceneObject* parentObject() const;
  // Visits this object and its descendants (pre-order) while `visit` returns true;
  // returns false when stopped.
  template <class F>
  bool VisitSubtree(bool includeInactive, F&& visit) const;
  void DestroyNow() override;
  void RemoveComponent(Component* component);
  void ReplaceTransform(std::unique_ptr<Transform> transform);
  // Moves a root object into another scene (the copy of a template, out of the store).
  void MoveRootToScene(int32_t sceneHandle);

  Transform* transform_ = nullptr;
  std::vector<Component*> components_;
  bool activeSelf_ = true;
  int32_t layer_ = 0;
  std::string tag_ = "Untagged";
  int32_t sceneHandle_ = 0;
};

// Components reach their object's other components through it.
template <class T>
T* Component::GetComponent() const {
  return sceneObject_ ? sceneObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return sceneObject_ ? sceneObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return sceneObject_ ? sceneObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return sceneObject_ ? sceneObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return sceneObject_ ? sceneObject_->GetComponentsInChildren<T>(includeInactive)
                      : std::vector<T*>{};
}

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {
template <class F>
bool SceneObject::VisitSubtree(bool includeInactive, F&& visit) const {
  if (!includeInactive && !activeInHierarchy()) return true;
  if (!visit(*this)) return false;
  for (int32_t i = 0; i < transform_->childCount(); ++i) {
    if (!transform_->GetChild(i)->sceneObject()->VisitSubtree(includeInactive, visit)) {
      return false;
    }
  }
  return true;
}
}  // namespace engine
