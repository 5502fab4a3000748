#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// The extra textures a camera produces for its shaders, as flags.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

// A view into the scene: a pose (its object's transform, looking along its forward
// axis), a perspective or orthographic projection and a viewport on the screen or on a
// target texture. Screen points are in pixels from the bottom-left corner, with z the
// distance in front of the camera along its view axis; viewport points are 0..1 over
// the camera's rectangle.
class Camera final : public Behaviour {
 public:
  QV_CLONEABLE(Camera)

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  int32_t cullingMask = -1;       // layers drawn: every layer
  float depth = 0.0f;             // draw order among cameras, low first
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
  Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);  // normalised viewport
  Ref<RenderTexture> targetTexture;
  bool useOcclusionCulling = true;
  bool allowHDR = true;
  bool allowMSAA = true;
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  // Width over height of the viewport unless set.
  float aspect() const;
  void aspect(float value);
  void ResetAspect() { aspectSet_ = false; }

  // The viewport in pixels of the target texture, or of the screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // World to camera space (camera space looks down -Z, as the projection expects).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  // The projection computed from the settings above, or the one set here until
  // ResetProjectionMatrix. A set projection is what the renderer draws with and what every
  // screen, viewport and ray conversion below follows.
  Matrix4x4 projectionMatrix() const;
  void projectionMatrix(const Matrix4x4& value);
  void ResetProjectionMatrix();
  bool projectionMatrixSet() const { return projectionSet_; }

  // The camera's world-to-screen mapping taken once, for projecting many points in one
  // frame: the same results as WorldToViewportPoint and WorldToScreenPoint.
  class ScreenProjection {
   public:
    explicit ScreenProjection(const Camera& camera);
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;

   private:
    Matrix4x4 worldToLocal_;
    float aspect_ = 1.0f;
    float tanHalfFov_ = 1.0f;
    float orthographicSize_ = 1.0f;
    bool orthographic_ = false;
    bool projectionSet_ = false;
    Matrix4x4 localToClip_;  // only with a set projection
    Rect pixelRect_;
  };
  ScreenProjection Projection() const { return ScreenProjection(*this); }

  Vector3 WorldToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  // A ray from the near plane through the point (z is ignored).
  Ray ViewportPointToRay(const Vector3& position) const;
  Ray ScreenPointToRay(const Vector3& position) const;

  // Whether a layer (0..31) is drawn by this camera.
  bool DrawsLayer(int layer) const;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  // Renders now (through the renderer hook, when one is set), then runs the image
  // effects; counted.
  void Render();
  int renderCount() const { return renderCount_; }
  // Runs the enabled image effects on this camera's object, in component order, each on
  // the previous one's output: the picture goes into a work texture, each effect writes
  // into the next (the last into the camera's target). Their steps replace
  // imageEffectSteps(); with no effect the list is empty.
  void RunImageEffects();
  const CommandBuffer& imageEffectSteps() const { return imageEffectSteps_; }
  // The renderer that draws a camera's view; set by the renderer module.
  // The hook answers whether it drew the camera, its image effects included.
  static void SetRenderHook(std::function<bool(Camera&)> hook);

  // Takes every setting of `other` (not its pose).
  void CopyFrom(const Camera& other);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float tanHalfFov() const;

  float aspect_ = 1.0f;
  bool aspectSet_ = false;
  Matrix4x4 projection_;
  bool projectionSet_ = false;
  int renderCount_ = 0;
  CommandBuffer imageEffectSteps_;
};

}  // namespace engine
