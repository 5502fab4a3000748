#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Primitive.h"
#include "engine/tween/TweenType.h"

namespace engine {
class Collider;
class Renderer;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

// The blinking hint of a training step: the colour of a renderer pulses between two
// colours while the hint is on. The renderer is a shell made on the first blink (a
// primitive fitted to the object or to one of its colliders, or the guide arrow), kept and
// hidden between blinks. An asset highlight colours the object's own renderer instead and
// returns it to the colour its material had before the first blink.
class InteractionHighlight : public engine::Behaviour {
 public:
  QV_CLONEABLE(InteractionHighlight)

  engine::Color startColor{0.969f, 0.58f, 0.114f, 1.0f};
  engine::Color endColor{0.969f, 0.58f, 0.114f, 1.0f};
  // Period of the repeat and length of each colour change; 0 or less shows the hint steady
  // in endColor.
  float blinkRate = 0.0f;
  bool assetHighlight = false;
  engine::Tween::TweenType tweenType = engine::Tween::TweenType::Custom;
  engine::PrimitiveType primitiveType = engine::PrimitiveType::Sphere;
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  float minSize = 0.005f;
  float maxSize = 0.01f;
  float maxSizeAdditional = 0.003f;
  engine::Vector3 orientation{};
  engine::Vector3 offset{};
  bool useArrowPointer = false;
  float delay = 0.0f;
  bool showGizmo = false;
  bool matchCollider = false;
  engine::Ref<engine::Collider> colliderToMimic;
  bool isActive = false;
  engine::Ref<engine::Renderer> meshRenderer;
  engine::Ref<engine::SpriteRenderer> spriteRender;
  engine::Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};
  bool marchToHighlight = false;
  engine::Color originalColor{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t tweenID = -1;
  // The primitive shell; an arrow sets none.
  engine::Ref<engine::SceneObject> target;

  // The template of the arrow hint and the shader of the shells.
  static constexpr const char* kArrowTemplate = "GuideArrowPrefab";
  static constexpr const char* kShellShader = "UnlitAlpha";
  // Makes both known to the engine (once).
  static void RegisterAssets();

  void BeginBlink();
  void EndBlink();
  // Fades from transparent to a translucent red and back, 0.6 s each way.
  void SetToDefault();
  // SetToDefault, fitted to the collider.
  void SetToDefaultColliderMimic(engine::Collider* collider);
  // Resizes the primitive shell to ShellSize(f) on every axis; nothing without a shell.
  void AdjustScale(float newScale);
  void RemapRefs(const engine::RefRemap& remap) override;
  // The size of a shell at scale factor f (0..1), divided by the hint's own x scale.
  float ShellSize(float f) const;

 private:
  void BlinkStep();
  engine::Routine ColourRoutine();
  void Paint(const engine::Color& colour, bool withSprite = true);
  void MakeShell();
  void PrepareRenderer(engine::Renderer* renderer, bool isPrimitive);
  void FitToCollider(engine::Collider& collider);

  engine::Delegate<> blink_;
  bool originalTaken_ = false;
  bool steadyLogged_ = false;
  bool noShellLogged_ = false;
};

}  // namespace Quorvanta::InteractionSystem
