/*
 * Watches the first probe every frame and, once it rests on a point, takes that point's link; a
 * finite value below zero on the link counts as a leak. Storing or dropping the link goes through
 * one setter that refreshes the reading, and the refresh starts a light sweep and picks the sound.
 * The sweep walks two parallel light lists that enabling the tool rebuilds, so until then there is
 * nothing for it to paint.
 */
#include "instruments/RefrigerantLeakDetector.h"

#include <cmath>

#include "core/SceneObjectExtension.h"
#include "electrical/links/LinkToProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "instruments/Probe.h"
#include "platform/assets/AudioLoader.h"
#include "platform/assets/TextureLoader.h"

namespace Quorvanta::Instruments {

using WebPlatform::TextureLoader;

namespace {
const engine::Color kLightOn(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kLightOff(0.0f, 0.0f, 0.0f, 1.0f);

// Sets a light's colour and shows it at once, also on a material the loader already made.
void Paint(TextureLoader* light, const engine::Color& color) {
  if (light == nullptr) return;
  light->color = color;
  // A sprite wins over a mesh. On a mesh a negative index means slot 0, and a slot past the end
  // changes only the loader's own colour.
  if (auto* sprite = light->GetComponent<engine::SpriteRenderer>()) {
    sprite->color = color;
  } else if (auto* mesh = light->GetComponent<engine::MeshRenderer>()) {
    const auto slot = static_cast<size_t>(std::max(light->materialIndex, 0));
    std::vector<engine::Material*> materials = mesh->materials();
    if (slot < materials.size() && materials[slot] != nullptr) {
      materials[slot]->SetColor("_Color", color);
      materials[slot]->color(color);
    }
  }
}
}  // namespace

// The held link, the examined point and the light lists are not copied; a copy starts without them
// and collects its lights in its own ToolEnable.
RefrigerantLeakDetector::RefrigerantLeakDetector(const RefrigerantLeakDetector& other)
    : ProbeTool(other),
      lightsTextureParent(other.lightsTextureParent),
      leakAudio(other.leakAudio) {}

RefrigerantLeakDetector::~RefrigerantLeakDetector() = default;

void RefrigerantLeakDetector::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(lightsTextureParent);
  remap(leakAudio);
  remap(linkToLeak_);
  remap(examinedTarget_);
  remap(textures_);
  remap(localTextures_);
}

void RefrigerantLeakDetector::Awake() {
  ProbeTool::Awake();
}

void RefrigerantLeakDetector::linkToLeak(Electrical::LinkToProperty* value) {
  linkToLeak_ = value;
  // Runs for null too, which is how dropping the link ends the alarm.
  UpdateReading();
}

void RefrigerantLeakDetector::InitializeProbes() {
  // Replaces the base set-up: the tool's object stays active.
  RefrigerantLeakDetector* self = this;
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    Probe* p = probe.get();
    p->onAttach.AddListener(this, engine::Delegate<>([self, p] { self->ProbeAttached(p); }));
    p->onExitBounds.AddListener(this, engine::Delegate<>([self] { self->UpdateReading(); }));
  }
}

void RefrigerantLeakDetector::ToolEnable() {
  followCamera = true;
  ProbeTool::ToolEnable();
  // Sets the mode without raising OnMeasurementChanged or selecting ranges, which this tool's
  // reading does not use.
  StoreMeasurement(MeasurementType::Refrigerant_Pressure);
  // Rebuilt on every enable, so that each light is listed once.
  textures_.clear();
  localTextures_.clear();
  for (const engine::Ref<Probe>& probe : probes)
    ApplyTextureLoader(probe.get());
}

void RefrigerantLeakDetector::ApplyTextureLoader(Probe* probe) {
  if (probe == nullptr || !lightsTextureParent) return;
  // The probe's copy of the lights is found by name: a parent called "Lights" is matched by
  // "Lights copy".
  engine::Transform* copy = SceneObjectExtension::GetChildByName<engine::Transform>(
      probe->copiedObject.get(), lightsTextureParent->name() + " copy");
  if (copy != nullptr) {
    engine::Transform* local = lightsTextureParent->transform();
    for (int32_t i = 0; i < copy->childCount(); ++i) {
      // Lights are paired by child index up to the shorter side, so six on the copy and five on
      // the tool give five pairs. Both lists grow together, which keeps their indices aligned.
      if (i >= local->childCount()) break;
      auto* light =
          SceneObjectExtension::GetAddComponent<TextureLoader>(copy->GetChild(i)->sceneObject());
      auto* own =
          SceneObjectExtension::GetAddComponent<TextureLoader>(local->GetChild(i)->sceneObject());
      Paint(light, kLightOff);
      Paint(own, kLightOff);
      textures_.emplace_back(light);
      localTextures_.emplace_back(own);
    }
  }
  if (leakAudio) leakAudio->LoadClipAndLoop(1);
}

void RefrigerantLeakDetector::Update() {
  Probe* probe = probes.empty() ? nullptr : probes[0].get();
  if (probe == nullptr) return;
  engine::SceneObject* target = probe->GetProbeTarget();
  // A held link blocks this branch, so moving to another point counts only after the branch below
  // has dropped the link.
  if (target != nullptr && !linkToLeak_ && target != examinedTarget_.get() && probe->isAttached() &&
      !probe->isProbing()) {
    // Remembered before the link is looked up: a point without a link passes null, and without
    // this mark each further frame would start another dark sweep.
    examinedTarget_ = target;
    linkToLeak(target->GetComponent<Electrical::LinkToProperty>());
  } else if (probe->isProbing() && !probe->isAttached()) {
    // Forgetting the point lets the same one be examined again when the probe returns to it.
    examinedTarget_ = nullptr;
    if (linkToLeak_) linkToLeak(nullptr);
  }
}

void RefrigerantLeakDetector::UpdateReading() {
  // A value that is not a number is no leak.
  const float value = linkToLeak_ ? linkToLeak_->currentValue() : 0.0f;
  // Zero is no leak and neither is negative infinity; -0.5 is one, provided a probe is attached.
  leaking_ = IsProbesAttached() && linkToLeak_ && std::isfinite(value) && value < 0.0f;
  StartRoutine(LightsAnimation(leaking_));
  if (leakAudio) leakAudio->LoadClipAndLoop(leaking_ ? 0 : 1);
}

engine::Routine RefrigerantLeakDetector::LightsAnimation(bool lightsOn) {
  // Sweeps may overlap: each walks the lights on its own.
  const engine::Color color = lightsOn ? kLightOn : kLightOff;
  // The sizes are read again after each wait, because ToolEnable may clear and refill the lists
  // while a sweep is suspended. With five lights the last one changes 0.4 seconds after the first.
  for (size_t i = 0; i < textures_.size(); ++i) {
    Paint(textures_[i].get(), color);
    if (i < localTextures_.size()) Paint(localTextures_[i].get(), color);
    co_await engine::Wait::Seconds(kLightStep);
  }
}

void RefrigerantLeakDetector::RecallProbes(bool toolDisable) {
  (void)toolDisable;
  ProbeTool::RecallProbes(false);
  // Comes after the recall, so that the attachment test sees the probes as the recall left them.
  UpdateReading();
}

}  // namespace Quorvanta::Instruments
