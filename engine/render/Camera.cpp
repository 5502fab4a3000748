/*
 * Maps points between world, viewport and screen, keeps the list of enabled cameras, and runs a
 * camera's image effects. Conversions go through the camera's own frame, with z as the distance in
 * front, and take one of two paths: the lens fields, or a projection matrix that was set and then
 * overrides them. Render notifies listeners, offers the camera to the renderer's hook, and records
 * the image effects itself only when the hook did not draw.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Screen.h"
#include "engine/render/WillRenderObject.h"
#include "engine/runtime/PerWorld.h"

namespace engine {

namespace {

// The enabled cameras of the current world, in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
  static PerWorld<std::vector<Ref<Camera>>> cameras;
  return cameras.Get();
}

// Set by the renderer; outlives world resets.
std::function<bool(Camera&)>& RenderHook() {
  static std::function<bool(Camera&)> hook;
  return hook;
}

// The camera's pose without scale: cameras ignore their object's scale.
Matrix4x4 Pose(const Camera& camera) {
  const Transform* t = camera.transform();
  if (t == nullptr) return Matrix4x4::identity;
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
}

// From the camera's own frame (x right, y up, z forward) to clip space.
Matrix4x4 LocalToClip(const Matrix4x4& projection) {
  // The projection expects a camera looking along negative z, while the local frame has z forward,
  // so z is flipped before projecting.
  return projection * Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f));
}

// A viewport point through a set projection; z stays the distance in front.
Vector3 LocalToViewport(const Matrix4x4& localToClip, const Vector3& local) {
  const Vector4 clip = localToClip * Vector4(local.x, local.y, local.z, 1.0f);
  // Dividing by w gives -1 to 1 across the view, which is then moved to 0 to 1, so the centre
  // lands on 0.5.
  return Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, local.z);
}

// The points of the camera's own frame that a set projection maps to a viewport point on
// its near and its far plane. False when the projection cannot be undone there.
bool UnprojectLocal(const Matrix4x4& localToClip, const Vector3& viewport, Vector3& onNear,
                    Vector3& onFar) {
  const Matrix4x4 clipToLocal = localToClip.inverse();
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  // Clip depth -1 is the near plane and 1 the far plane.
  const Vector4 a = clipToLocal * Vector4(nx, ny, -1.0f, 1.0f);
  const Vector4 b = clipToLocal * Vector4(nx, ny, 1.0f, 1.0f);
  // A w near zero would put the point at infinity, so the caller must take its fallback.
  if (std::abs(a.w) < 1e-12f || std::abs(b.w) < 1e-12f) return false;
  onNear = Vector3(a.x / a.w, a.y / a.w, a.z / a.w);
  onFar = Vector3(b.x / b.w, b.y / b.w, b.z / b.w);
  // One infinite or NaN coordinate spoils the sum, so a single test covers all six.
  return std::isfinite(onNear.x + onNear.y + onNear.z + onFar.x + onFar.y + onFar.z);
}

}  // namespace

float Camera::aspect() const {
  // A set aspect stays fixed; otherwise it follows the target's or screen's size, with 1 for an
  // empty height.
  if (aspectSet_) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::aspect(float value) {
  aspect_ = value;
  aspectSet_ = true;
}

Rect Camera::pixelRect() const {
  const RenderTexture* target = targetTexture.get();
  const float w = static_cast<float>(target != nullptr ? target->width() : Screen::width());
  const float h = static_cast<float>(target != nullptr ? target->height() : Screen::height());
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
  const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
  // The edges are clamped, not the size, so a rect hanging off the target loses the outside part:
  // x = -0.25 and width 1 on 800 pixels give 0 to 0.75, which is 600 pixels. A rect wholly outside
  // ends up with no size.
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::tanHalfFov() const {
  // fieldOfView is the full vertical angle in degrees; 90 gives 1, so half the view's height
  // equals the distance.
  return std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The pose is undone first and z flipped last: a point 5 units ahead of the camera gets z = -5
  // here, unlike the positive z of the point conversions.
  return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * Pose(*this).inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return worldToCameraMatrix().inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (projectionSet_) return projection_;
  const float a = aspect();
  if (orthographic) {
    // orthographicSize is half the view's height; the aspect widens it to half the width.
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                            orthographicSize, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

void Camera::projectionMatrix(const Matrix4x4& value) {
  // Setting an equal matrix again reports no change, so code that sets it every frame does not
  // cause redraws by itself.
  if (projectionSet_ && projection_ == value) return;
  projection_ = value;
  projectionSet_ = true;
  detail::PictureChanged();
}

void Camera::ResetProjectionMatrix() {
  if (!projectionSet_) return;
  projectionSet_ = false;
  detail::PictureChanged();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  // In the camera's own frame: x right, y up, z forward (the distance in front).
  const Vector3 local = Pose(*this).inverse().MultiplyPoint3x4(position);
  // A set matrix replaces the lens fields, including the orthographic flag.
  if (projectionSet_) return LocalToViewport(LocalToClip(projection_), local);
  const float a = aspect();
  float nx = 0.0f, ny = 0.0f;
  if (orthographic) {
    nx = local.x / (orthographicSize * a);
    ny = local.y / orthographicSize;
  } else {
    // Half the view's height at the point's distance. With a 90 degree view and aspect 2, local
    // (2, 1, 2) has a half height of 2, so nx = 2 / 4 = 0.5 and ny = 1 / 2 = 0.5, which gives
    // viewport (0.75, 0.75, 2).
    const float halfHeight = local.z * tanHalfFov();
    nx = local.x / (halfHeight * a);
    ny = local.y / halfHeight;
  }
  return Vector3(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
  if (projectionSet_) {
    // The point of the line through the viewport point that lies `z` in front.
    Vector3 onNear, onFar;
    // When the matrix cannot be undone, the answer is the point straight ahead at the asked
    // distance.
    if (!UnprojectLocal(LocalToClip(projection_), position, onNear, onFar))
      return Pose(*this).MultiplyPoint3x4(Vector3(0.0f, 0.0f, position.z));
    const float span = onFar.z - onNear.z;
    // The share of the way from near to far at which the line reaches depth z; a line without
    // depth stays at its near point.
    const float t = span != 0.0f ? (position.z - onNear.z) / span : 0.0f;
    return Pose(*this).MultiplyPoint3x4(onNear + (onFar - onNear) * t);
  }
  const float nx = position.x * 2.0f - 1.0f;
  const float ny = position.y * 2.0f - 1.0f;
  const float a = aspect();
  // Undoes WorldToViewportPoint: a perspective view grows with the distance in position.z, an
  // orthographic one has the same size at any depth.
  const float halfHeight = orthographic ? orthographicSize : position.z * tanHalfFov();
  const Vector3 local(nx * halfHeight * a, ny * halfHeight, position.z);
  return Pose(*this).MultiplyPoint3x4(local);
}

// Takes a snapshot for projecting many points, so the pose is inverted and the tangent computed
// once, not per point. Later changes to the camera do not reach it; build a new one after moving
// the camera or changing its lens.
Camera::ScreenProjection::ScreenProjection(const Camera& camera)
    : worldToLocal_(Pose(camera).inverse()),
      aspect_(camera.aspect()),
      tanHalfFov_(camera.tanHalfFov()),
      orthographicSize_(camera.orthographicSize),
      orthographic_(camera.orthographic),
      projectionSet_(camera.projectionSet_),
      localToClip_(camera.projectionSet_ ? LocalToClip(camera.projection_) : Matrix4x4::zero),
      pixelRect_(camera.pixelRect()) {}

// Repeats the arithmetic of Camera::WorldToViewportPoint on the stored values; the two must be
// changed together to keep giving the same results.
Vector3 Camera::ScreenProjection::WorldToViewportPoint(const Vector3& position) const {
  const Vector3 local = worldToLocal_.MultiplyPoint3x4(position);
  if (projectionSet_) return LocalToViewport(localToClip_, local);
  float nx = 0.0f, ny = 0.0f;
  if (orthographic_) {
    nx = local.x / (orthographicSize_ * aspect_);
    ny = local.y / orthographicSize_;
  } else {
    const float halfHeight = local.z * tanHalfFov_;
    nx = local.x / (halfHeight * aspect_);
    ny = local.y / halfHeight;
  }
  return Vector3(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z);
}

Vector3 Camera::ScreenProjection::WorldToScreenPoint(const Vector3& position) const {
  const Vector3 v = WorldToViewportPoint(position);
  const Rect& r = pixelRect_;
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  // The camera's rect may start away from the target's corner, so its origin is added. With x =
  // 400 and width 400, viewport 0.5 becomes pixel 600.
  return Vector3(r.x + position.x * r.width, r.y + position.y * r.height, position.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  // An empty pixel rect gives 0 instead of a division by zero.
  return Vector3(r.width != 0.0f ? (position.x - r.x) / r.width : 0.0f,
                 r.height != 0.0f ? (position.y - r.y) / r.height : 0.0f, position.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
  if (projectionSet_) {
    // From the near plane of the set projection towards its far plane.
    Vector3 onNear, onFar;
    if (UnprojectLocal(LocalToClip(projection_), position, onNear, onFar)) {
      const Matrix4x4 pose = Pose(*this);
      // The direction goes through MultiplyVector, so the camera's position is not added to it.
      return Ray(pose.MultiplyPoint3x4(onNear), pose.MultiplyVector(onFar - onNear));
    }
  }
  // Also reached when a set projection could not be undone; ViewportToWorldPoint then supplies its
  // point straight ahead.
  const Vector3 onNear = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane));
  const Transform* t = transform();
  if (orthographic || t == nullptr) {
    // Orthographic rays are parallel: the start moves with the viewport point and the direction
    // stays the camera's forward.
    return Ray(onNear, t != nullptr ? t->forward() : Vector3::forward);
  }
  // Perspective rays start on the near plane and run away from the camera's position through that
  // point.
  return Ray(onNear, onNear - t->position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
  return ViewportPointToRay(ScreenToViewportPoint(position));
}

bool Camera::DrawsLayer(int layer) const {
  // A shift outside 0 to 31 is undefined for a 32-bit mask, so such layers count as not drawn. A
  // mask of 5 draws layers 0 and 2.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

Camera* Camera::main() {
  // With several tagged cameras, the one enabled earliest wins.
  for (const auto& c : EnabledCameras()) {
    Camera* camera = c.get();
    if (camera != nullptr && camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) {
      return camera;
    }
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const auto& c : EnabledCameras()) {
    // A listed reference can be empty or its camera inactive, so both are tested before the
    // pointer is handed out.
    if (Camera* camera = c.get(); camera != nullptr && camera->isActiveAndEnabled()) {
      out.push_back(camera);
    }
  }
  return out;
}

int Camera::allCamerasCount() {
  return static_cast<int>(allCameras().size());
}

void Camera::OnEnable() {
  auto& list = EnabledCameras();
  // Removing this camera before adding it keeps it listed once and moves it to the end when
  // enabled again. Empty references are dropped in the same pass.
  std::erase_if(list,
                [this](const Ref<Camera>& c) { return c.get() == nullptr || c.get() == this; });
  list.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(EnabledCameras(),
                [this](const Ref<Camera>& c) { return c.get() == nullptr || c.get() == this; });
}

void Camera::Render() {
  ++renderCount_;
  // Listeners are told before anything is drawn, so what they change can still show in this
  // picture.
  WillRenderObject::Notify(*this);
  // A renderer that drew the camera ran its image effects on the picture itself.
  const auto& hook = RenderHook();
  // The hook returns true when it drew the camera; without a hook, or on false, the effects are
  // recorded here.
  if (!hook || !hook(*this)) RunImageEffects();
}

void Camera::RunImageEffects() {
  // Cleared before the early return below, so a camera whose effects were removed or disabled
  // keeps no steps from an earlier frame.
  imageEffectSteps_.Clear();
  std::vector<ImageEffect*> effects;
  for (ImageEffect* effect : sceneObject()->GetComponents<ImageEffect>())
    if (effect->isActiveAndEnabled() && effect->runsAfterRender()) effects.push_back(effect);
  if (effects.empty()) return;
  Graphics::RecordingScope scope(imageEffectSteps_);
  // What the effects write while they record (their materials' work textures, set anew
  // each frame) is part of drawing this frame, not a change a window must redraw for.
  const uint64_t epoch = detail::PictureEpochCounter();
  const int width = pixelWidth();
  const int height = pixelHeight();
  RenderTexture* source = RenderTexturePool::GetTemporary(width, height, 24);
  RenderStep picture;
  picture.kind = RenderStep::Kind::CameraImage;
  picture.target = source;
  // The first step puts the camera's own picture into the source that the first effect reads.
  Graphics::Record(std::move(picture));
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // Effects form a chain, each reading what the one before wrote, and the last writes to the
    // camera's target, which is null when there is no target texture. With two effects: picture to
    // T1, first from T1 to T2, second from T2 to the target.
    RenderTexture* destination =
        last ? targetTexture.get() : RenderTexturePool::GetTemporary(width, height, 24);
    effects[i]->OnRenderImage(source, destination);
    // Only the texture just read goes back to the pool. The last destination is never released,
    // since it is the camera's target and not a temporary.
    RenderTexturePool::ReleaseTemporary(source);
    source = destination;
  }
  // Put back only after the last effect has run, so that changes made by any of them are covered.
  detail::PictureEpochCounter() = epoch;
}

void Camera::SetRenderHook(std::function<bool(Camera&)> hook) {
  RenderHook() = std::move(hook);
}

void Camera::CopyFrom(const Camera& other) {
  fieldOfView = other.fieldOfView;
  nearClipPlane = other.nearClipPlane;
  farClipPlane = other.farClipPlane;
  orthographic = other.orthographic;
  orthographicSize = other.orthographicSize;
  cullingMask = other.cullingMask;
  depth = other.depth;
  clearFlags = other.clearFlags;
  backgroundColor = other.backgroundColor;
  rect = other.rect;
  targetTexture = other.targetTexture;
  useOcclusionCulling = other.useOcclusionCulling;
  allowHDR = other.allowHDR;
  allowMSAA = other.allowMSAA;
  depthTextureMode = other.depthTextureMode;
  // The set flags travel with their values: a camera copied from one with an automatic aspect goes
  // back to following its own pixel rect. The pose, render count and recorded steps are not
  // copied.
  aspect_ = other.aspect_;
  aspectSet_ = other.aspectSet_;
  projection_ = other.projection_;
  projectionSet_ = other.projectionSet_;
}

}  // namespace engine
