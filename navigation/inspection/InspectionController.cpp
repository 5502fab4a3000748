/*
 * Flies the camera to a chosen target, orbits, zooms and pans around it, and flies home when the
 * target is given up. InspectorObject handles the change of target: it restores the old one, then
 * Init starts the flight in and takes over the target's limits, while Reset starts the flight
 * back. _orbitActive is false during the flight in; once it is set, LateUpdate builds the pose
 * each frame from _x, _y, Distance and panDisplacement, which the input readers change. An
 * InspectorFollowObject target skips the orbit and is chased by Follow.
 */
#include "navigation/inspection/InspectionController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "core/EventController.h"
#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Cursor.h"
#include "engine/render/Vignette.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "interaction/MouseWrapper.h"
#include "navigation/inspection/AutoOrbiter.h"
#include "navigation/inspection/InspectorController.h"
#include "navigation/inspection/InspectorFollowObject.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectionController) {
  using C = InspectionController;
  // Gives the interaction layer access through the OrbitCamera interface. The instance is looked
  // up at each call, so no stale pointer is kept.
  InteractionSystem::OrbitCamera::finder() = []() -> InteractionSystem::OrbitCamera* {
    return InspectionController::Instance();
  };
  engine::RegisterClass<C>("Quorvanta.ViewHandling.InspectionController", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("MinVerticalRotation", &C::MinVerticalRotation)
      .Field("MaxVerticalRotation", &C::MaxVerticalRotation)
      .Field("MinHorizontalRotation", &C::MinHorizontalRotation)
      .Field("MaxHorizontalRotation", &C::MaxHorizontalRotation)
      .Field("MinDistance", &C::MinDistance)
      .Field("MaxDistance", &C::MaxDistance)
      .Field("PanRangeX", &C::PanRangeX)
      .Field("PanRangeY", &C::PanRangeY)
      .Field("kbOrbitSensitivityX", &C::kbOrbitSensitivityX)
      .Field("kbOrbitSensitivityY", &C::kbOrbitSensitivityY)
      .Field("kbZoomSensitivity", &C::kbZoomSensitivity)
      .Field("mouseOrbitSensitivityX", &C::mouseOrbitSensitivityX)
      .Field("mouseOrbitSensitivityY", &C::mouseOrbitSensitivityY)
      .Field("mousePanSensitivity", &C::mousePanSensitivity)
      .Field("mouseScrollZoomSensitivity", &C::mouseScrollZoomSensitivity)
      .Field("mouseZoomSensitivity", &C::mouseZoomSensitivity)
      .Field("touchOrbitSensitivityX", &C::touchOrbitSensitivityX)
      .Field("touchOrbitSensitivityY", &C::touchOrbitSensitivityY)
      .Field("touchPanSensitivity", &C::touchPanSensitivity)
      .Field("touchZoomSensitivity", &C::touchZoomSensitivity)
      .Field("UseMouseInput", &C::UseMouseInput)
      .Field("UseKeyboardInput", &C::UseKeyboardInput)
      .Field("Offset", &C::Offset)
      .Field("Distance", &C::Distance)
      .Field("OffsetFrustumWidth", &C::OffsetFrustumWidth)
      .Field("InvalidGrabLayers", &C::InvalidGrabLayers)
      .Field("UseVignette", &C::UseVignette)
      .Field("AllowOrbiter", &C::AllowOrbiter)
      .Field("RecenterOnClick", &C::RecenterOnClick)
      .Field("RecenterOnSpace", &C::RecenterOnSpace)
      .Field("escToExit", &C::escToExit)
      .Field("elasticZoomRegion", &C::elasticZoomRegion)
      .Field("targets", &C::targets);
}

namespace {

using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

// Seconds for the flight back; the flight in takes the target's own TransitionTime.
constexpr float kFlyHomeTime = 0.5f;
// Largest change of Distance per call, not per second.
constexpr float kSpringBack = 0.1f;
// Lower bound for divisors, so that a distance or zoom region of 0 does not divide by zero.
constexpr float kMinimumDistance = 0.0001f;

// `from` moved by whole turns so that each axis lies within 180 degrees of `to`: the
// component-wise tween then turns the short way.
Vector3 ShortWayFrom(Vector3 from, const Vector3& to) {
  // From 350 to 10 the difference is -20, so the start becomes -10 and the tween turns 20 degrees
  // instead of 340. A non-finite start angle takes the end value, which means no turn on that
  // axis.
  auto wrap = [](float a, float b) {
    if (!std::isfinite(a)) return b;
    a = b + Mathf::DeltaAngle(b, a);
    return a;
  };
  return Vector3(wrap(from.x, to.x), wrap(from.y, to.y), wrap(from.z, to.z));
}

// The bounding rule of ClampAngle: an inverted range (min >= max) keeps values that lie
// outside (max, min).
float Bounded(float value, float min, float max) {
  if (min < max) {
    if (value > max) return max;
    if (value < min) return min;
    return value;
  }
  // Here max is the lower bound: with min = 10 and max = -10, 50 gives 10, -50 gives -10 and 5
  // stays 5.
  if (value < max) return max;
  if (value > min) return min;
  return value;
}

// Zero counts as positive, so limits of 0 and 90 have the same sign.
float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

// Sets a non-finite setting back to its default; true when it did.
bool Finite(float& value, float fallback) {
  if (std::isfinite(value)) return false;
  value = fallback;
  return true;
}

}  // namespace

// -- Operations -------------------------------------------------------------------------

void InspectionController::RegisterTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  const bool known = std::any_of(targets.begin(), targets.end(),
                                 [target](const auto& entry) { return entry.get() == target; });
  // Appending keeps the indices that SetInspectionTarget(int) takes unchanged.
  if (!known) targets.emplace_back(target);
}

