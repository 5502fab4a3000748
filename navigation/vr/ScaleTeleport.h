#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class BoxCollider;
class Button;
class Collider;
}  // namespace engine

namespace Quorvanta::VR {

class PortalManager;

enum class OutlineShape : int32_t { Square = 0, Circle = 1 };
enum class ZoomFacing : int32_t { zAxis = 0, facingCameraAlways = 1, facingCameraInitially = 2 };

// A zoom zone: holding a hand in it for 2 s, or pressing its open button, scales the rig by
// scaleAmount and moves it toward the zone; it closes after 5 s without a hand, by its
// close button or by its portal. Only one zone is open or being entered at a time.
class ScaleTeleport : public engine::Behaviour, public engine::ITriggerListener {
 public:
  QV_CLONEABLE(ScaleTeleport)

  static constexpr float ActivationTime = 2.0f;
  static constexpr float DeactivationTime = 5.0f;
  static constexpr float OutlineHideTime = 4.0f;

  // The zone open or being entered, the listeners of the rig's scale factor, and that
  // factor; shared by every zone of the world.
  static ScaleTeleport* showing();
  static void showing(ScaleTeleport* zone);
  static std::vector<engine::Delegate<float>>& onZoomChangedCallback();
  static float currentScale();
  // Closes the showing zone at once (before every menu teleport).
  static void ReturnToNormal();

  OutlineShape outlineShape = OutlineShape::Square;
  bool useHandTriggers = true;
  float scaleAmount = 2.0f;
  ZoomFacing facingType = ZoomFacing::zAxis;
  // Opens and closes at once, without outline, fade or tween, and ignores hands.
  bool zoomOut = false;
  std::string AnimationStateName = "Animation Start";

  bool open = false;
  float timer = 0.0f;
  engine::Vector3 originalPos;
  engine::Vector3 originalScale;
  std::vector<engine::Ref<engine::Collider>> handInPortal;

  engine::Ref<engine::SceneObject> outline;
  engine::Ref<engine::SceneObject> openCanvas;
  engine::Ref<engine::SceneObject> closeCanvas;
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::Button> closeButton;

  void OpenTeleportZoom();
  void CloseTeleportZoom(bool animate);
  void ShowOutline(bool show);
  // Whether the outline is shown and its "open" flag.
  bool outlineShown() const;
  bool outlineOpen() const { return outlineOpen_; }

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // Hands count only when no other zone shows, hands are used and the zone zooms in.
  bool Listening() const;
  void SetOutlineOpen(bool value);
  void FaceHeadset();
  void TweenRig(const engine::Vector3& position, const engine::Vector3& scale, float delay,
                engine::Delegate<> onPositionDone);
  void NotifyZoom();
  // Puts the open button's action object into AnimationStateName.
  void ResetOpenButtonState();

  engine::Ref<PortalManager> portalManager_;
  bool outlineOpen_ = false;
  bool started_ = false;
  int32_t positionTween_ = -1;
  int32_t scaleTween_ = -1;
};

// On a zone's open button: pointing at it shows the zone's outline open, pointing away
// closes it again.
class ZoomOpenButtonHover : public engine::Behaviour,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
 public:
  QV_CLONEABLE(ZoomOpenButtonHover)

  engine::Ref<ScaleTeleport> zone;

  void OnPointerEnter(engine::PointerEventData&) override {
    if (zone) zone->ShowOutline(true);
  }
  void OnPointerExit(engine::PointerEventData&) override {
    if (zone) zone->ShowOutline(false);
  }
  void RemapRefs(const engine::RefRemap& remap) override { remap(zone); }
};

}  // namespace Quorvanta::VR
