/*
 * Prepares the attach points by which an object is held, and resolves colliders that stand in for
 * another object. SetGrabHandleParent fills the three handles that GetVRHandle and the device's
 * drop code read later. ProxyFor caches the target it finds, so later reads skip the search.
 */
#include "interaction/InteractionConfiguration.h"

#include "core/SceneObjectExtension.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/IInteractable.h"
#include "interaction/LineGuide.h"

namespace Quorvanta::InteractionSystem {

namespace {

// Parented without keeping its world place, then set to the parent's world pose, so the new handle
// coincides with the parent.
engine::Transform* MakeHandle(const char* name, engine::Transform* under) {
  auto* object = engine::SceneObject::Create(name);
  engine::Transform* t = object->transform();
  t->SetParent(under, false);
  t->SetPositionAndRotation(under->position(), under->rotation());
  return t;
}

void GiveDefaultPositioner(engine::Transform* t) {
  if (t != nullptr) SceneObjectExtension::GetAddComponent<DefaultPositioner>(t->sceneObject());
}

}  // namespace

void InteractionConfiguration::SetGrabHandleParent(engine::Transform* parent,
                                                   IInteractable* interaction) {
  grabHandleParent = parent;
  // Without a parent the object is its own handle (null without an interaction), and the legacy
  // turn and the positioners are skipped.
  if (parent == nullptr) {
    engine::Behaviour* own = interaction != nullptr ? interaction->Object() : nullptr;
    engine::Transform* self = own != nullptr ? own->transform() : nullptr;
    ssHandle = self;
    vrHandleLeft = self;
    vrHandleRight = self;
    return;
  }
  // No substitute is made for a missing mouse handle; it stays null, unlike the two VR handles.
  ssHandle = parent->Find("MouseAttachPoint");
  vrHandleLeft = parent->Find("VrControllerAttachPoint/Left");
  vrHandleRight = parent->Find("VrControllerAttachPoint/Right");
  engine::Transform* holder = parent->Find("VrControllerAttachPoint");
  if (holder == nullptr) holder = parent;
  if (!vrHandleLeft) vrHandleLeft = MakeHandle("Left", holder);
  if (!vrHandleRight) {
    vrHandleRight = MakeHandle("Right", holder);
  }
  if (legacy) vrHandleRight->Rotate(engine::Vector3(-15.0f, 0.0f, 180.0f), engine::Space::Self);
  GiveDefaultPositioner(ssHandle.get());
  GiveDefaultPositioner(vrHandleLeft.get());
  GiveDefaultPositioner(vrHandleRight.get());
  GiveDefaultPositioner(sensePointOverride.get());
}

void InteractionConfiguration::RemapRefs(const engine::RefRemap& remap) {
  remap(grabHandleParent);
  remap(ssHandle);
  remap(vrHandleLeft);
  remap(vrHandleRight);
  remap(snapPoint);
  remap(constraintPlane);
  remap(planeComponents);
  remap(constraintLine);
  remap(sensePointOverride);
}

// With A standing in for B and B for C, the first read on A returns C and fills the caches of both
// A and B. A null target is not cached, so a later read tries again.
engine::Transform* ProxyForInteraction::ProxyFor() {
  if (!resolvedProxyFor) {
    engine::Transform* target = proxyFor.get();
    if (target == nullptr) return nullptr;
    // Follow a chain of proxies; a loop ends where it meets itself.
    if (auto* next = target->GetComponent<ProxyForInteraction>(); next != nullptr && next != this) {
      resolvedProxyFor = next->ProxyFor();
    } else {
      resolvedProxyFor = target;
    }
  }
  return resolvedProxyFor.get();
}

// The value also fills the cache, so it is returned as given and no chain is followed from it.
void ProxyForInteraction::ProxyFor(engine::Transform* value) {
  proxyFor = value;
  resolvedProxyFor = value;
}

void ProxyForInteraction::RemapRefs(const engine::RefRemap& remap) {
  remap(proxyFor);
  // The cache needs the remap too, because ProxyFor returns a filled cache without looking at
  // proxyFor.
  remap(resolvedProxyFor);
}

}  // namespace Quorvanta::InteractionSystem
