/*
 * Builds scene objects, attaches their components and answers searches by name, path or tag. The
 * object table takes ownership of objects and components, so the pointers held here are plain
 * ones. The transform carries the parent and child links, and questions about activity or scene
 * are answered by walking up to the root. Changes that flip an object's activity in the hierarchy
 * compare it before and after, then hand over to Lifecycle.
 */
#include "engine/core/SceneObject.h"

#include <typeinfo>

#include "engine/core/ActivityEpoch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/HierarchyEpoch.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/PoseEpoch.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldMatrixDrop.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneState.h"

namespace engine {

SceneObject::SceneObject(Token, std::string name) : Object(std::move(name)) {}

SceneObject* SceneObject::Create(std::string name) {
  return Create(std::move(name), nullptr);
}

// The transform is adopted and pushed first because slot 0 of components_ must hold it:
// ReplaceTransform overwrites that slot. An object whose requested parent is destroyed is still
// created, as a root of the creation scene, with an error logged.
SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  SceneObject* object =
      ObjectTable::Current().Adopt(std::make_unique<SceneObject>(Token{}, std::move(name)));
  auto transform = std::make_unique<Transform>();
  transform->sceneObject_ = object;
  object->transform_ = ObjectTable::Current().Adopt(std::move(transform));
  object->components_.push_back(object->transform_);
  SceneObject* parentObject = parent ? parent->sceneObject() : nullptr;
  if (parentObject && parentObject->alive()) {
    object->transform_->LinkUnder(parent);
  } else {
    if (parent) Log::Error("SceneObject::Create: the parent is destroyed; created at the root");
    object->transform_->LinkAsRoot(SceneState::Current().creationScene());
  }
  return object;
}

SceneObject* SceneObject::parentObject() const {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? p->sceneObject() : nullptr;
}

// One inactive object on the way up makes the whole answer false. Only the root's scene handle is
// consulted, so a tree stored under the template handle counts as inactive even with every flag
// set.
bool SceneObject::activeInHierarchy() const {
  const SceneObject* o = this;
  while (true) {
    if (!o->activeSelf_) return false;
    const SceneObject* up = o->parentObject();
    if (!up) return o->sceneHandle_ != kTemplateSceneHandle;
    o = up;
  }
}

void SceneObject::SetActive(bool value) {
  if (!alive() || activeSelf_ == value) return;
  // Under an inactive parent the answer is false both before and after the flag flips, so no
  // lifecycle work runs; the flag takes effect once the ancestors are active.
  const bool before = activeInHierarchy();
  activeSelf_ = value;
  detail::PictureChanged();
  if (before != activeInHierarchy()) Lifecycle::ActivationChanged(*this);
}

void SceneObject::layer(int32_t value) {
  if (value < 0 || value > 31) {
    Log::ErrorFormat(this, "A layer must be between 0 and 31, not {0}", value);
    return;
  }
  // Only a real change of layer moves the activity count; writing the held value leaves it alone.
  if (layer_ != value) ++detail::ActivityEpochCounter();
  layer_ = value;
}

Scene SceneObject::scene() const {
  return Scene(transform_->root()->sceneObject()->sceneHandle_);
}

// Takes ownership in every case: a refused component is destroyed on return. The component must be
// alive and not yet attached to an object.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (!alive()) {
    Log::Error("AddComponent: the object is destroyed", this);
    return nullptr;
  }
  if (component->sceneObject_ || !component->alive()) {
    Log::Error("AddComponent: the component is already attached", this);
    return nullptr;
  }
  if (dynamic_cast<Transform*>(component.get())) {
    std::unique_ptr<Transform> transform(static_cast<Transform*>(component.release()));
    // The exact types are compared, so adding a Transform to an object that has a Transform
    // discards the new one and returns the existing one, while a different transform type replaces
    // it.
    if (typeid(*transform) == typeid(*transform_)) return transform_;
    ReplaceTransform(std::move(transform));
    return transform_;
  }
  component->sceneObject_ = this;
  ++detail::HierarchyEpochCounter();
  Component* attached = ObjectTable::Current().Adopt(std::move(component));
  components_.push_back(attached);  // found by searches from here on, Awake included
  // The component already knows its object and is in the list, so its callbacks can look up
  // siblings. Components that are not behaviours get no lifecycle call here.
  if (auto* b = dynamic_cast<Behaviour*>(attached)) {
    if (activeInHierarchy()) Lifecycle::Refresh(*b);
  }
  return attached;
}