void InspectionController::SetInspectionTarget(int index) {
  if (index < 0 || index >= static_cast<int>(targets.size())) return;
  // The index counts in `targets`, even when the lookup by name uses the inspector's list. An
  // entry whose reference is empty passes null, which ends the current inspection.
  InspectorObject(targets[static_cast<size_t>(index)].get());
}

void InspectionController::SetInspectionTarget(const std::string& name) {
  // An unknown name leaves the current view as it is.
  if (InspectionTarget* found = FindInspectionTarget(name)) InspectorObject(found);
}

InspectionTarget* InspectionController::FindInspectionTarget(const std::string& name) const {
  auto matches = [&name](const InspectionTarget* target) {
    return target != nullptr &&
           (target->sceneObject()->name() == name || target->LocationName == name);
  };
  // The inspector's list replaces `targets` as soon as it has an entry. The two are not merged, so
  // a name found just in `targets` is then missed; with equal names the first entry wins.
  const InspectorController* inspector = InspectorController::Instance();
  const auto& list = inspector != nullptr && !inspector->InspectorObjectList.empty()
                         ? inspector->InspectorObjectList
                         : targets;
  for (const auto& entry : list) {
    if (matches(entry.get())) return entry.get();
  }
  return nullptr;
}

// Without a target either value enables the walking capsule, which is how Reset gives control back
// with `false`.
void InspectionController::ToggleOrbitActive(bool active) {
  _orbitActive = active;
  if (_inspectorObject.get() == nullptr && _controller.get() != nullptr) _controller->enabled(true);
}

void InspectionController::ToggleAllowOrbiter(bool allow) {
  if (engine::Application::isVR()) return;
  if (InspectionController* controller = Instance()) controller->AllowOrbiter = allow;
}

void InspectionController::OffsetCamera(int offset, bool reset) {
  if (!_initialized) return;
  // The sum is not limited here, though UpdateOffset uses no more than -1 to 1: after two calls
  // with +1 it takes two with -1 to return to the centre.
  Offset = reset ? offset : Offset + offset;
  if (_inspectorObject.get() != nullptr && Offset == 0) _offsetUpdate = false;
}

// Moves the target and not the camera. While the orbit is active LateUpdate places the camera
// relative to the target, so the view follows; InspectorObject puts the target back at its home
// position on leaving.
void InspectionController::Recenter(const Vector3& point) {
  InspectionTarget* target = _inspectorObject.get();
  if (!AllowOrbiter || target == nullptr) return;
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  // Two running tweens would both write the target's position.
  if (recenterTween_ != 0) tweens.End(recenterTween_);
  // A Ref and not a raw pointer, because the target may be gone before the tween ends.
  engine::Ref<InspectionTarget> moved(target);
  engine::TweenSpec<Vector3> spec;
  spec.from = target->transform()->position();
  spec.to = point;
  spec.duration = target->TransitionTime;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [this, moved](Vector3 at) {
    if (InspectionTarget* t = moved.get()) t->transform()->position(at);
    RaiseAudioUpdate();
  };
  recenterTween_ = tweens.Start(std::move(spec));
}

void InspectionController::Recenter(const engine::SceneObject* object) {
  if (object != nullptr) Recenter(object->transform()->position());
}

void InspectionController::ResetView() {
  InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return;
  // Starts at StartDistance and goes at most kSpringBack towards the allowed range: 12 with a zMax
  // of 10 gives 11.9, and ApplyZoom closes the rest at 0.1 a frame. It reads _zoom, so _zoom is
  // cleared last.
  Distance = Mathf::MoveTowards(
      target->StartDistance, Mathf::Clamp(target->StartDistance + _zoom, zMin, zMax), kSpringBack);
  OffsetCamera(0, true);
  panDisplacement = Vector3::zero;
  const Vector3 start = initRotation();
  // _x holds the turn about the vertical axis, which is Euler y, and _y the pitch, which is Euler
  // x.
  _x = start.y;
  _y = start.x;
  _cachedInitRotation = start;
  _zoom = 0.0f;
}

// StartAngle turns the target's forward direction, and the result points from the target to the
// camera: with a StartAngle of 0 the camera stands in front of the target. Without a target the
// camera's own position is returned.
Vector3 InspectionController::initPosition() const {
  const InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return transform()->position();
  const engine::Transform* at = target->transform();
  const float distance = std::max(target->StartDistance, target->MinDistance);
  const engine::Quaternion turn =
      engine::Quaternion::Euler(target->StartAngle.x, target->StartAngle.y, 0.0f);
  return at->position() + distance * (turn * at->forward());
}

Vector3 InspectionController::initRotation() const {
  const InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return transform()->eulerAngles();
  const Vector3 look = target->transform()->position() - initPosition();
  // With a distance of 0 there is no direction to look along, so the present angles are kept.
  if (look.sqrMagnitude() == 0.0f) return transform()->eulerAngles();
  return engine::Quaternion::LookRotation(look).eulerAngles();
}

bool InspectionController::isPointerOverUIObject() const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr) return false;
  engine::PointerEventData pointer(events);
  const Vector3 at = InteractionSystem::MouseWrapper::mousePosition();
  pointer.position = Vector2(at.x, at.y);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(pointer, hits);
  // Hits at a positive distance do not count as UI and leave the camera usable.
  return std::any_of(hits.begin(), hits.end(),
                     [](const engine::RaycastResult& hit) { return hit.distance <= 0.0f; });
}

void InspectionController::OnJsonLoad() {
  // A second call must not subscribe again: ChangeCameraOffset adds to Offset, so two listeners
  // would shift it twice.
  if (subscribed_) return;
  subscribed_ = true;
  Utilities::EventController* bus = Utilities::EventController::Instance();
  bus->Subscribe("ToggleOrbitActive", engine::Delegate<std::any>(this, [this](std::any payload) {
                   // The pointer form of any_cast yields null for another payload type and does
                   // not throw, so such an event is ignored.
                   if (const bool* active = std::any_cast<bool>(&payload))
                     ToggleOrbitActive(*active);
                 }));
  bus->Subscribe("ExitInspectionView",
                 engine::Delegate<>(this, [this] { InspectorObject(nullptr); }));
  bus->Subscribe("ChangeCameraOffset", engine::Delegate<std::any>(this, [this](std::any payload) {
                   if (const int* offset = std::any_cast<int>(&payload))
                     OffsetCamera(*offset, false);
                 }));
}

