#pragma once

#include <cstdint>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/shell/LateParentTo.h"

namespace Quorvanta {

// The main canvas of the application, kept across scene loads. In the flat UI it scales
// with the screen; in VR it becomes a small world-space panel on the wrist of the
// non-dominant hand that fades in while looked at, can be locked in place and hides while
// that hand is in a portal. The scenario unload runs its step routine on it.
class MainUIManager : public SingletonComponent<MainUIManager> {
 public:
  QV_CLONEABLE(MainUIManager)

  static constexpr float ACTIVATE_ANGLE = 41.0f;
  static constexpr float DEACTIV_ANGLE = 60.0f;
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kAttentionSeconds = 2.0f;
  static constexpr float kWristLayerDelay = 3.0f;
  // The reference width of the scaler; the height follows the display's aspect.
  static constexpr float kReferenceWidth = 1200.0f;
  static constexpr const char* kControllerTriggerPath = "MyPivot/MainUITrigger";
  static constexpr const char* kWristWidgetLayer = "WristWidget";

  engine::Ref<engine::CanvasGroup> canvasGroup;
  int32_t canvasGroupTween = -1;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<UI::LateParentTo> lateParentTo;
  engine::Ref<engine::BoxCollider> boxCollider;
  // The scene object of the VR loading area: moved out of sight by the first card in VR
  // and destroyed once the audio has faded in.
  engine::Ref<engine::SceneObject> vrLoadingArea;
  bool checkFacing = false;
  engine::Ref<engine::Canvas> canvas;
  // The component of the hand's portal trigger (an IPortalHandTrigger), or none.
  engine::Ref<engine::Component> portalHandTrigger;

  engine::Camera* uiCamera() const { return uiCamera_.get(); }
  void uiCamera(engine::Camera* value) { uiCamera_ = value; }
  bool isFacingHeadset() const { return isFacingHeadset_; }
  bool isLocked() const { return isLocked_; }
  engine::RectTransform* rectTransform() const;
  float scaleFactor() const;
  // Whether the attention pulse repeats.
  bool attentionActive() const { return attentionActive_; }

  // Turns the canvas into the wrist display under the rig's transform.
  void SetUpForVR(engine::Transform* parent);
  void LockPosition(bool locked);
  void WWAttention();
  void CancelWWAttention();
  // The attention pulse; it does nothing.
  void WWAttentionHaptic() {}
  void OverrideCanvasScaler(float scaleFactorValue);
  engine::Routine SetupWristWidgetLayer();

  // The facing test with hysteresis: looked at stays while both angles are below 60
  // degrees, and starts only when both are below 41.
  static bool FacingTest(bool lookedAt, float gazeAngle, float faceAngle);
  // The scaler's reference resolution for a display of that size.
  static engine::Vector2 ReferenceResolution(float width, float height);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void FadeTo(bool shown);
  void EndFade();
  void SizeCollider();
  engine::Routine AttentionRoutine();

  engine::Ref<engine::Camera> uiCamera_;
  bool isFacingHeadset_ = false;
  bool isLocked_ = false;
  bool attentionActive_ = false;
};

}  // namespace Quorvanta
