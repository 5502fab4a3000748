#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Quorvanta {
class TweenComponent;
}

namespace Quorvanta::Instruments::ConvertLegacy {

// An older ruler: it slides out by `depth` of its `rulerLength` along
// `worldLengthAndDirection` when enabled, and is put back when disabled. The sliding is a
// TweenComponent on the ruler, added when missing.
class RulerController : public engine::Behaviour {
 public:
  QV_CLONEABLE(RulerController)

  // The ruler's own length; 0 gives no extension.
  float rulerLength = 18.0f;
  // The full extension.
  engine::Vector3 worldLengthAndDirection{0.0f, 0.0f, 0.0f};
  // How far it is drawn out, in the unit of rulerLength.
  float depth = 0.0f;

  // The ruler's tween, added with a tween time of 2 s when missing (none while the
  // object is being destroyed).
  TweenComponent* GetTween();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Extend();

  bool runOnce_ = false;
};

}  // namespace Quorvanta::Instruments::ConvertLegacy
