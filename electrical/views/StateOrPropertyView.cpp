/*
 * Applies property values and stored settings to a light, material, transform, particle system or
 * text. The light, material, transform and text are looked up on first use and kept in their
 * references, while the shared particle reference is filled in Start. `color` is state that
 * several operations share: both toggles swap it with the target's colour, and the particle blend
 * ends at it, so a toggle also changes where a later blend ends.
 */
#include "electrical/views/StateOrPropertyView.h"

#include <algorithm>
#include <cmath>

#include "electrical/views/SafeFormat.h"
#include "electrical/views/ViewTargets.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace Quorvanta::Electrical {

namespace {

// The first component of `object` (and, with `below`, its children) of type T.
template <class T>
engine::Behaviour* FindImplementing(const engine::Component& self, bool below) {
  const std::vector<engine::Behaviour*> found =
      below ? self.GetComponentsInChildren<engine::Behaviour>(true)
            : self.GetComponents<engine::Behaviour>();
  for (engine::Behaviour* b : found) {
    // The interfaces are reached by a cast from Behaviour, and the references store the Behaviour,
    // which is why Source and Text cast again on each call.
    if (dynamic_cast<T*>(b) != nullptr) return b;
  }
  return nullptr;
}

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
  return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                       a.a + (b.a - a.a) * t);
}

// All four components at exactly zero is the default of `startColor` and stands for "not set yet".
bool IsClear(const engine::Color& c) {
  return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f;
}

}  // namespace

std::function<engine::Material*()>& StateOrPropertyView::defaultParticleMaterial() {
  static std::function<engine::Material*()> provider;
  return provider;
}

void StateOrPropertyView::RemapRefs(const engine::RefRemap& remap) {
  // A reference added to the class needs its own line here, or the remap will not see it.
  remap(light);
  remap(material);
  remap(transform);
  remap(pSystem);
  remap(property);
  remap(text);
}

void StateOrPropertyView::Start() {
  if (!pSystem) pSystem = GetComponent<engine::ParticleSystem>();
  if (!pSystem) return;
  auto* renderer = pSystem->GetComponent<engine::ParticleSystemRenderer>();
  if (renderer == nullptr || !defaultParticleMaterial()) return;
  if (engine::Material* particle = defaultParticleMaterial()()) renderer->sharedMaterial(particle);
}

engine::Material* StateOrPropertyView::TargetMaterial() {
  if (!material) {
    if (auto* renderer = GetComponent<engine::Renderer>()) material = renderer->sharedMaterial();
  }
  return material.get();
}

engine::Light* StateOrPropertyView::TargetLight() {
  if (!light) light = GetComponent<engine::Light>();
  return light.get();
}

engine::Transform* StateOrPropertyView::TargetTransform() {
  // The member `transform` hides the inherited function of that name, so the call has to be
  // qualified.
  if (!transform) transform = this->engine::Component::transform();
  return transform.get();
}

IPropertyValueSource* StateOrPropertyView::Source() {
  return dynamic_cast<IPropertyValueSource*>(property.get());
}

ITextTarget* StateOrPropertyView::Text(bool find) {
  if (!text && find) text = FindImplementing<ITextTarget>(*this, true);
  return dynamic_cast<ITextTarget*>(text.get());
}

void StateOrPropertyView::ToggleMaterialColor() {
  engine::Material* m = TargetMaterial();
  if (m == nullptr) return;
  // The old colour moves into `color`, so a second call restores it. Without a material the method
  // has already returned and `color` is unchanged.
  const engine::Color previous = m->GetColor("_Color");
  m->SetColor("_Color", color);
  color = previous;
}

void StateOrPropertyView::SetLightColor(engine::Color value) {
  if (engine::Light* l = TargetLight()) l->color = value;
}

void StateOrPropertyView::SetLightIntensity() {
  engine::Light* l = TargetLight();
  IPropertyValueSource* source = Source();
  if (l != nullptr && source != nullptr) l->intensity = source->currentValue();
}

void StateOrPropertyView::SetAxisAngle() {
  IPropertyValueSource* source = Source();
  engine::Transform* t = TargetTransform();
  if (source == nullptr || t == nullptr) return;
  const float v = source->currentValue();
  // The angles are set, not added, so repeating a value does not turn the object further. A value
  // of 2 with an axis of (0, 0, 45) gives 90 degrees about z.
  t->localEulerAngles(engine::Vector3(v * angleAxis.x, v * angleAxis.y, v * angleAxis.z));
}

void StateOrPropertyView::PlayParticleAnimation(bool active) {
  // This acts on the particle system found on this object and does not consult `pSystem`.
  auto* particles = GetComponent<engine::ParticleSystem>();
  if (particles == nullptr) return;
  if (active) {
    particles->Play();
  } else {
    particles->Stop();
  }
}

void StateOrPropertyView::SetParticleSystemEmissionRate(float rate) {
  if (pSystem) pSystem->emission.rateOverTime = rate;
}

void StateOrPropertyView::ToggleParticleSystemColor() {
  if (!pSystem) return;
  const engine::Color previous = pSystem->main.startColor;
  pSystem->main.startColor = color;
  color = previous;
}

void StateOrPropertyView::TweenParticleColor(float value) {
  if (!pSystem) return;
  // The start colour is captured once, because later calls find an already blended colour in the
  // particle system.
  if (IsClear(startColor)) startColor = pSystem->main.startColor;
  const float span = maxValue - minValue;
  // Equal bounds: any value reached them, so the end colour.
  float t = span == 0.0f ? 1.0f : (value - minValue) / span;
  // std::clamp would pass NaN through, so it is handled first. With bounds 0 and 10, a value of
  // 2.5 gives 0.25; reversed bounds work as well, since both differences change sign.
  t = std::isnan(t) ? 1.0f : std::clamp(t, 0.0f, 1.0f);
  pSystem->main.startColor = Lerp(startColor, color, t);
}

void StateOrPropertyView::SetFormattedText() {
  // The link found here is kept, so SetLightIntensity and SetAxisAngle can use it afterwards.
  if (!property) property = FindImplementing<IPropertyValueSource>(*this, false);
  IPropertyValueSource* source = Source();
  ITextTarget* target = Text(true);
  if (source == nullptr || target == nullptr) return;
  target->SetText(SafeFormat(valueContainer, source->currentValue()));
}

void StateOrPropertyView::SetFormattedTextValue(float value) {
  if (ITextTarget* target = Text(true)) target->SetText(SafeFormat(valueContainer, value));
}

}  // namespace Quorvanta::Electrical
