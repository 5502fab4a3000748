/*
 * Lets a hand reach through a portal by moving its controller under the entrance's proxy object
 * and back to the rig. Each physics step first repairs an attachment that ended from outside, then
 * collects the colliders around the hand and decides whether to attach or detach. The inside
 * reference names the entrance in use, while attached_ remembers that the hand was moved even
 * after that reference has gone null. Attach and Detach change both together and stamp the time,
 * which holds off the next change for AttachTimeout.
 */
#include "navigation/vr/PortalHandTrigger.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "navigation/VrController.h"
#include "navigation/vr/PortalTrigger.h"
#include "navigation/vr/VrPortal.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(PortalHandTrigger) {
  engine::RegisterClass<PortalHandTrigger>("Quorvanta.VR.PortalHandTrigger", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>()
      .Field("AttachTimeout", &PortalHandTrigger::AttachTimeout)
      .Field("controller", &PortalHandTrigger::controller);
}

// References that are already set are kept; only missing ones are looked up.
void PortalHandTrigger::Start() {
  if (!sphere) sphere = GetComponent<engine::SphereCollider>();
  if (!controller) controller = sceneObject()->GetComponentInParent<VrController>();
  OnJsonLoad();
}

// Runs at start and again once a scene has loaded: the rig is made before the scene, so
// at start there is no portal yet, and a trigger left disabled then never sensed a portal.
void PortalHandTrigger::OnJsonLoad() {
  // The first portal found decides for the whole scene, and with no portal the trigger is
  // disabled.
  const VrPortal* first = engine::FindObjectOfType<VrPortal>();
  enabled(first != nullptr && first->useLegacyPortals);
}

void PortalHandTrigger::Overlap() {
  hits.clear();
  const engine::SphereCollider* own = sphere.get();
  // The sphere grows fourfold while the hand is inside, so leaving takes a longer movement than
  // entering and the hand does not flicker at the edge. With the fallback radius and a scale of 1,
  // that is 0.05 outside and 0.2 inside.
  const float radius = (own != nullptr ? own->radius.get() : 0.05f) * transform()->lossyScale().x *
                       (inside ? 4.0f : 1.0f);
  for (engine::Collider* collider : engine::Physics::OverlapSphere(transform()->position(), radius))
    hits.emplace_back(collider);
}

void PortalHandTrigger::FixedUpdate() {
  if (attached_ && !inside) {
    // The entrance went: the hand comes back to the rig.
    attached_ = false;
    ReturnControllerToRig(controller.get());
  } else if (attached_ && controller) {
    // The proxy holding the hand was hidden and gave it back: no longer reaching through.
    const engine::SceneObject* proxy = inside->rigProxy.get();
    // The hand's parent is the evidence: if it is no longer the proxy, something else has moved
    // the hand and the attachment is over.
    if (proxy == nullptr || controller->transform()->parent() != proxy->transform()) {
      attached_ = false;
      inside.reset();
      ReturnControllerToRig(controller.get());
    }
  }
  Overlap();
  // Despite its name, timeSinceAttachChange holds the moment of the last change, not an elapsed
  // time. The repairs above do not wait for this timeout.
  if (engine::Time::time() - timeSinceAttachChange >= AttachTimeout) {
    PortalTrigger* entrance = nullptr;
    // Only picks the entrance; attaching waits until the loop is over, because Attach refills hits
    // and would invalidate the iteration.
    for (const auto& hit : hits) {
      if (!hit) continue;
      auto* trigger = hit->sceneObject()->GetComponent<PortalTrigger>();
      if (trigger != nullptr && trigger->isEntrance) {
        entrance = trigger;
        break;
      }
    }
    if (!inside && entrance != nullptr) {
      Attach(entrance);
    } else if (!lastHits.empty() && inside) {
      // Staying inside depends on the entrance's own collider, so touching another portal's
      // entrance does not keep the hand attached.
      const engine::Collider* kept = inside->sceneObject()->GetComponent<engine::Collider>();
      const bool still = std::any_of(hits.begin(), hits.end(),
                                     [kept](const auto& hit) { return hit.get() == kept; });
      if (!still) Detach(inside.get());
    }
  }
  // Attach and Detach may have refilled hits with the new radius, and it is that newer list which
  // is kept for the next step.
  lastHits = hits;
}

void PortalHandTrigger::Attach(PortalTrigger* trigger) {
  if (trigger == nullptr || inside.get() == trigger) return;
  engine::SceneObject* proxy = trigger->rigProxy.get();
  if (VrController* hand = controller.get(); hand != nullptr && proxy != nullptr)
    hand->transform()->SetParent(proxy->transform(), false);
  inside = trigger;
  attached_ = true;
  timeSinceAttachChange = engine::Time::time();
  // Setting inside has changed the search radius, so the hits are collected again to match it.
  Overlap();
}

void PortalHandTrigger::Detach(PortalTrigger* trigger) {
  // Only the entrance that currently holds the hand can release it; a call for another one does
  // nothing.
  if (trigger == nullptr || inside.get() != trigger) return;
  ReturnControllerToRig(controller.get());
  inside.reset();
  attached_ = false;
  timeSinceAttachChange = engine::Time::time();
  Overlap();
}

void PortalHandTrigger::RemapRefs(const engine::RefRemap& remap) {
  remap(controller);
  remap(sphere);
  remap(inside);
  // Both hit lists hold references too, so they are remapped along with the single ones.
  for (auto& hit : hits)
    remap(hit);
  for (auto& hit : lastHits)
    remap(hit);
}

}  // namespace Quorvanta::VR
