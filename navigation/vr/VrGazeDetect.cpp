/*
 * Fades a canvas group in or out when a ray from the panel starts or stops hitting the VR layer.
 * Update casts every frame but acts only when the result differs from isFacingHeadset. A change
 * replaces the tween held in tweenId and switches input and the collider at once, without waiting
 * for the fade. OnDisable returns the group and collider to the hidden state.
 */
#include "navigation/vr/VrGazeDetect.h"

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrGazeDetect) {
  engine::RegisterClass<VrGazeDetect>("Quorvanta.VR.VrGazeDetect", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("fadeSpeed", &VrGazeDetect::fadeSpeed);
}

void VrGazeDetect::Awake() {
  if (!group) group = GetComponent<engine::CanvasGroup>();
  if (!collider) collider = GetComponent<engine::Collider>();
}

void VrGazeDetect::Update() {
  // A panel's forward points away from its reader, so the ray is cast the opposite way.
  lastRay = engine::Ray(transform()->position(), transform()->forward() * -1.0f);
  const bool facing =
      engine::Physics::Raycast(lastRay, lastHit, kGazeDistance, engine::Layers::GetMask({"VR"}));
  if (facing != isFacingHeadset) {
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    // Without this, the old and new tweens would both write the alpha.
    tweens.End(tweenId, false);
    tweenId = -1;
    if (engine::CanvasGroup* fader = group.get()) {
      engine::Ref<engine::CanvasGroup> target(fader);
      engine::TweenSpec<float> spec;
      spec.from = fader->alpha();
      spec.to = facing ? 1.0f : 0.0f;
      // fadeSpeed is a duration, so a larger value fades more slowly, and a fade from 0.4 to 0
      // takes as long as one from 1 to 0.
      spec.duration = fadeSpeed;
      spec.ease = engine::Ease::OutQuint;
      spec.owner = this;
      spec.onUpdate = engine::Delegate<float>(this, [target](float value) {
        if (target) target->alpha(value);
      });
      tweenId = tweens.Start(std::move(spec));
      fader->interactable(facing);
      fader->blocksRaycasts(facing);
    }
    if (engine::Collider* own = collider.get()) own->enabled(facing);
    // isFacingHeadset still has its old value during this call, so listeners must use the
    // argument.
    if (onFacingHeadsetUpdate) onFacingHeadsetUpdate(facing);
  }
  isFacingHeadset = facing;
}

void VrGazeDetect::OnDisable() {
  // Listeners are not told of this reset. If the panel is still faced when enabled again, the next
  // Update sees a change and fades it in.
  isFacingHeadset = false;
  engine::TweenManager::Instance().End(tweenId, false);
  tweenId = -1;
  if (engine::CanvasGroup* fader = group.get()) {
    fader->alpha(0.0f);
    fader->interactable(false);
    fader->blocksRaycasts(false);
  }
  if (engine::Collider* own = collider.get()) own->enabled(false);
}

void VrGazeDetect::RemapRefs(const engine::RefRemap& remap) {
  remap(group);
  remap(collider);
}

}  // namespace Quorvanta::VR
