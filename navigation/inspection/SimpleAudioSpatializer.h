#pragma once

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace Quorvanta::ViewHandling {

// Lowers or silences the sound source on its object when walls lie between it and the
// learner's rig: an "AudioOcclude" wall silences it at once, each "AudioAttenuate" wall
// (up to five) scales its start volume by attenuationCoeff. Recomputed on "AudioUpdate".
class SimpleAudioSpatializer : public engine::Behaviour {
 public:
  SimpleAudioSpatializer() = default;
  SimpleAudioSpatializer(const SimpleAudioSpatializer& other);
  QV_CLONEABLE(SimpleAudioSpatializer)

  engine::Ref<engine::AudioSource> source;
  float cachedVolume = 1.0f;
  float attenuationCoeff = 0.5f;

  void UpdateAudio();
  // The volume the walls call for now (the source's current volume when nothing decides).
  float TargetVolume() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Delegate<> listener_;
  int32_t volumeTween_ = 0;
};

}  // namespace Quorvanta::ViewHandling
