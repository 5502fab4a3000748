#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "core/SingletonManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Find.h"

namespace Quorvanta {

namespace detail {
// The type's full name as the registry knows it ("Quorvanta.Utilities.EventController",
// "EventManager" for a type outside any namespace); for an unregistered type its C++ name
// with "." between the namespaces.
std::string SingletonTypeName(const std::type_info& type);
// A copy, at the root of the active scene, of the object template whose resource path is
// `fullName`, named exactly `fullName`; null when there is no such template.
engine::SceneObject* InstantiateSingletonTemplate(const std::string& fullName);

// The first living component of type T (or derived) on an object active in the
// hierarchy of the loaded scenes; found from the moment it is attached.
template <class T>
T* FindSingleton() {
  T* found = nullptr;
  engine::detail::VisitSceneObjects(false, [&](engine::SceneObject& object) {
    for (T* candidate : object.GetComponents<T>()) {
      if (candidate->alive()) {
        found = candidate;
        return false;
      }
    }
    return true;
  });
  return found;
}
}  // namespace detail

// A scene component of which the system expects one per type T (the class deriving from
// it), reached through the static Instance(). This base only finds the instance; the
// derived bases below add creation and keeping across scene loads. All of them share the
// per-type state kept here: one cached instance and one re-entrant lock per T.
//
// The creation hook is Awake and the destruction hook OnDestroy. A derived class extends
// a hook by calling this one first, or replaces it by not calling it (it then neither
// removes duplicates nor registers itself, or leaves the cache set when destroyed).
template <class T>
class SingletonComponent : public engine::Behaviour {
 public:
  // The instance of T, or null when none is active in the loaded scenes.
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return Refresh();
  }

 protected:
  SingletonComponent() = default;
  SingletonComponent(const SingletonComponent& other) : engine::Behaviour(other) {}

  // A second component of an already cached type destroys its own whole scene object at
  // once; otherwise the component is registered in SingletonManager. The hook does not
  // cache the component: only the getters do.
  void Awake() override {
    T* cached = Alive(instance.get());
    if (cached != nullptr && static_cast<SingletonComponent*>(cached) != this) {
      engine::Object::DestroyImmediate(sceneObject());
      return;
    }
    SingletonManager::Register(this);
  }
  // Clears the cached instance, whichever component of the type is destroyed.
  void OnDestroy() override { instance.reset(); }

  // The cached instance, searched again when it is unset or destroyed.
  static T* Refresh() {
    T* cached = Alive(instance.get());
    if (cached == nullptr) {
      cached = detail::FindSingleton<T>();
      instance = cached;
    }
    return cached;
  }
  static T* Alive(T* candidate) {
    return candidate != nullptr && candidate->alive() ? candidate : nullptr;
  }

  static inline engine::Ref<T> instance;
  static inline std::recursive_mutex _lock;
};

// A find-only singleton whose instance, once accessed, is kept across scene loads: every
// access marks the current instance's scene object.
template <class T>
class PersistentSingleton : public SingletonComponent<T> {
  using Base = SingletonComponent<T>;

 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> guard(Base::_lock);
    T* current = Base::Refresh();
    if (current != nullptr) engine::Object::DontDestroyOnLoad(current->sceneObject());
    return current;
  }

 protected:
  PersistentSingleton() = default;
  PersistentSingleton(const PersistentSingleton& other) : Base(other) {}
};

namespace detail {
// Creates the instance of an auto-generating singleton: a copy of the object template
// whose resource path is the type's full name, named exactly that, or else a new object
// of that name carrying a new T. Null when the template carries no T (its copy stays).
template <class T>
T* CreateSingleton() {
  const std::string fullName = SingletonTypeName(typeid(T));
  if (engine::SceneObject* made = InstantiateSingletonTemplate(fullName)) {
    return made->GetComponent<T>();
  }
  engine::SceneObject* object = engine::SceneObject::Create(fullName);
  return object->AddComponent<T>();
}
}  // namespace detail

// A singleton created on first access when none is found, and kept across scene loads
// when it was created that way. One found in a scene lives and dies with its scene.
template <class T>
class AutoGenerateSingleton : public PersistentSingleton<T> {
  using Base = SingletonComponent<T>;

 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> guard(Base::_lock);
    T* current = Base::Refresh();
    if (current == nullptr) {
      current = Base::Alive(detail::CreateSingleton<T>());
      Base::instance = current;
      if (current != nullptr) engine::Object::DontDestroyOnLoad(current->sceneObject());
    }
    return current;
  }

 protected:
  AutoGenerateSingleton() = default;
  AutoGenerateSingleton(const AutoGenerateSingleton& other) : PersistentSingleton<T>(other) {}
  void OnDestroy() override { Base::OnDestroy(); }
};

// A singleton created on first access when none is found, never kept across scene loads.
template <class T>
class AutoGenerateSingletonNotPersistent : public SingletonComponent<T> {
  using Base = SingletonComponent<T>;

 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> guard(Base::_lock);
    T* current = Base::Refresh();
    if (current == nullptr) {
      current = Base::Alive(detail::CreateSingleton<T>());
      Base::instance = current;
    }
    return current;
  }

 protected:
  AutoGenerateSingletonNotPersistent() = default;
  AutoGenerateSingletonNotPersistent(const AutoGenerateSingletonNotPersistent& other)
      : Base(other) {}
  void OnDestroy() override { Base::OnDestroy(); }
};

}  // namespace Quorvanta