// Negates x and y and keeps z, which turns the picture by 180 degrees. With `flip` false the reset
// alone brings back the normal picture.
void InspectionController::flipZAxis(bool flip) {
  engine::Camera* own = cam.get();
  if (own == nullptr) return;
  // Flipped from the computed projection, so that a second flip keeps the view flipped
  // rather than turning it back.
  own->ResetProjectionMatrix();
  if (flip)
    own->projectionMatrix(own->projectionMatrix() *
                          engine::Matrix4x4::Scale(engine::Vector3(-1.0f, -1.0f, 1.0f)));
}

// Half the width and height of the view at the point's depth, in scene units and not in pixels. A
// field of view of 60 degrees at depth 10 gives a half height of about 5.77 and, at 16:9, a half
// width of about 10.26.
Vector2 InspectionController::ObjectPlaneScreenSize(const Vector3& point) const {
  const engine::Camera* own = cam.get();
  if (own == nullptr) return Vector2(0.0f, 0.0f);
  const float depth = own->transform()->InverseTransformPoint(point).z;
  const float halfHeight = std::abs(depth) * std::tan(0.5f * own->fieldOfView * Mathf::Deg2Rad);
  return Vector2(halfHeight * own->aspect(), halfHeight);
}

// How far the point lies beyond the edge of the view, in camera space: with a half width of 5, a
// local x of 7 gives 2, -7 gives -2 and 3 gives 0. While the orbit is off the answer is 0 as well,
// so 0 does not prove that the point is visible.
Vector2 InspectionController::PositionOnScreen(const Vector3& point) const {
  const engine::Camera* own = cam.get();
  if (own == nullptr || !_orbitActive) return Vector2(0.0f, 0.0f);
  const Vector3 local = own->transform()->InverseTransformPoint(point);
  const Vector2 half = ObjectPlaneScreenSize(point);
  auto outside = [](float value, float limit) {
    if (value > limit) return value - limit;
    if (value < -limit) return value + limit;
    return 0.0f;
  };
  return Vector2(outside(local.x, half.x), outside(local.y, half.y));
}

// -- Choosing a target ------------------------------------------------------------------

void InspectionController::InspectorObject(InspectionTarget* value) {
  InspectionTarget* current = _inspectorObject.get();
  // ClampAngle keeps limits computed for one target; clearing the flags makes it compute them
  // anew.
  calcX = false;
  calcY = false;
  // Sent while the old target is still the current one, and also on a direct change from one
  // target to another. InspectOnClick takes its swap back on this event.
  if (current != nullptr && value != current) Raise("InspectionExited");

  auto restore = [this](InspectionTarget* target) {
    target->transform()->localPosition(_inspectorObjectHome);
    // Choosing a follow object leaves its collider on, so there is nothing to switch back. The
    // test is for the exact type: a class derived from it is handled like a still target.
    if (typeid(*target) != typeid(InspectorFollowObject)) {
      if (auto* collider = target->GetComponent<engine::Collider>()) collider->enabled(true);
    }
  };

  if (value == nullptr && current != nullptr) {
    restore(current);
    // Must be cleared before Reset, because ToggleOrbitActive enables the walking capsule just
    // when no target is set.
    _inspectorObject.reset();
    Reset();
  } else if (current == nullptr) {
    // The pose to fly home to is taken while no target is set, so going from target to target
    // keeps the place where the first inspection began.
    _homePosition = transform()->position();
    _homeRotation = transform()->rotation();
  }
  if (value == nullptr) return;

  if (value == current) {
    // Choosing the current target again does nothing unless a recenter setting is on. Then it runs
    // through restore and Init below like a new one, and the camera flies back to the start view.
    if (!RecenterOnClick && !RecenterOnSpace) return;
    ResetView();
  }
  // Has to come before the home position is read: for the same target chosen again, a place that
  // Recenter moved it to would otherwise become its home.
  if (current != nullptr) restore(current);

  _inspectorObject = value;
  _inspectorObjectHome = value->transform()->localPosition();
  // Done before Init and initPosition read the target's view settings.
  value->SanitizeView();

  if (typeid(*value) == typeid(InspectorFollowObject)) {
    follow = true;
  } else {
    // Leaving a follow view for a still target ends the chase: a follow left set would
    // keep chasing the new target, never start its orbit and ignore Escape for good.
    follow = false;
    if (auto* collider = value->GetComponent<engine::Collider>()) collider->enabled(false);
    Init();
  }

  if (autoOrbitRoutine_.running()) StopRoutine(autoOrbitRoutine_);
  if (auto* orbiter = value->GetComponent<AutoOrbiter>()) {
    autoOrbit = true;
    autoOrbitAmount = orbiter->orbitAmount;
    autoOrbitTimeLimit = orbiter->timeLimit;
    // A limit of 0 orbits without an end, so no routine is needed to stop it.
    if (autoOrbitTimeLimit != 0.0f && isActiveAndEnabled())
      autoOrbitRoutine_ = StartRoutine(AutoOrbitFor(autoOrbitTimeLimit));
  } else {
    autoOrbit = false;
    autoOrbitAmount = Vector3::zero;
    autoOrbitTimeLimit = 0.0f;
  }

  if (value->newWalkLocation) {
    // Such a target just marks a new place to walk from. Its start position is read before the
    // reference is cleared, since initPosition returns the camera's own position without a target.
    // When the flight begun by Init ends, ToggleOrbitActive finds no target and enables the
    // capsule.
    const Vector3 start = initPosition();
    _inspectorObject.reset();
    transform()->position(start);
    ShowCursor(nullptr);
  }
}

