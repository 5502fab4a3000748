#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Routine.h"
#include "interaction/OrbitCamera.h"
#include "navigation/inspection/InspectionTarget.h"

namespace engine {
class Camera;
class CharacterController;
class Vignette;
}  // namespace engine

namespace Quorvanta::ViewHandling {

// The desktop and touch camera of a scenario, on the root of the walking rig "Inspector".
// Without a target the learner walks; setting one flies the rig to its start view, where
// the learner orbits, zooms within the distance limits and pans within the pan box;
// leaving it flies the rig home. Moves in the late step, after the input devices.
// A scene singleton: found, never created.
class InspectionController : public SingletonComponent<InspectionController>,
                             public InteractionSystem::OrbitCamera {
 public:
  QV_CLONEABLE(InspectionController)

  // Limits used when no target overrides them: degrees and scene units.
  int MinVerticalRotation = -90;
  int MaxVerticalRotation = 90;
  int MinHorizontalRotation = -180;
  int MaxHorizontalRotation = 180;
  int MinDistance = 3;
  int MaxDistance = 10;
  // Full width and height of the pan box; the target's on fly-in, zero at home.
  float PanRangeX = 0.0f;
  float PanRangeY = 0.0f;
  // Keyboard rates, applied with the factor 0.02 a frame.
  float kbOrbitSensitivityX = 250.0f;
  float kbOrbitSensitivityY = 120.0f;
  float kbZoomSensitivity = 60.0f;
  float mouseOrbitSensitivityX = 1.0f;
  float mouseOrbitSensitivityY = 1.0f;
  float mousePanSensitivity = 1.0f;
  float mouseScrollZoomSensitivity = 1.0f;
  float mouseZoomSensitivity = 1.0f;
  // Touch rates, per pixel; the pinch rate per square pixel of finger spacing.
  float touchOrbitSensitivityX = 0.1f;
  float touchOrbitSensitivityY = 0.1f;
  float touchPanSensitivity = 0.1f;
  float touchZoomSensitivity = -0.000002f;
  // Input sources; start switches to touch only.
  bool UseMouseInput = true;
  bool UseKeyboardInput = true;
  // Side offset request (-1, 0, 1).
  int Offset = 0;
  // The orbit distance now.
  float Distance = 5.0f;
  // Fraction of the half view width used for the side offset.
  float OffsetFrustumWidth = 0.8f;
  // A press on these layers starts no camera gesture.
  engine::LayerMask InvalidGrabLayers;
  // Pointer cursors; the loader sets them from the resources "OrbitCursor", "PanCursor"
  // and "ZoomCursor".
  engine::Ref<engine::Texture2D> orbitCursor;
  engine::Ref<engine::Texture2D> panCursor;
  engine::Ref<engine::Texture2D> zoomCursor;
  // A screen vignette deepens while zooming past the far limit.
  bool UseVignette = false;
  // The learner may orbit, zoom and pan; tools, probes and held objects switch it off.
  bool AllowOrbiter = true;
  // Choosing the current target again re-frames it.
  bool RecenterOnClick = false;
  bool RecenterOnSpace = true;
  // Escape leaves the target.
  bool escToExit = true;
  // Depth of the elastic zone behind the far limit, as a fraction of the far limit.
  float elasticZoomRegion = 0.26f;
  // Every target registered with RegisterTarget, in registration order.
  std::vector<engine::Ref<InspectionTarget>> targets;
  // Orbit yaw and pitch, degrees.
  float _x = 0.0f;
  float _y = 0.0f;

  // The current target, or null while the learner walks. Setting it flies in, re-frames,
  // or (null) flies home.
  InspectionTarget* InspectorObject() const { return _inspectorObject.get(); }
  void InspectorObject(InspectionTarget* value);

  // Entry `index` of targets; nothing outside 0 <= index < count.
  void SetInspectionTarget(int index);
  // The first target (of the inspector's list when it has one, else of targets) whose
  // object name or LocationName is `name`; no match changes nothing.
  void SetInspectionTarget(const std::string& name);
  // The target SetInspectionTarget(name) chooses, or null.
  InspectionTarget* FindInspectionTarget(const std::string& name) const;
  // User input is applied (the fly-in has ended).
  bool orbitActive() const { return _orbitActive; }
  // Appends the target unless it is already registered; null is ignored.
  void RegisterTarget(InspectionTarget* target);
  // Applies user input or not; with no target the capsule is switched on again.
  void ToggleOrbitActive(bool active);
  // While held, the frame step leaves the child camera's local position alone instead of
  // easing it to its rest: the target editor's camera holds it while it tweens home.
  void HoldCameraEasing(bool held) { cameraEasingHeld_ = held; }
  bool cameraEasingHeld() const { return cameraEasingHeld_; }
  // Outside VR and when the camera exists, sets its AllowOrbiter.
  static void ToggleAllowOrbiter(bool allow);
  // After start: Offset = reset ? offset : Offset + offset.
  void OffsetCamera(int offset, bool reset);
  void ToggleOffsetUpdate() { _offsetUpdate = Offset != 0; }
  // Tweens the current target to the point over its TransitionTime.
  void Recenter(const engine::Vector3& point);
  void Recenter(const engine::SceneObject* object);
  // Re-frames the current target.
  void ResetView();

  // The start point of the current target's view: the target's position plus
  // max(StartDistance, MinDistance) along its forward direction turned by StartAngle.
  // The rig's own position without a target.
  engine::Vector3 initPosition() const;
  // Euler angles of the rotation that looks from initPosition at the target.
  engine::Vector3 initRotation() const;
  // (_x, _y, _zoom).
  engine::Vector3 inspectorSetting() const { return engine::Vector3(_x, _y, _zoom); }

  // True when a ray cast of the UI event system at the shared pointer position hits a
  // screen-space element (distance 0 or less).
  bool isPointerOverUIObject() const;
  bool PointerOverUI() const override { return isPointerOverUIObject(); }
  bool OrbitAllowed() const override { return AllowOrbiter; }
  void OrbitAllowed(bool allow) override { AllowOrbiter = allow; }
  // Subscribes to "ToggleOrbitActive", "ExitInspectionView" and "ChangeCameraOffset".
  void OnJsonLoad();
  // Turns the view of the controller's own camera half a turn about its axis (its
  // projection scaled by (-1, -1, 1)), or resets that projection; without such a camera
  // nothing happens.
  void flipZAxis(bool flip);
  // How far a point lies outside the view of the controller's own camera, in world units
  // on the point's view plane; zero inside, when orbit is not active, or without camera.
  engine::Vector2 PositionOnScreen(const engine::Vector3& point) const;
  // Half width and height of that camera's view at the point's view plane.
  engine::Vector2 ObjectPlaneScreenSize(const engine::Vector3& point) const;

  // Bounds an angle as the late step does for pitch (flag true) and yaw (flag false).
  float ClampAngle(float value, float min, float max, bool flag);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Init();
  void Reset();
  void Follow();
  void Pan(float dx, float dy);
  void UpdateLimits();
  void UpdateOffset();
  void ReadKeyboard(const InspectionTarget& target);
  void ReadMouse(const InspectionTarget& target);
  void ReadTouch();
  void ApplyZoom(const InspectionTarget& target, bool gesture);
  void ShowCursor(engine::Texture2D* cursor);
  void EndTweens();
  void RaiseAudioUpdate();
  void Raise(const char* cameraEvent);
  // False when a ray from the point meets InvalidGrabLayers in any camera, or (for the
  // mouse) when the point lies outside the main camera's pixels.
  bool GrabIsValid(const engine::Vector3& screenPoint, bool insideMainView) const;
  engine::Routine AutoOrbitFor(float seconds);
  void SanitizeSettings();

  engine::Ref<InspectionTarget> _inspectorObject;
  float _zoom = 0.0f;
  float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
  engine::Vector3 panDisplacement;
  bool _orbitActive = false;
  bool _validGrab = false;
  bool _initialized = false;
  bool UseTouchInput = false;
  bool follow = false;
  bool useDynamicLimits = false;
  float viewRangeChordL = 0.0f, viewRangeChordR = 0.0f;
  float viewRangeChordT = 0.0f, viewRangeChordB = 0.0f;
  bool autoOrbit = false;
  bool zoomInOut = false;
  engine::Vector3 autoOrbitAmount;
  float autoOrbitTimeLimit = 0.0f;
  bool _offsetUpdate = false;
  float lastTouchProximity = 0.0f;
  engine::Vector2 lastCentroid;
  engine::Vector3 _cachedInitRotation;
  engine::Vector3 _homePosition;
  engine::Quaternion _homeRotation;
  engine::Vector3 _inspectorObjectHome;
  engine::Vector3 _camStartPos;
  bool calcX = false, calcY = false;
  float cacheXMin = 0.0f, cacheXMax = 0.0f, cacheYMin = 0.0f, cacheYMax = 0.0f;
  float normalVignette = 0.25f;
  float maxVignette = 0.35f;
  float followCameraLinearSpeed = 0.03f;
  float followCameraAngularSpeed = 10.0f;
  engine::Ref<engine::Camera> _myCamera;
  engine::Ref<engine::CharacterController> _controller;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Vignette> vignette;
  engine::RoutineHandle autoOrbitRoutine_;
  bool cameraEasingHeld_ = false;
  int32_t positionTween_ = 0;
  int32_t rotationTween_ = 0;
  int32_t recenterTween_ = 0;
  bool subscribed_ = false;
  bool warnedSettings_ = false;
};

}  // namespace Quorvanta::ViewHandling
