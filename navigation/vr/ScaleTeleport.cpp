/*
 * Runs a zoom zone's cycle, from a hand or button press to a scaled and moved rig and back again.
 * The trigger callbacks keep the list of hands, FixedUpdate turns that list into elapsed time, and
 * both it and the buttons end in OpenTeleportZoom or CloseTeleportZoom. Opening saves the rig's
 * pose, which closing restores. A state shared by the zones of a world names the zone that may
 * listen to hands and holds the listeners told of each scale change.
 */
#include "navigation/vr/ScaleTeleport.h"

#include <algorithm>
#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/controls/Button.h"
#include "interaction/ActionObject.h"
#include "navigation/TeleportScale.h"
#include "navigation/vr/PortalManager.h"
#include "navigation/vr/VrRigSetup.h"

namespace Quorvanta::VR {

namespace {
// The zone is held as a Ref, so once it is destroyed the slot reads as null and OnDestroy can tell
// that it is stale.
struct ZoomState {
  engine::Ref<ScaleTeleport> showing;
  std::vector<engine::Delegate<float>> listeners;
};
engine::PerWorld<ZoomState> zoom;

engine::Transform* Rig() {
  VrRigSetup* rig = VrRigSetup::Instance();
  return rig != nullptr ? rig->transform() : nullptr;
}
}  // namespace

QV_REGISTER_TYPES(ScaleTeleport) {
  engine::RegisterClass<ScaleTeleport>("Quorvanta.VR.ScaleTeleport", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("useHandTriggers", &ScaleTeleport::useHandTriggers)
      .Field("scaleAmount", &ScaleTeleport::scaleAmount)
      .Field("zoomOut", &ScaleTeleport::zoomOut)
      .Field("AnimationStateName", &ScaleTeleport::AnimationStateName);
}

ScaleTeleport* ScaleTeleport::showing() {
  return zoom->showing.get();
}
void ScaleTeleport::showing(ScaleTeleport* zone) {
  zoom->showing = zone;
}
std::vector<engine::Delegate<float>>& ScaleTeleport::onZoomChangedCallback() {
  return zoom->listeners;
}
// The scale lives in the one place world-space views read it from, so they follow the zoom.
float ScaleTeleport::currentScale() {
  return TeleportScale::currentScale();
}

void ScaleTeleport::ReturnToNormal() {
  // Closing without animation restores an open zone's saved rig pose before this returns, so the
  // caller continues from the real pose and no tween moves the rig afterwards.
  if (ScaleTeleport* zone = showing()) zone->CloseTeleportZoom(false);
}

void ScaleTeleport::Start() {
  // Set before the checks below, because OpenTeleportZoom recognises a refused zone by being
  // started and disabled. A zone opened before its Start still passes that test.
  started_ = true;
  // The negated comparison refuses zero, negative values and NaN; infinity is caught by isfinite.
  if (!(scaleAmount > 0.0f) || !std::isfinite(scaleAmount)) {
    engine::Log::Warning("A zoom zone needs a positive scale amount; it stays closed");
    enabled(false);
    return;
  }
  const std::string path = std::string("VR/") +
                           (outlineShape == OutlineShape::Circle ? "Circle" : "Square") +
                           "_zoomOutline";
  engine::Transform* own = transform();
  if (engine::Resources::HasTemplate(path)) {
    if (engine::SceneObject* source = engine::Resources::LoadTemplate(path)) {
      // The copy has no parent, so FaceHeadset can turn it without turning the zone and its box.
      // For the same reason the zone's world scale is written as the copy's local scale.
      engine::SceneObject* copy = engine::Instantiate(source, own->position(), own->rotation());
      copy->transform()->localScale(own->lossyScale());
      outline = copy;
      engine::Transform* root = copy->transform();
      closeCanvas =
          root->Find("Close Canvas") ? root->Find("Close Canvas")->sceneObject() : nullptr;
      openCanvas = root->Find("Open Canvas") ? root->Find("Open Canvas")->sceneObject() : nullptr;
      if (engine::Transform* t = root->Find("Close Canvas/Close Button"))
        closeButton = t->sceneObject()->GetComponent<engine::Button>();
      if (engine::Transform* t = root->Find("Open Canvas/Open Button"))
        openButton = t->sceneObject()->GetComponent<engine::Button>();
    }
  }
  // Catches both a missing template and one that failed to load.
  if (!outline) {
    engine::Log::Warning("No zoom outline template " + path + "; the zone stays closed");
    enabled(false);
    return;
  }
  if (engine::Button* button = closeButton.get()) {
    // Cleared first so that one press runs one handler, whatever the template's button already
    // carried.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(engine::Delegate<>(this, [this] {
      CloseTeleportZoom(true);
      showing(nullptr);
    }));
  }
  if (engine::Button* button = openButton.get()) {
    auto* hover = button->GetComponent<ZoomOpenButtonHover>();
    if (hover == nullptr) hover = button->sceneObject()->AddComponent<ZoomOpenButtonHover>();
    hover->zone = this;
    button->onClick.RemoveAllListeners();
    // Taking the shared slot stops other zones from listening to hands. If this zone uses hand
    // triggers and no hand is inside, the 5 s countdown to closing starts right away.
    button->onClick.AddListener(engine::Delegate<>(this, [this] {
      OpenTeleportZoom();
      showing(this);
    }));
  }
  ResetOpenButtonState();
  const float buttonScale = 0.01f * own->lossyScale().x;
  for (engine::Button* button : {closeButton.get(), openButton.get()}) {
    if (button == nullptr) continue;
    engine::Transform* t = button->transform();
    engine::Transform* canvas = t->parent();
    // Detached for a moment so that the local scale is the world scale: a zone at world scale 2
    // gives buttons of 0.02, whatever the canvas is scaled to. Reattaching keeps that world size.
    t->SetParent(nullptr, true);
    t->localScale(engine::Vector3(buttonScale, buttonScale, buttonScale));
    t->SetParent(canvas, true);
    engine::Vector3 local = t->localPosition();
    t->localPosition(engine::Vector3(0.0f, 0.0f, 0.0f * local.z));
  }
  if (closeCanvas) closeCanvas->SetActive(false);
  if (zoomOut && outline) outline->SetActive(false);
  // A zone that zooms in starts with its outline on view; while it listens, FixedUpdate hides the
  // outline after 4 s without a hand.
  if (!zoomOut) {
    if (outline) outline->SetActive(true);
    if (openCanvas) openCanvas->SetActive(true);
    if (openButton) openButton->sceneObject()->SetActive(true);
  }
  // May stay null; opening and closing then simply go without the fade.
  portalManager_ = engine::FindObjectOfType<PortalManager>();
}