// InspectorObject stops a running routine when it takes up a target, so the ResetView here does
// not hit a later one.
engine::Routine InspectionController::AutoOrbitFor(float seconds) {
  co_await engine::Wait::Seconds(seconds);
  autoOrbit = false;
  ResetView();
}

void InspectionController::Init() {
  InspectionTarget* target = _inspectorObject.get();
  if (!_initialized || target == nullptr) return;
  SanitizeSettings();
  useDynamicLimits = target->useDynamicLimits;
  zMin = target->MinDistance;
  zMax = target->MaxDistance;
  // A disabled capsule makes FirstPersonController skip its movement, and with _orbitActive false
  // LateUpdate does not overwrite the pose that the tweens set.
  if (_controller.get() != nullptr) _controller->enabled(false);
  _orbitActive = false;

  // Tweens of an earlier flight would go on writing the same pose.
  EndTweens();
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  const Vector3 startPosition = initPosition();
  const Vector3 startRotation = initRotation();
  const float time = target->TransitionTime;
  if (startPosition != transform()->position()) {
    engine::TweenSpec<Vector3> move;
    move.fromCurrent = [this] { return transform()->position(); };
    move.to = startPosition;
    move.duration = time;
    move.ease = engine::Ease::OutQuint;
    move.owner = this;
    move.onUpdate = [this](Vector3 at) {
      transform()->position(at);
      RaiseAudioUpdate();
    };
    move.onComplete = [this] {
      // 0 means no tween, so EndTweens does not touch a finished one.
      positionTween_ = 0;
      Raise("InspectionStarted");
      ToggleOrbitActive(true);
    };
    positionTween_ = tweens.Start(std::move(move));
  } else {
    // Without a flight there is no completion callback, so the orbit is switched on here.
    _orbitActive = true;
  }

  engine::TweenSpec<Vector3> turn;
  turn.from = ShortWayFrom(transform()->eulerAngles(), startRotation);
  turn.to = startRotation;
  turn.duration = time;
  turn.ease = engine::Ease::OutQuint;
  turn.owner = this;
  turn.onUpdate = [this](Vector3 euler) { transform()->eulerAngles(euler); };
  turn.onComplete = [this] { rotationTween_ = 0; };
  rotationTween_ = tweens.Start(std::move(turn));

  Distance = Mathf::MoveTowards(
      target->StartDistance, Mathf::Clamp(target->StartDistance + _zoom, zMin, zMax), kSpringBack);
  PanRangeX = target->PanRangeX;
  PanRangeY = target->PanRangeY;
  // The order matters: UpdateLimits reads this rotation and Distance, and the correction of _x
  // after it needs the new xMin and xMax.
  _cachedInitRotation = startRotation;
  UpdateLimits();
  _x = _cachedInitRotation.y;
  // Brings the yaw into the range that UpdateLimits shifted: a start yaw of 350 with limits of -30
  // to 10 becomes -10. Left at 350 it would be clamped to 10.
  if (_x > 180.0f && Sign(xMin) != Sign(xMax)) _x -= 360.0f;
  _y = _cachedInitRotation.x;
  _zoom = 0.0f;
}

void InspectionController::Reset() {
  if (!_initialized) return;
  ShowCursor(nullptr);
  // The controller's own limits replace those of the target that was left.
  xMin = static_cast<float>(MinHorizontalRotation);
  xMax = static_cast<float>(MaxHorizontalRotation);
  yMin = static_cast<float>(MinVerticalRotation);
  yMax = static_cast<float>(MaxVerticalRotation);
  zMin = static_cast<float>(MinDistance);
  zMax = static_cast<float>(MaxDistance);
  // Without this LateUpdate would go on into Follow and not return to the normal view.
  follow = false;
  PanRangeX = 0.0f;
  PanRangeY = 0.0f;
  panDisplacement = Vector3::zero;
  // InspectorObject has already cleared the target, so besides ending the orbit this enables the
  // walking capsule.
  ToggleOrbitActive(false);
  Distance = 0.0f;
  OffsetCamera(0, true);

  EndTweens();
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  engine::TweenSpec<Vector3> move;
  move.from = transform()->position();
  move.to = _homePosition;
  move.duration = kFlyHomeTime;
  move.ease = engine::Ease::OutQuint;
  move.owner = this;
  move.onUpdate = [this](Vector3 at) {
    transform()->position(at);
    // The capsule is enabled again during this flight, so physics has to learn of each new
    // position at once and not go on from the old one.
    engine::Physics::SyncTransforms();
    RaiseAudioUpdate();
  };
  move.onComplete = [this] { positionTween_ = 0; };
  positionTween_ = tweens.Start(std::move(move));

  const Vector3 home = _homeRotation.eulerAngles();
  engine::TweenSpec<Vector3> turn;
  turn.from = ShortWayFrom(transform()->localEulerAngles(), home);
  turn.to = home;
  turn.duration = kFlyHomeTime;
  turn.ease = engine::Ease::OutQuint;
  turn.owner = this;
  turn.onUpdate = [this](Vector3 euler) { transform()->localEulerAngles(euler); };
  turn.onComplete = [this] { rotationTween_ = 0; };
  rotationTween_ = tweens.Start(std::move(turn));
}

void InspectionController::EndTweens() {
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  if (positionTween_ != 0) tweens.End(positionTween_);
  if (rotationTween_ != 0) tweens.End(rotationTween_);
  positionTween_ = 0;
  rotationTween_ = 0;
}

// -- Frame ------------------------------------------------------------------------------

