#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };

// A particle effect as data and a play state on the engine clock; no particles are
// simulated. It plays from Start when playOnAwake is set; a non-looping system stops
// by itself once its duration has passed.
class ParticleSystem final : public Behaviour {
 public:
  QV_CLONEABLE(ParticleSystem)

  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float gravityModifier = 0.0f;
    int32_t maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
  };

  MainModule main;
  EmissionModule emission;

  void Play();
  void Stop();
  void Pause();
  void Clear() {}
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return 0; }

  void Start() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
};

// The renderer of a particle system: its materials.
class ParticleSystemRenderer final : public Renderer {
 public:
  QV_CLONEABLE(ParticleSystemRenderer)
};

}  // namespace engine