// The slot may be free or already this zone's. Otherwise a hand in two overlapping zones would
// drive both.
bool ScaleTeleport::Listening() const {
  const ScaleTeleport* current = showing();
  return (current == nullptr || current == this) && useHandTriggers && !zoomOut && enabled();
}

void ScaleTeleport::OnTriggerStay(engine::Collider& other) {
  if (!Listening() || !other.sceneObject()->CompareTag("VrObject")) return;
  showing(this);
  engine::Ref<engine::Collider> hand(&other);
  // The callback repeats while a hand stays inside, so a hand already listed is ignored. In
  // return, a hand that was inside before the slot became free is still picked up.
  if (std::find(handInPortal.begin(), handInPortal.end(), hand) != handInPortal.end()) return;
  handInPortal.push_back(hand);
  // Only the first hand starts the dwell: a second one arriving after 1.5 s does not restart it,
  // and the zone opens 0.5 s later.
  if (handInPortal.size() == 1) {
    // The dwell counts from the hand's arrival: the timer may still hold the time the
    // outline has been showing empty, which would open the zone at a touch.
    if (!open) timer = 0.0f;
    if (outline) outline->SetActive(true);
    SetOutlineOpen(true);
  }
}

void ScaleTeleport::OnTriggerExit(engine::Collider& other) {
  if (showing() != this || !Listening() || !other.sceneObject()->CompareTag("VrObject")) return;
  // Dead references go too, since one left in the list would make the zone look occupied.
  std::erase_if(handInPortal, [&other](const engine::Ref<engine::Collider>& hand) {
    return hand.get() == &other || hand.get() == nullptr;
  });
  if (handInPortal.empty()) {
    // From here the timer counts toward closing an open zone or hiding the outline of a closed
    // one.
    timer = 0.0f;
    SetOutlineOpen(false);
    showing(nullptr);
  }
}

