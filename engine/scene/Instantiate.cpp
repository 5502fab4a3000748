/*
 * Copies a tree of scene objects in three passes. CopyTree builds the objects and components and
 * records each original with its copy in the RefRemap, Copy then lets the copied components remap
 * their references, and EnterWorld places the root. Remapping waits for the whole tree because a
 * component may refer to an object that is copied after it. The Instantiate overloads differ only
 * in the Placement they fill in.
 */
#include "engine/scene/Instantiate.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the buffer with malloc, hence the free below; on failure the raw type
  // name is used, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::unique_ptr<Component> CopyOf(const Component& original) {
  std::unique_ptr<Component> copy = original.Clone();
  if (copy && typeid(*copy) != typeid(original)) {
    // An inherited Clone made a copy of a base class: not a faithful copy.
    copy.reset();
  }
  if (!copy) {
    Log::ErrorFormat(&original,
                     "Instantiate: a {0} of '{1}' cannot be copied; the copy goes without it",
                     TypeName(typeid(original)), original.name());
  }
  return copy;
}

}  // namespace

class InstantiatorAccess {
 public:
  static SceneObject* CopyTree(const SceneObject& original, Transform* parent, RefRemap& remap,
                               std::vector<Component*>& copied) {
    SceneObject* copy = SceneObject::Create(original.name(), parent);
    copy->activeSelf_ = original.activeSelf_;
    copy->layer_ = original.layer_;
    copy->tag_ = original.tag_;
    copy->isStatic = original.isStatic;
    copy->hideFlags(original.hideFlags());
    remap.Add(&original, copy);

    const Transform* source = original.transform();
    // A plain Transform needs only its pose copied below; a derived one is cloned to keep its type
    // and extra state.
    if (typeid(*source) != typeid(Transform)) {
      if (std::unique_ptr<Component> t = CopyOf(*source)) {
        copy->AttachComponent(std::move(t));
        copied.push_back(copy->transform());
      }
    }
    // Read after the possible attach, so the pose and the remap entry go to the transform the
    // object now has.
    Transform* target = copy->transform();
    target->localPosition(source->localPosition());
    target->localRotation(source->localRotation());
    target->localScale(source->localScale());
    remap.Add(source, target);

    for (Component* c : original.components()) {
      if (c == source) continue;
      std::unique_ptr<Component> clone = CopyOf(*c);
      if (!clone) continue;
      Component* attached = copy->AttachComponent(std::move(clone));
      // A component that was not cloned or attached gets no remap entry, so looking up its
      // original finds no copy.
      if (!attached) continue;
      remap.Add(c, attached);
      copied.push_back(attached);
    }
    for (int32_t i = 0; i < source->childCount(); ++i) {
      CopyTree(*source->GetChild(i)->sceneObject(), target, remap, copied);
    }
    return copy;
  }

  static void EnterWorld(SceneObject& copy, const SceneObject& original,
                         const Instantiator::Placement& placement) {
    Transform* t = copy.transform();
    const Transform* source = original.transform();
    // The root has no parent yet, so local values set here are world values. Take an unrotated,
    // unscaled case: an original at local x = 1 under a parent at x = 5. With no new parent the
    // copy lands at x = 6. Under a parent at x = 10 it keeps local 1 and lands at 11, or with
    // worldSpace stays at 6 with local -4.
    if (placement.hasPose) {
      t->localPosition(placement.position);
      t->localRotation(placement.rotation);
    } else if (!placement.parent || placement.worldSpace) {
      t->localPosition(source->position());
      t->localRotation(source->rotation());
    }
    if (placement.parent) {
      // From here the copy is a child; its pose is kept in world space when asked.
      t->SetParent(placement.parent, placement.hasPose || placement.worldSpace);
    } else {
      copy.MoveRootToScene(SceneState::Current().active);
    }
  }
};

SceneObject* Instantiator::Copy(const SceneObject* original, const Placement& placement,
                                RefRemap& remap) {
  if (!original || !original->alive()) {
    Log::Error("Instantiate: the original is null or destroyed");
    return nullptr;
  }
  // A null parent is valid and means the scene root; only a given parent is checked.
  if (placement.parent &&
      (!placement.parent->sceneObject() || !placement.parent->sceneObject()->alive())) {
    Log::Error("Instantiate: the parent is destroyed");
    return nullptr;
  }
  SceneState& scenes = SceneState::Current();
  // The earlier value is saved and put back, not cleared, so an override already in force survives
  // this copy.
  const int32_t previousOverride = scenes.creationOverride;
  scenes.creationOverride = kTemplateSceneHandle;  // build out of the world
  std::vector<Component*> copied;
  SceneObject* copy = InstantiatorAccess::CopyTree(*original, nullptr, remap, copied);
  scenes.creationOverride = previousOverride;
  // Only the root gets the suffix; children keep their names.
  copy->name(original->name() + "(Clone)");

  for (Component* c : copied) {
    Lifecycle::Safely(c, [&] { c->RemapRefs(remap); });
  }
  InstantiatorAccess::EnterWorld(*copy, *original, placement);
  return copy;
}

SceneObject* Instantiate(const SceneObject* original) {
  RefRemap remap;
  return Instantiator::Copy(original, {}, remap);
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent,
                         bool instantiateInWorldSpace) {
  RefRemap remap;
  Instantiator::Placement placement;
  placement.parent = parent;
  placement.worldSpace = instantiateInWorldSpace;
  return Instantiator::Copy(original, placement, remap);
}

SceneObject* Instantiate(const SceneObject* original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  RefRemap remap;
  Instantiator::Placement placement;
  placement.parent = parent;
  // With a pose, position and rotation are taken in world space even when a parent is given.
  placement.hasPose = true;
  placement.position = position;
  placement.rotation = rotation;
  return Instantiator::Copy(original, placement, remap);
}

}  // namespace engine