void InspectionController::Start() {
  xMin = static_cast<float>(MinHorizontalRotation);
  xMax = static_cast<float>(MaxHorizontalRotation);
  yMin = static_cast<float>(MinVerticalRotation);
  yMax = static_cast<float>(MaxVerticalRotation);
  zMin = static_cast<float>(MinDistance);
  zMax = static_cast<float>(MaxDistance);
  // _myCamera may sit on a child and carries the easing and the sideways offset; `cam` is looked
  // up on this object itself and serves the projection methods.
  auto cameras = GetComponentsInChildren<engine::Camera>(true);
  _myCamera = cameras.empty() ? nullptr : cameras.front();
  _controller = GetComponentInChildren<engine::CharacterController>(true);
  cam = GetComponent<engine::Camera>();
  vignette = GetComponentInChildren<engine::Vignette>(true);
  if (vignette.get() == nullptr && UseVignette && _myCamera.get() != nullptr)
    vignette = _myCamera->sceneObject()->AddComponent<engine::Vignette>();
  // Until this is set, Init, Reset and OffsetCamera return without doing anything.
  _initialized = true;
  // Overrides the values these fields were loaded with: after Start, touch alone steers until the
  // flags are set again.
  UseMouseInput = false;
  UseKeyboardInput = false;
  UseTouchInput = true;
  const float height = _controller.get() != nullptr ? _controller->height : 0.0f;
  // Resting place of the eye while no target is set: a capsule of height 2 puts it 0.5 above the
  // rig's position.
  _camStartPos = Vector3(0.0f, 0.25f * height, 0.0f);
  SanitizeSettings();
  OnJsonLoad();
}

void InspectionController::OnDestroy() {
  SingletonComponent<InspectionController>::OnDestroy();
  // The tween callbacks capture `this`, so they must not outlive the controller.
  EndTweens();
}

void InspectionController::LateUpdate() {
  // A follow view returns before keys, limits, easing and offset are handled.
  if (follow) {
    Follow();
    return;
  }
  InspectionTarget* target = _inspectorObject.get();
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && escToExit) {
    InspectorObject(nullptr);
  } else if (engine::Input::GetKeyDown(engine::KeyCode::Space) && RecenterOnSpace &&
             target != nullptr) {
    InspectorObject(target);
  }
  // Read again, since the key handling above may have cleared the target.
  target = _inspectorObject.get();

  if (_orbitActive && AllowOrbiter && target != nullptr) {
    // _zoom is the change of this frame alone; the lasting value is Distance.
    _zoom = 0.0f;
    if (UseKeyboardInput) ReadKeyboard(*target);
    if (UseMouseInput) {
      ReadMouse(*target);
    } else {
      ShowCursor(nullptr);
    }
    if (UseTouchInput) ReadTouch();

    if (autoOrbit) {
      // The amounts are added per frame and not per second. A z part makes _zoom nonzero and so
      // counts as a gesture below.
      _x += autoOrbitAmount.x;
      _y += autoOrbitAmount.y;
      if (Distance + _zoom <= zMin) {
        zoomInOut = false;
      } else if (Distance + _zoom >= zMax) {
        zoomInOut = true;
      }
      _zoom += zoomInOut ? autoOrbitAmount.z : -autoOrbitAmount.z;
    }
    // _x and _y build up over frames, so one NaN would stay in them; the start view takes its
    // place.
    if (!std::isfinite(_x)) _x = _cachedInitRotation.y;
    if (!std::isfinite(_y)) _y = _cachedInitRotation.x;
    if (!std::isfinite(_zoom)) _zoom = 0.0f;

    // Dynamic limits depend on the distance and the pan, so they are worked out again when one of
    // these is in play.
    if (useDynamicLimits && (_zoom != 0.0f || panDisplacement != Vector3::zero)) UpdateLimits();
    // A range of a full turn or more has no bounds to clamp to; fmod just keeps the number small.
    if (std::abs(yMin - yMax) < 360.0f) {
      _y = ClampAngle(_y, yMin, yMax, true);
    } else {
      _y = std::fmod(_y, 360.0f);
    }
    if (std::abs(xMin - xMax) < 360.0f) {
      _x = ClampAngle(_x, xMin, xMax, false);
    } else {
      _x = std::fmod(_x, 360.0f);
    }

    // Pitch and yaw first, then a step back from the target along the view direction: without
    // rotation and with a Distance of 5 the camera stands at z = -5 and looks along +z. The pan is
    // added afterwards and shifts the view without turning it.
    const engine::Quaternion r = engine::Quaternion::Euler(_y, _x, 0.0f);
    transform()->rotation(r);
    transform()->position(target->transform()->position() + r * Vector3(0.0f, 0.0f, -Distance) +
                          panDisplacement);

    // A held right button or two resting fingers count even without movement, so the spring back
    // of an overshoot does not begin before they are released.
    const bool gesture = _zoom != 0.0f || (UseMouseInput && engine::Input::GetMouseButton(1)) ||
                         (UseTouchInput && engine::Input::touchCount() >= 2);
    // Comes after the pose is set: it may end the inspection, and Reset then takes the present
    // pose as the start of the flight home. The new Distance shows in the next frame.
    ApplyZoom(*target, gesture);
  } else {
    ShowCursor(nullptr);
  }

  engine::Camera* eye = cameraEasingHeld_ ? nullptr : _myCamera.get();
  if (eye != nullptr) {
    engine::Transform* eyeTransform = eye->transform();
    // The eye glides at 5 units a second: to the rig's centre during an inspection, otherwise to
    // its walking height.
    const Vector3 rest = _inspectorObject.get() != nullptr ? Vector3::zero : _camStartPos;
    eyeTransform->localPosition(Vector3::MoveTowards(eyeTransform->localPosition(), rest,
                                                     5.0f * engine::Time::deltaTime()));
  }
  // Has to follow the easing, since it writes the same local position.
  if (_offsetUpdate) UpdateOffset();
}

