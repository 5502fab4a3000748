/*
 * Answers for a component through the scene object it is attached to, with fallbacks while it has
 * none, and hands its destruction to Lifecycle.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"

namespace engine {

const std::string& Component::name() const {
  // Static because the caller receives a reference that must outlive this call.
  static const std::string empty;
  return sceneObject_ ? sceneObject_->name() : empty;
}

void Component::name(std::string value) {
  if (sceneObject_) sceneObject_->name(std::move(value));
}

Transform* Component::transform() const {
  return sceneObject_ ? sceneObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return sceneObject_ ? sceneObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const {
  // A detached component matches no tag, not even the "Untagged" that tag() reports for it.
  return sceneObject_ && sceneObject_->CompareTag(tag);
}

std::unique_ptr<Component> Component::Clone() const {
  return nullptr;
}

void Component::RemapRefs(const RefRemap&) {}

void Component::DestroyNow() {
  Lifecycle::DestroyComponent(*this);
}

}  // namespace engine
