#pragma once

#include <cstdint>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
}

namespace Quorvanta::VR {

// The black mesh in front of the headset camera that hides the world around every VR move.
// Its colour runs between clear and opaque black on its own copy of the material; the
// object is shown only during a fade, or after a fade-out until the next fade-in.
class VrHeadsetFade : public SingletonComponent<VrHeadsetFade> {
 public:
  QV_CLONEABLE(VrHeadsetFade)

  engine::Ref<engine::SceneObject> FadeObj;

  void FadeOutImmediate();
  void FadeOut(float time, float delay);
  void FadeIn(float time, float delay);
  // Out over outTime; at full black starts the fade-in over inTime and then runs
  // midCallback, in the same frame.
  void FadeOutIn(float outTime, float inTime, engine::Delegate<> midCallback);

  // The fade's colour now (clear when there is no fade object).
  engine::Color color() const;
  // How many fades (FadeOut, FadeIn, FadeOutIn and FadeOutImmediate) were started.
  int32_t fadesStarted() const { return fadesStarted_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;

 private:
  engine::Material* FadeMaterial();
  void SetColor(const engine::Color& value);
  void Tween(const engine::Color& from, const engine::Color& to, float time, float delay,
             engine::Delegate<> onComplete);

  engine::Ref<engine::Material> material_;
  int32_t tweenId_ = -1;
  int32_t fadesStarted_ = 0;
};

}  // namespace Quorvanta::VR
