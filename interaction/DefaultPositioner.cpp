/*
 * Keeps a snapshot of an object's parent and local pose and restores it on request. SetAsDefault
 * takes the snapshot, first from Start; a later call replaces it, and the resets read whatever was
 * stored last.
 */
#include "interaction/DefaultPositioner.h"

#include <utility>

#include "engine/core/RefRemap.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::InteractionSystem {

void DefaultPositioner::SetAsDefault() {
  engine::Transform* t = transform();
  defaultParent = t->parent();
  defaultLocalPosition = t->localPosition();
  defaultLocalRotation = t->localRotation();
  defaultLocalScale = t->localScale();
}

void DefaultPositioner::ResetTransform() {
  engine::Transform* t = transform();
  // The parent goes first because the stored pose is local: written under another parent, the same
  // numbers would give a different place.
  t->SetParent(defaultParent.get(), true);
  t->localPosition(defaultLocalPosition);
  t->localRotation(defaultLocalRotation);
  t->localScale(defaultLocalScale);
}

void DefaultPositioner::ResetTransform(float time) {
  engine::Transform* t = transform();
  t->SetParent(defaultParent.get(), true);
  engine::Ref<engine::Transform> target(t);
  // Position, rotation and scale each ease back to their default over `time`.
  const auto tweenBack = [this, time](auto from, auto to, auto set) {
    engine::TweenSpec<decltype(from)> spec;
    spec.from = from;
    spec.to = to;
    spec.duration = time;
    spec.ease = engine::Ease::OutQuint;
    spec.owner = this;
    spec.onUpdate = set;
    engine::TweenManager::Instance().Start(std::move(spec));
  };
  // Start values are read after the reparenting, which kept the world pose, so the slide begins
  // where the object is now seen. Each setter tests its Ref again on every update, because the
  // tween can outlast the transform.
  tweenBack(t->localPosition(), defaultLocalPosition, [target](engine::Vector3 v) {
    if (target) target->localPosition(v);
  });
  tweenBack(t->localRotation(), defaultLocalRotation, [target](engine::Quaternion q) {
    if (target) target->localRotation(q);
  });
  tweenBack(t->localScale(), defaultLocalScale, [target](engine::Vector3 v) {
    if (target) target->localScale(v);
  });
}

void DefaultPositioner::ResetParent() {
  transform()->SetParent(defaultParent.get(), true);
}

void DefaultPositioner::RemapRefs(const engine::RefRemap& remap) {
  remap(defaultParent);
}

}  // namespace Quorvanta::InteractionSystem