void InspectionController::ReadKeyboard(const InspectionTarget& target) {
  // 0.02 is a fixed factor and not the frame time: with a sensitivity of 250, a full axis turns 5
  // degrees per frame.
  if (target.UseHorizontalRotation)
    _x -= engine::Input::GetAxis("Horizontal") * kbOrbitSensitivityX * 0.02f;
  if (target.UseVerticalRotation)
    _y += engine::Input::GetAxis("Vertical") * kbOrbitSensitivityY * 0.02f;
  _zoom = target.UseZoom ? engine::Input::GetAxis("Zoom") * kbZoomSensitivity * 0.02f : 0.0f;
}

bool InspectionController::GrabIsValid(const Vector3& screenPoint, bool insideMainView) const {
  // An object in InvalidGrabLayers under the point, seen through any of the cameras, refuses the
  // grab. The mouse must also be inside the main camera's rectangle; touches skip that test.
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), Mathf::Infinity,
                                 InvalidGrabLayers)) {
      return false;
    }
  }
  if (insideMainView) {
    if (engine::Camera* main = engine::Camera::main()) {
      if (!main->pixelRect().Contains(Vector2(screenPoint.x, screenPoint.y))) return false;
    }
  }
  return true;
}

void InspectionController::ReadMouse(const InspectionTarget& target) {
  using engine::Input;
  const float scroll = Input::GetAxis("Mouse ScrollWheel");
  const Vector3 pointer = Input::mousePosition();
  // Decided at the press or scroll and kept for the drag, so a drag that began on a valid spot may
  // pass over blocked objects. The UI test below is made anew each frame.
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || scroll != 0.0f)
    _validGrab = GrabIsValid(pointer, true);
  const bool overUi = isPointerOverUIObject();
  const bool free = _validGrab && !overUi;
  // Negated so that a positive scroll shortens the distance.
  if (scroll != 0.0f && free) _zoom = -(scroll * mouseScrollZoomSensitivity);

  const bool left = Input::GetMouseButton(0);
  const bool right = Input::GetMouseButton(1);
  if (left && !right && free) {
    if (target.UseHorizontalRotation) _x += Input::GetAxis("Mouse X") * mouseOrbitSensitivityX;
    if (target.UseVerticalRotation) _y -= Input::GetAxis("Mouse Y") * mouseOrbitSensitivityY;
    if (target.UseHorizontalRotation || target.UseVerticalRotation) ShowCursor(orbitCursor.get());
  } else if (right && !left && free) {
    if (target.UseZoom) {
      _zoom = -(Input::GetAxis("Mouse Y") * mouseZoomSensitivity * engine::Time::deltaTime());
      ShowCursor(zoomCursor.get());
    }
  } else if (left && right && free) {
    // Negated so that the camera moves against the pointer and the scene appears to go along with
    // it.
    Pan(-Input::GetAxis("Mouse X") * mousePanSensitivity,
        -Input::GetAxis("Mouse Y") * mousePanSensitivity);
    ShowCursor(panCursor.get());
  } else {
    ShowCursor(nullptr);
  }
}

void InspectionController::ReadTouch() {
  using engine::Input;
  const int32_t count = Input::touchCount();
  if (count >= 1 && Input::GetTouch(0).phase == engine::TouchPhase::Began) {
    const Vector2 at = Input::GetTouch(0).position;
    _validGrab = GrabIsValid(Vector3(at.x, at.y, 0.0f), false);
  }
  if (count == 1) {
    const engine::Touch touch = Input::GetTouch(0);
    // 0 marks that no finger spread is known yet, so the first frame with two fingers gives no
    // zoom instead of a jump.
    lastTouchProximity = 0.0f;
    lastCentroid = touch.position;
    if (touch.phase == engine::TouchPhase::Moved && _validGrab) {
      _x += touch.deltaPosition.x * touchOrbitSensitivityX;
      _y -= touch.deltaPosition.y * touchOrbitSensitivityY;
    }
  } else if (count == 2 && _validGrab) {
    const Vector2 a = Input::GetTouch(0).position;
    const Vector2 b = Input::GetTouch(1).position;
    // The squared distance is used: spreading from 100 to 110 pixels gives 12100 - 10000 = 2100,
    // which at a sensitivity of -0.000002 shortens the distance by 0.0042.
    const float spread = (a - b).sqrMagnitude();
    _zoom =
        lastTouchProximity == 0.0f ? 0.0f : (spread - lastTouchProximity) * touchZoomSensitivity;
    lastTouchProximity = spread;
    const Vector2 centre = (a + b) * 0.5f;
    Pan(-(centre.x - lastCentroid.x) * touchPanSensitivity,
        -(centre.y - lastCentroid.y) * touchPanSensitivity);
    lastCentroid = centre;
  }
}

void InspectionController::ApplyZoom(const InspectionTarget& target, bool gesture) {
  engine::Vignette* effect = UseVignette ? vignette.get() : nullptr;
  if (!gesture) {
    // With no gesture, a Distance beyond its limits returns by at most 0.1 per frame.
    Distance =
        Mathf::MoveTowards(Distance, Mathf::Clamp(Distance + _zoom, zMin, zMax), kSpringBack);
    return;
  }
  // How far this frame's zoom would go past zMax; 0 inside the range.
  const float e = std::max(0.0f, Distance + _zoom - zMax);
  if (e > 0.0f) {
    float k = 17.0f;
    if (UseMouseInput) {
      k = 17.0f * mouseZoomSensitivity;
    } else if (UseTouchInput) {
      // touchZoomSensitivity is negative by default, so the minus sign makes k positive.
      k = -170.0f * touchZoomSensitivity;
    }
    const float region = std::max(elasticZoomRegion * zMax, kMinimumDistance);
    // The arc tangent flattens the pull, and half of it stays below 0.79. With zMax 10, region
    // 2.6, k 17 and e 0.26, a is about 1.04 and Distance becomes about 10.52.
    const float a = std::atan(k * e / region);
    if (effect != nullptr) {
      const float aim =
          normalVignette + (maxVignette - normalVignette) * Mathf::Clamp(e / region, 0.0f, 1.0f);
      // A tenth of the range per frame at most, so the vignette fades in over several frames.
      effect->intensity =
          Mathf::MoveTowards(effect->intensity, aim, (maxVignette - normalVignette) / 10.0f);
    }
    // Without ElasticExit Distance keeps its value, so zooming out stops at the limit. With it, a
    // pull shorter than the region is damped and a longer one leaves the inspection.
    if (target.ElasticExit) {
      if (e < region) {
        Distance = zMax + 0.5f * a;
      } else {
        InspectorObject(nullptr);
      }
    }
  } else {
    Distance = Mathf::Clamp(Distance + _zoom, zMin, zMax);
    if (effect != nullptr) effect->intensity = normalVignette;
  }
}

