#include "interaction/DefaultPositioner.h"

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
  t->SetParent(defaultParent.get(), true);
  t->localPosition(defaultLocalPosition);
  t->localRotation(defaultLocalRotation);
  t->localScale(defaultLocalScale);
}

void DefaultPositioner::ResetTransform(float time) {
  engine::Transform* t = transform();
  t->SetParent(defaultParent.get(), true);
  engine::Ref<engine::Transform> target(t);
  auto& tweens = engine::TweenManager::Instance();
  engine::TweenSpec<engine::Vector3> position;
  position.from = t->localPosition();
  position.to = defaultLocalPosition;
  position.duration = time;
  position.ease = engine::Ease::OutQuint;
  position.owner = this;
  position.onUpdate = [target](engine::Vector3 v) {
    if (target) target->localPosition(v);
  };
  tweens.Start(position);
  engine::TweenSpec<engine::Quaternion> rotation;
  rotation.from = t->localRotation();
  rotation.to = defaultLocalRotation;
  rotation.duration = time;
  rotation.ease = engine::Ease::OutQuint;
  rotation.owner = this;
  rotation.onUpdate = [target](engine::Quaternion q) {
    if (target) target->localRotation(q);
  };
  tweens.Start(rotation);
  engine::TweenSpec<engine::Vector3> scale;
  scale.from = t->localScale();
  scale.to = defaultLocalScale;
  scale.duration = time;
  scale.ease = engine::Ease::OutQuint;
  scale.owner = this;
  scale.onUpdate = [target](engine::Vector3 v) {
    if (target) target->localScale(v);
  };
  tweens.Start(scale);
}

void DefaultPositioner::ResetParent() {
  transform()->SetParent(defaultParent.get(), true);
}

void DefaultPositioner::RemapRefs(const engine::RefRemap& remap) {
  remap(defaultParent);
}

}  // namespace Quorvanta::InteractionSystem