// One timer serves three countdowns, and the hand list and the open flag select which one runs.
// With a 0.02 s step, the 2 s dwell takes about 100 calls.
void ScaleTeleport::FixedUpdate() {
  if (!Listening()) return;
  std::erase_if(handInPortal, [](const engine::Ref<engine::Collider>& hand) { return !hand; });
  const float step = engine::Time::fixedDeltaTime();
  if (!handInPortal.empty() && !open) {
    timer += step;
    if (timer >= ActivationTime) OpenTeleportZoom();
  } else if (handInPortal.empty() && open) {
    timer += step;
    if (timer >= DeactivationTime) CloseTeleportZoom(true);
  } else if (handInPortal.empty() && !open && outlineShown()) {
    timer += step;
    if (timer >= OutlineHideTime) {
      if (outline) outline->SetActive(false);
      timer = 0.0f;
    }
  }
}

void ScaleTeleport::LateUpdate() {
  // facingCameraInitially is not followed here; OpenTeleportZoom turns the outline once for it.
  if (outlineShown() && facingType == ZoomFacing::facingCameraAlways) FaceHeadset();
}

bool ScaleTeleport::outlineShown() const {
  return outline && outline->activeSelf();
}

void ScaleTeleport::SetOutlineOpen(bool value) {
  outlineOpen_ = value;
  if (!outline) return;
  if (auto* animator = outline->GetComponent<engine::Animator>()) animator->SetBool("open", value);
}

// Used by ZoomOpenButtonHover. Passing false still shows the outline and only clears its open
// flag; hiding it is left to the countdown in FixedUpdate.
void ScaleTeleport::ShowOutline(bool show) {
  if (zoomOut) return;
  if (outline) outline->SetActive(true);
  SetOutlineOpen(show);
}

void ScaleTeleport::FaceHeadset() {
  VrRigSetup* rig = VrRigSetup::Instance();
  const engine::Transform* head = rig != nullptr ? rig->Head() : nullptr;
  if (head == nullptr || !outline) return;
  engine::Transform* t = outline->transform();
  t->LookAt(head);
  // LookAt aims the forward axis at the head; the half turn then makes the outline's back side
  // face it.
  t->Rotate(engine::Vector3(0.0f, 180.0f, 0.0f));
}

// Moves and scales the rig in two parallel tweens of equal timing, with onPositionDone attached to
// the position tween alone. Without a rig it returns and the callback never runs.
void ScaleTeleport::TweenRig(const engine::Vector3& position, const engine::Vector3& scale,
                             float delay, engine::Delegate<> onPositionDone) {
  engine::Transform* rig = Rig();
  if (rig == nullptr) return;
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  // Earlier tweens end first, or two would write the rig's pose in turn. The new ones start from
  // the current pose, so closing halfway through an opening turns back from there.
  tweens.End(positionTween_, false);
  tweens.End(scaleTween_, false);
  // The updates run long after this call returns, so they test a Ref in case the rig has been
  // destroyed meanwhile.
  engine::Ref<engine::Transform> target(rig);
  engine::TweenSpec<engine::Vector3> move;
  move.from = rig->position();
  move.to = position;
  move.duration = 2.0f;
  move.delay = delay;
  move.ease = engine::Ease::OutQuint;
  move.owner = rig;
  move.onUpdate = engine::Delegate<engine::Vector3>(rig, [target](engine::Vector3 value) {
    if (target) target->position(value);
  });
  move.onComplete = std::move(onPositionDone);
  positionTween_ = tweens.Start(std::move(move));
  engine::TweenSpec<engine::Vector3> grow;
  grow.from = rig->localScale();
  grow.to = scale;
  grow.duration = 2.0f;
  grow.delay = delay;
  grow.ease = engine::Ease::OutQuint;
  grow.owner = rig;
  grow.onUpdate = engine::Delegate<engine::Vector3>(rig, [target](engine::Vector3 value) {
    if (target) target->localScale(value);
  });
  scaleTween_ = tweens.Start(std::move(grow));
}

