#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/TweenType.h"

namespace engine {
class Renderer;
}

namespace Quorvanta::InteractionSystem {

// The blinking hint of a training step: the colour of a renderer pulses between two
// colours while the hint is on. An asset highlight colours the object's own renderer and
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
  float minSize = 0.005f;
  float maxSize = 0.01f;
  float maxSizeAdditional = 0.003f;
  float delay = 0.0f;
  bool isActive = false;
  engine::Ref<engine::Renderer> meshRenderer;
  engine::Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};
  bool marchToHighlight = false;
  engine::Color originalColor{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t tweenID = -1;

  void BeginBlink();
  void EndBlink();
  // Fades from transparent to a translucent red and back, 0.6 s each way.
  void SetToDefault();
  // The size of a shell at scale factor f (0..1), divided by the hint's own x scale.
  float ShellSize(float f) const;

 private:
  void BlinkStep();
  engine::Routine ColourRoutine();
  void Paint(const engine::Color& colour);

  engine::Delegate<> blink_;
  bool originalTaken_ = false;
  bool steadyLogged_ = false;
  bool noShellLogged_ = false;
};

}  // namespace Quorvanta::InteractionSystem