// Swaps in a transform of another type without disturbing the hierarchy. Pointers to the old
// transform go stale, since it is destroyed at the end.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  Transform* previous = transform_;
  Transform* next = ObjectTable::Current().Adopt(std::move(transform));
  next->sceneObject_ = this;
  next->TakeOver(*previous);
  // The hierarchy moves over as it stands: same parent slot, same children.
  next->parent_ = previous->parent_;
  // The pointer is overwritten in its slot rather than erased and appended, so the object keeps
  // its sibling index.
  if (Transform* p = previous->parent_) {
    for (Transform*& child : p->children_) {
      if (child == previous) child = next;
    }
  }
  next->children_ = std::move(previous->children_);
  previous->children_.clear();
  for (Transform* child : next->children_)
    child->parent_ = next;
  previous->parent_ = nullptr;
  transform_ = next;
  components_[0] = next;
  Transform::PoseChanged();
  // The children now hang under the new transform, whose pose may differ.
  detail::DropWorldMatrices(*next, true, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*next);
  // The old transform has already lost its parent and children; losing its object too leaves it
  // with no link into the live hierarchy when it is destroyed.
  previous->sceneObject_ = nullptr;
  previous->MarkDestroying();
  previous->FinishDestroy();
}

void SceneObject::MoveRootToScene(int32_t sceneHandle) {
  if (transform_->parent() || sceneHandle_ == sceneHandle) return;
  // Leaving the template scene can make the object active although no flag changed, so activity is
  // compared around the move. RemoveRoot needs the old handle and therefore runs before the
  // overwrite.
  const bool wasActive = activeInHierarchy();
  SceneState::Current().RemoveRoot(sceneHandle_, this);
  sceneHandle_ = sceneHandle;
  SceneState::Current().AddRoot(sceneHandle, this);
  if (wasActive != activeInHierarchy()) Lifecycle::ActivationChanged(*this);
}

// Only forgets the pointer; the component itself is not destroyed here.
void SceneObject::RemoveComponent(Component* component) {
  std::erase(components_, component);
  ++detail::HierarchyEpochCounter();
}

void SceneObject::DestroyNow() {
  Lifecycle::DestroyObject(*this);
}

namespace {
// Empty parts are dropped: "/Root//Child" gives "Root" and "Child", and "/" gives nothing. The
// views point into `path`, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}
}  // namespace

// The first part picks candidates by name and the remaining parts are joined again for
// Transform::Find. For "/Root/Child" only parentless objects named Root are tried, each with the
// path "Child". A candidate without a matching active descendant does not end the search.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  const bool fromRoot = nameOrPath.front() == '/';
  const std::vector<std::string_view> parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  std::string rest;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!rest.empty()) rest += '/';
    rest += parts[i];
  }
  SceneObject* found = nullptr;
  detail::VisitSceneObjects(false, [&](SceneObject& o) {
    if (fromRoot && o.transform()->parent()) return true;
    if (o.name() != parts.front()) return true;
    if (rest.empty()) {
      found = &o;
      return false;
    }
    Transform* t = o.transform()->Find(rest);
    // Transform::Find ignores active flags, so the object it reaches is checked here.
    if (t && t->sceneObject()->activeInHierarchy()) {
      found = t->sceneObject();
      return false;
    }
    return true;
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  // The visitor returns true to continue, so the search stops at the first match.
  detail::VisitSceneObjects(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  detail::VisitSceneObjects(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) found.push_back(&o);
    return true;
  });
  return found;
}

}  // namespace engine