void ScaleTeleport::OpenTeleportZoom() {
  // A zone refused at its start (no outline, no usable scale) never moves the rig.
  if (started_ && !enabled()) return;
  if (facingType == ZoomFacing::facingCameraAlways ||
      facingType == ZoomFacing::facingCameraInitially)
    FaceHeadset();
  if (!zoomOut) {
    if (PortalManager* manager = portalManager_.get()) manager->SetupScale();
  }
  if (engine::Transform* rig = Rig()) {
    // Saved before anything moves; CloseTeleportZoom has no other record of where the rig came
    // from.
    originalPos = rig->position();
    originalScale = rig->localScale();
    // Shrinks the rig around the zone. With scaleAmount 0.25, a rig at x 0 and a zone at x 8, the
    // rig moves 0.75 of the way to x 6; at scale 1 before, the zone was 8 rig units away, and 2 /
    // 0.25 is 8 again. From scaleAmount 1 upward the clamp gives 0 and the rig only grows in
    // place.
    const float toward = std::clamp(1.0f - scaleAmount, 0.0f, 1.0f);
    const engine::Vector3 position = originalPos + (transform()->position() - originalPos) * toward;
    const engine::Vector3 scale = originalScale * scaleAmount;
    if (zoomOut) {
      rig->position(position);
      rig->localScale(scale);
    } else {
      // The canvases swap when the move ends, 2.5 s after this call counting the delay.
      TweenRig(position, scale, 0.5f, engine::Delegate<>(this, [this] {
                 if (closeCanvas) closeCanvas->SetActive(true);
                 if (openCanvas) openCanvas->SetActive(false);
               }));
    }
  }
  // The timer is shared, so the dwell just spent must not count toward the 5 s of closing.
  timer = 0.0f;
  open = true;
  // Must precede NotifyZoom, which reads the value back for the listeners. They hear the final
  // factor at once, even while the rig is still tweening.
  TeleportScale::SetScale(scaleAmount);
  NotifyZoom();
}

void ScaleTeleport::CloseTeleportZoom(bool animate) {
  engine::Transform* rig = Rig();
  if (zoomOut || !animate) {
    // A tween still running would overwrite the pose restored below.
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    tweens.End(positionTween_, false);
    tweens.End(scaleTween_, false);
    // A zone that is not open has no valid saved pose, so the rig stays where it is.
    if (rig != nullptr && open) {
      rig->position(originalPos);
      rig->localScale(originalScale);
    }
    if (!AnimationStateName.empty()) ResetOpenButtonState();
  } else {
    if (PortalManager* manager = portalManager_.get()) manager->DismissScale();
    if (rig != nullptr && open) {
      TweenRig(originalPos, originalScale, 0.0f, engine::Delegate<>(this, [this] {
                 if (closeCanvas) closeCanvas->SetActive(false);
                 if (openCanvas) openCanvas->SetActive(true);
                 ResetOpenButtonState();
               }));
    }
  }
  // A hand still inside is listed afresh by the next OnTriggerStay and has to dwell the full 2 s
  // again.
  handInPortal.clear();
  // Cleared only after the branches above have used it to decide whether to restore the rig.
  open = false;
  timer = 0.0f;
  TeleportScale::SetScale(1.0f);
  NotifyZoom();
  // Only its own claim is released, so closing this zone cannot free a slot held by another.
  if (showing() == this) showing(nullptr);
}

void ScaleTeleport::ResetOpenButtonState() {
  engine::Button* button = openButton.get();
  if (button == nullptr) return;
  if (auto* action =
          button->sceneObject()->GetComponentInParent<InteractionSystem::ActionObject>(true))
    action->TransitionToState(AnimationStateName);
}

void ScaleTeleport::NotifyZoom() {
  // Copied: a listener may add another.
  const std::vector<engine::Delegate<float>> listeners = zoom->listeners;
  for (const auto& listener : listeners)
    listener(currentScale());
}

void ScaleTeleport::OnDestroy() {
  // A destroyed zone must not stay the showing one (no other zone would listen to hands
  // again), and listeners bound to objects that are gone are dropped with it.
  if (showing() == this || !zoom->showing) zoom->showing.reset();
  std::erase_if(zoom->listeners,
                [](const engine::Delegate<float>& listener) { return !listener.valid(); });
}

void ScaleTeleport::RemapRefs(const engine::RefRemap& remap) {
  for (auto& hand : handInPortal)
    remap(hand);
  remap(outline);
  remap(openCanvas);
  remap(closeCanvas);
  remap(openButton);
  remap(closeButton);
}

}  // namespace Quorvanta::VR
