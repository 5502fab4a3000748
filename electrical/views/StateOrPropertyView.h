#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvanta::Electrical {

class IPropertyValueSource;
class ITextTarget;

// A scene component that turns model states and property values into visible effects: a
// light's colour and intensity, a material's colour, a rotation, a particle system, a
// printed value. The scene's state and property links call its operations through their
// events; where an operation needs a value it reads the property link (`property`, a
// component implementing IPropertyValueSource). Operations whose target is missing do
// nothing.
class StateOrPropertyView : public engine::Behaviour {
 public:
  QV_CLONEABLE(StateOrPropertyView)

  engine::Ref<engine::Light> light;
  engine::Ref<engine::Material> material;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::ParticleSystem> pSystem;
  // Degrees of rotation per unit of the property value, per axis.
  engine::Vector3 angleAxis;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  engine::Color color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  // Composite format of the printed value, argument 0 the value ("{0:0.0} psi").
  std::string valueContainer;
  engine::Color startColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  // A component implementing IPropertyValueSource.
  engine::Ref<engine::Behaviour> property;
  // A component implementing ITextTarget.
  engine::Ref<engine::Behaviour> text;

  // The material given to a particle system's renderer at start ("Materials/Default
  // Particle"); the asset layer installs it. Without one the renderer keeps its material.
  static std::function<engine::Material*()>& defaultParticleMaterial();

  void RemapRefs(const engine::RefRemap& remap) override;

  void ToggleMaterialColor();
  void SetLightColor(engine::Color value);
  void SetLightIntensity();
  void SetAxisAngle();
  void PlayParticleAnimation(bool active);
  void SetParticleSystemEmissionRate(float rate);
  void ToggleParticleSystemColor();
  // Blends the particle start colour from startColor to color at (value - minValue) /
  // (maxValue - minValue), held to 0..1; equal bounds give the end colour.
  void TweenParticleColor(float value);
  // Prints valueContainer with the linked property's value (finding the link and the
  // text on this object, or the text below it, when not set).
  void SetFormattedText();
  void SetFormattedTextValue(float value);

 protected:
  void Start() override;

 private:
  engine::Material* TargetMaterial();
  engine::Light* TargetLight();
  engine::Transform* TargetTransform();
  IPropertyValueSource* Source();
  ITextTarget* Text(bool find);
};

}  // namespace Quorvanta::Electrical