void InspectionController::Follow() {
  // Worked out anew each frame, so a moving target is chased. The two speeds are steps per frame
  // and not per second, and each angle takes the short way round.
  const Vector3 aim = initPosition();
  const Vector3 angles = initRotation();
  transform()->position(
      Vector3::MoveTowards(transform()->position(), aim, followCameraLinearSpeed));
  const Vector3 now = transform()->eulerAngles();
  transform()->eulerAngles(
      Vector3(Mathf::MoveTowardsAngle(now.x, angles.x, followCameraAngularSpeed),
              Mathf::MoveTowardsAngle(now.y, angles.y, followCameraAngularSpeed),
              Mathf::MoveTowardsAngle(now.z, angles.z, followCameraAngularSpeed)));
}

void InspectionController::UpdateOffset() {
  engine::Camera* eye = _myCamera.get();
  if (_inspectorObject.get() == nullptr || !_orbitActive || eye == nullptr) return;
  const engine::Camera* main = engine::Camera::main();
  const float fov = main != nullptr ? main->fieldOfView : eye->fieldOfView;
  // Distance times the tangent is half the view's height at the target. Distance 5, a width of 0.8
  // and 60 degrees move the eye by about 2.31, to its right for a positive Offset, so the target
  // appears further left.
  const float side = Distance * OffsetFrustumWidth * static_cast<float>(std::clamp(Offset, -1, 1)) *
                     std::tan(0.5f * fov * Mathf::Deg2Rad);
  eye->transform()->localPosition(Vector3(side, 0.0f, 0.0f));
}

void InspectionController::Pan(float dx, float dy) {
  InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return;
  const Vector3 d = (transform()->position() - target->transform()->position()).normalized();
  // Horizontal direction to the camera's right; its length is 1 for a level camera and shrinks as
  // the view tilts.
  const Vector3 h = Vector3::Cross(Vector3::ProjectOnPlane(d, Vector3::up), Vector3::up);
  const Vector3 p = Vector3::Project(panDisplacement, h);
  // Signed length of the pan so far along h. With h of length 1, a pan of 0.3 along it gives 1.69
  // and a plus sign, and one of 0.3 against it gives 0.49 and a minus sign.
  const float m = p.magnitude() * ((h + p).sqrMagnitude() > 1.0f ? 1.0f : -1.0f);
  // Half the range lies on each side: a PanRangeX of 4 allows -2 to 2, and 0 allows no pan.
  const float u = Mathf::Clamp(dx + m, -PanRangeX / 2.0f, PanRangeX / 2.0f);
  const float v = Mathf::Clamp(dy + panDisplacement.y, -PanRangeY / 2.0f, PanRangeY / 2.0f);
  // Rebuilt from h and up alone, so a part of the old pan that lies along the present view
  // direction is dropped.
  panDisplacement = h * u + Vector3::up * v;
}

