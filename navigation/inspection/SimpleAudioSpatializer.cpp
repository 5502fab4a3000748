/*
 * Casts a ray from a sound source to the learner's rig and turns the walls it meets into a volume.
 * Start records the source's own volume, subscribes to the update event and runs a first update;
 * later recalculations come through that event, not once per frame. UpdateAudio takes its aim from
 * TargetVolume and either sets it at once or tweens towards it. The recording must come first,
 * because updates overwrite the volume that the wall factors are applied to.
 */
#include "navigation/inspection/SimpleAudioSpatializer.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TweenManager.h"
#include "navigation/VrRigSetup.h"
#include "navigation/inspection/InspectionController.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(SimpleAudioSpatializer) {
  using S = SimpleAudioSpatializer;
  engine::RegisterClass<S>("Quorvanta.ViewHandling.SimpleAudioSpatializer", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("cachedVolume", &S::cachedVolume)
      .Field("attenuationCoeff", &S::attenuationCoeff);
}

namespace {

constexpr int kMostAttenuatingWalls = 5;
constexpr float kVolumeTweenTime = 0.3f;

// The learner's position: the VR rig's in VR, else the inspection rig's; null when
// neither exists.
const engine::Transform* Listener() {
  if (engine::Application::isVR()) {
    if (VrRigSetup* rig = VrRigSetup::Instance()) return rig->transform();
  }
  if (InspectionController* rig = InspectionController::Instance()) return rig->transform();
  return nullptr;
}

}  // namespace

// Copies the settings but not listener_ or volumeTween_: the delegate's lambda captures the
// original's this pointer, and the tween id belongs to the original's fade. The copy makes its own
// delegate in Start.
SimpleAudioSpatializer::SimpleAudioSpatializer(const SimpleAudioSpatializer& other)
    : engine::Behaviour(other),
      source(other.source),
      cachedVolume(other.cachedVolume),
      attenuationCoeff(other.attenuationCoeff) {}

void SimpleAudioSpatializer::Start() {
  source = GetComponent<engine::AudioSource>();
  if (source.get() != nullptr) cachedVolume = source->volume;
  listener_ = engine::Delegate<>(this, [this] { UpdateAudio(); });
  EventManager::Instance()->StartListening("AudioUpdate", listener_);
  UpdateAudio();
}

void SimpleAudioSpatializer::OnDestroy() {
  // The listener is bound to this component and is skipped from now on.
  engine::TweenManager::Instance().EndAll(this);
}

float SimpleAudioSpatializer::TargetVolume() const {
  const engine::AudioSource* playing = source.get();
  if (playing == nullptr) return 0.0f;
  const engine::Transform* listener = Listener();
  if (listener == nullptr) return playing->volume;
  const engine::Vector3 from = transform()->position();
  // Points from the listener to the source, so it is negated below to aim the ray from the source
  // at the listener.
  const engine::Vector3 v = from - listener->position();
  const float dist = v.magnitude();
  // A source at the listener's position has no direction to test: it keeps its volume.
  if (!(dist > 0.0f) || !std::isfinite(dist)) return playing->volume;
  const engine::Vector3 dir = -v / dist;
  const engine::Ray ray(from, dir);
  // The ray is limited to dist, so walls beyond the listener do not count. One occluding wall
  // decides the result, whatever the number of attenuating ones.
  if (engine::Physics::Raycast(ray, dist, engine::Layers::GetMask({"AudioOcclude"}))) return 0.0f;
  int walls = static_cast<int>(
      engine::Physics::RaycastAll(ray, dist, engine::Layers::GetMask({"AudioAttenuate"})).size());
  if (walls > kMostAttenuatingWalls) walls = kMostAttenuatingWalls;
  // With a cachedVolume of 0.8 and the default coefficient of 0.5, two walls give 0.8 * 0.25 =
  // 0.2. Scaling cachedVolume instead of the current volume keeps repeated updates from
  // compounding.
  return cachedVolume * std::pow(attenuationCoeff, static_cast<float>(walls));
}

void SimpleAudioSpatializer::UpdateAudio() {
  engine::AudioSource* playing = source.get();
  if (playing == nullptr) return;
  const float aim = TargetVolume();
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  // Silence skips the tween. The running fade is ended before the volume is set, as its next step
  // would otherwise raise the volume again.
  if (aim == 0.0f && playing->volume != 0.0f) {
    if (volumeTween_ != 0) tweens.End(volumeTween_);
    volumeTween_ = 0;
    playing->volume = 0.0f;
    return;
  }
  if (aim == playing->volume) return;
  if (volumeTween_ != 0) tweens.End(volumeTween_);
  // The tween outlives this call, so its callback holds a Ref and checks it on each step instead
  // of keeping the raw pointer.
  engine::Ref<engine::AudioSource> target(playing);
  engine::TweenSpec<float> spec;
  spec.from = playing->volume;
  spec.to = aim;
  spec.duration = kVolumeTweenTime;
  spec.ease = engine::Ease::OutCubic;
  spec.owner = this;
  spec.onUpdate = [target](float volume) {
    if (engine::AudioSource* s = target.get()) s->volume = volume;
  };
  spec.onComplete = [this] { volumeTween_ = 0; };
  volumeTween_ = tweens.Start(std::move(spec));
}

void SimpleAudioSpatializer::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(source);
}

}  // namespace Quorvanta::ViewHandling
