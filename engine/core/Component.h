#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class RefRemap;

// A part of a scene object. Its name is its object's name. Member templates that reach
// the object's other components are defined in SceneObject.h.
class Component : public Object {
 public:
  const std::string& name() const override;
  void name(std::string value) override;

  // The scene object this component is attached to (null once destroyed).
  SceneObject* sceneObject() const { return sceneObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Copying for Instantiate. A component that can be copied returns a copy of itself
  // (the QV_CLONEABLE macro writes this from the copy constructor); the default returns
  // null and the copy of its object goes without it. The copy's handles still point
  // where the original's do until RemapRefs runs.
  virtual std::unique_ptr<Component> Clone() const;
  // Called on a copy once the whole copied tree exists: hand every stored handle to
  // `remap`, so that handles into the original tree point into the copy.
  virtual void RemapRefs(const RefRemap& remap);

 protected:
  Component() = default;
  // A copy starts detached; Instantiate attaches it to the copied object.
  Component(const Component& other) : Object(other) {}

  void DestroyNow() override;

 private:
  friend class SceneObject;
  friend class Lifecycle;

  SceneObject* sceneObject_ = nullptr;
};

}  // namespace engine

// Declares the copy hook of a component copied with its copy constructor.
#define QV_CLONEABLE(Type)                                      \
  std::unique_ptr<::engine::Component> Clone() const override { \
    return std::make_unique<Type>(*this);                       \
  }