void InspectionController::UpdateLimits() {
  const InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return;
  const float distance = std::max(Distance, kMinimumDistance);
  auto sinDeg = [](float degrees) { return std::sin(degrees * Mathf::Deg2Rad); };
  auto asinDeg = [](float ratio) {
    return std::asin(Mathf::Clamp(ratio, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  };

  if (target->UseVerticalRotation) {
    if (useDynamicLimits) {
      // The angle limit applies at zMax and is kept as a height there, so a closer camera may turn
      // further. With zMax 10 and a limit of 30 degrees the height is 5; at Distance 8 that allows
      // about 38.7 degrees. A ratio beyond 1 is held at 90 degrees.
      viewRangeChordB =
          zMax * sinDeg(static_cast<float>(target->MinVerticalRotation)) - panDisplacement.y;
      viewRangeChordT =
          zMax * sinDeg(static_cast<float>(target->MaxVerticalRotation)) - panDisplacement.y;
      yMin = asinDeg(viewRangeChordB / distance);
      yMax = asinDeg(viewRangeChordT / distance);
    } else {
      float c = _cachedInitRotation.x;
      // Euler angles run from 0 to 360, so a start pitch of 350 means -10; limits of -20 and 20
      // then give -30 to 10.
      if (c >= 180.0f) c -= 360.0f;
      yMin = c + static_cast<float>(target->MinVerticalRotation);
      yMax = c + static_cast<float>(target->MaxVerticalRotation);
    }
    if (yMax < yMin) {
      yMin -= 360.0f;
      yMax -= 360.0f;
    }
  } else {
    // Wide bounds that leave the start pitch alone.
    yMin = -90.0f;
    yMax = 90.0f;
  }

  if (target->UseHorizontalRotation) {
    const float minH = static_cast<float>(target->MinHorizontalRotation);
    const float maxH = static_cast<float>(target->MaxHorizontalRotation);
    if (useDynamicLimits) {
      const Vector3 n = engine::Quaternion::AngleAxis(target->StartAngle.y, Vector3::up) *
                        target->transform()->right();
      const Vector3 p = Vector3::Project(panDisplacement, n);
      const float m = p.magnitude() * ((n + p).sqrMagnitude() > 1.0f ? 1.0f : -1.0f);
      // Computed from the angle without its sign, which Sign puts back after the arc sine; that
      // way both sides use the same formula.
      viewRangeChordL = zMax * sinDeg(std::abs(minH)) - m;
      viewRangeChordR = zMax * sinDeg(std::abs(maxH)) - m;
      xMin = _cachedInitRotation.y + Sign(minH) * asinDeg(viewRangeChordL / distance);
      xMax = _cachedInitRotation.y + Sign(maxH) * asinDeg(viewRangeChordR / distance);
    } else {
      xMin = _cachedInitRotation.y + minH;
      xMax = _cachedInitRotation.y + maxH;
    }
    // A start yaw of 350 with limits of -20 and 20 gives 330 to 370, stored as -30 to 10. Init
    // shifts _x to match.
    if (xMax >= 360.0f) {
      xMin -= 360.0f;
      xMax -= 360.0f;
    }
  } else {
    // These bounds span exactly 360 degrees, so LateUpdate takes its branch without clamping.
    xMin = -180.0f;
    xMax = 180.0f;
  }
}

// LateUpdate passes `flag` as true for the pitch _y and false for the yaw _x. Without a target the
// value is just bounded.
float InspectionController::ClampAngle(float value, float min, float max, bool flag) {
  const InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return Bounded(value, min, max);
  const float e = target->transform()->eulerAngles().x;
  // A level target counts as 360, which keeps t positive for ordinary start angles. A target pitch
  // of 350 with a StartAngle.x of 0 gives -10 and takes the second half of the method.
  float t = (e == 0.0f ? 360.0f : e) + target->StartAngle.x;
  if (e > 180.0f) t -= 360.0f;
  const float minH = static_cast<float>(target->MinHorizontalRotation);
  const float maxH = static_cast<float>(target->MaxHorizontalRotation);
  if (t > 0.0f && flag) {
    if (value > 180.0f) {
      // A pitch of 350 gives a = 10; with limits of -30 and 30 the range is -20 to 40, and 350 is
      // returned unchanged.
      const float a = 360.0f - value;
      min = a + minH;
      max = a + maxH;
      if (min < a && a < max) return value;
    }
    return Bounded(std::fmod(value, 360.0f), std::fmod(min, 360.0f), std::fmod(max, 360.0f));
  }
  if (value > 180.0f) {
    const float a = 360.0f - value;
    // Taken from the first value above 180 and then kept, so the range stays put while the angle
    // moves, until InspectorObject clears the flag.
    if (flag && !calcX) {
      cacheXMin = a + minH + target->transform()->localEulerAngles().x;
      cacheXMax = a + maxH + target->transform()->localEulerAngles().x;
      calcX = true;
    }
    if (!flag && !calcY) {
      cacheYMin = a + static_cast<float>(target->MinVerticalRotation) +
                  target->transform()->localEulerAngles().y;
      cacheYMax = a + static_cast<float>(target->MaxVerticalRotation) +
                  target->transform()->localEulerAngles().y;
      calcY = true;
    }
    if (flag && cacheXMin < a && a < cacheXMax) return value + 360.0f;
    if (!flag && cacheYMin < a && a < cacheYMax) return value;
  }
  return Bounded(value, min, max);
}

// -- Helpers ----------------------------------------------------------------------------

void InspectionController::ShowCursor(engine::Texture2D* cursor) {
  if (cursor == nullptr) {
    engine::Cursor::SetCursor(nullptr, Vector2(0.0f, 0.0f));
    return;
  }
  // The hot spot is the middle of the picture.
  engine::Cursor::SetCursor(cursor, Vector2(static_cast<float>(cursor->width()) / 2.0f,
                                            static_cast<float>(cursor->height()) / 2.0f));
}

void InspectionController::RaiseAudioUpdate() {
  // Sound updates go through EventManager, while the camera events in Raise go through
  // Utilities::EventController, so a listener has to subscribe to the right one.
  EventManager::Instance()->TriggerEvent("AudioUpdate");
}

void InspectionController::Raise(const char* cameraEvent) {
  Utilities::EventController::Instance()->Dispatch(cameraEvent);
}

void InspectionController::SanitizeSettings() {
  bool changed = false;
  // `|=` calls Finite even when `changed` is already true, so a bad setting does not hide the ones
  // after it.
  changed |= Finite(kbOrbitSensitivityX, 250.0f);
  changed |= Finite(kbOrbitSensitivityY, 120.0f);
  changed |= Finite(kbZoomSensitivity, 60.0f);
  changed |= Finite(mouseOrbitSensitivityX, 1.0f);
  changed |= Finite(mouseOrbitSensitivityY, 1.0f);
  changed |= Finite(mousePanSensitivity, 1.0f);
  changed |= Finite(mouseScrollZoomSensitivity, 1.0f);
  changed |= Finite(mouseZoomSensitivity, 1.0f);
  changed |= Finite(touchOrbitSensitivityX, 0.1f);
  changed |= Finite(touchOrbitSensitivityY, 0.1f);
  changed |= Finite(touchPanSensitivity, 0.1f);
  changed |= Finite(touchZoomSensitivity, -0.000002f);
  changed |= Finite(elasticZoomRegion, 0.26f);
  changed |= Finite(OffsetFrustumWidth, 0.8f);
  changed |= Finite(Distance, 5.0f);
  // An inverted pair is swapped, because clamping needs the smaller value first.
  if (MinDistance > MaxDistance) {
    std::swap(MinDistance, MaxDistance);
    changed = true;
  }
  // Init runs this for each new target, so the warning is limited to once per controller.
  if (changed && !warnedSettings_) {
    warnedSettings_ = true;
    engine::Log::Warning("Inspection camera: settings out of range were set back", this);
  }
}

void InspectionController::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  for (auto& target : targets)
    remap(target);
  remap(_inspectorObject);
  remap(orbitCursor);
  remap(panCursor);
  remap(zoomCursor);
  remap(_myCamera);
  remap(_controller);
  remap(cam);
  remap(vignette);
}

}  // namespace Quorvanta::ViewHandling
