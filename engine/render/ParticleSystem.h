#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };

// A particle effect on the engine clock. While it plays it emits particles at its rate
// from its shape (a cone about the object's forward axis), moves them by their velocity
// and gravity, and drops each at the end of its lifetime; colour and size may follow the
// lifetime. It plays from Start when playOnAwake is set; a non-looping system stops
// emitting once its duration has passed, and the particles it made live out their
// lifetimes. Random draws come from the system's own seed, so runs repeat.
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
  // Particles start on a disc of `radius` and fly within `angle` degrees of the axis.
  struct ShapeModule {
    bool enabled = true;
    float angle = 25.0f;
    float radius = 1.0f;
  };
  // A number over a particle's lifetime (t in [0, 1]): 0 a constant, 1 a curve times
  // curveMultiplier, 2 between two curves, 3 between two constants (where between is the
  // particle's own random draw); -1, as made, none given.
  struct MinMaxCurve {
    int32_t mode = -1;
    float curveMultiplier = 1.0f;
    std::shared_ptr<AnimationCurve> curveMax;
    std::shared_ptr<AnimationCurve> curve;
    std::shared_ptr<AnimationCurve> curveMin;
    float constant = 1.0f;
    float constantMax = 1.0f;
    float constantMin = 1.0f;

    float Evaluate(float t, float random) const;
  };
  // A colour over a particle's lifetime: 0 one colour, 1 a gradient, 2 between two
  // colours, 3 between two gradients, 4 a colour drawn from the gradient; -1, as made, none
  // given.
  struct MinMaxGradient {
    int32_t mode = -1;
    std::shared_ptr<Gradient> gradientMax;
    std::shared_ptr<Gradient> gradient;
    std::shared_ptr<Gradient> gradientMin;
    Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color colorMin = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color colorMax = Color(1.0f, 1.0f, 1.0f, 1.0f);

    Color Evaluate(float t, float random) const;
  };
  // The start colour times `color` over the lifetime; without a `color` (mode -1) times the
  // blend from `start` to `end`.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    MinMaxGradient color;
  };
  // The start size times `size` over the lifetime; without a `size` (mode -1) times the
  // blend from `start` to `end`.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;
    float end = 1.0f;
    MinMaxCurve size;
  };
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
    float random = 0.0f;  // the particle's own draw in [0, 1) for "between" modes
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  uint32_t randomSeed = 0;

  void Play();
  // Stops emitting; the living particles live out their lifetimes.
  void Stop();
  void Pause();
  // Removes every particle.
  void Clear();
  // Emits that many particles now (up to maxParticles in all).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emission.enabled; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // A particle's colour, size and world position now.
  Color ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;
  Vector3 WorldPosition(const Particle& particle) const;
  // World bounds of the living particles with their sizes; empty at the object without.
  Bounds ParticleBounds() const;

  void Start() override;
  void Update() override;

 private:
  // Ages and moves the particles by dt seconds, dropping those whose lifetime is over.
  void Simulate(float dt);
  float Random01();
  // A draw for the particle emitted `index`-th: a hash of the seed and the index, apart from
  // the emission's stream, so that the particles' places stay as they were.
  float ParticleRandom(uint32_t index) const;

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float owed_ = 0.0f;  // emissions owed by the rate, not yet whole
  bool seeded_ = false;
  uint32_t random_ = 0;
  uint32_t emitted_ = 0;
  std::vector<Particle> particles_;
};

// The renderer of a particle system: its particles as quads facing the camera, with its
// material (a soft white disc in the particles' colours without one).
class ParticleSystemRenderer final : public Renderer {
 public:
  QV_CLONEABLE(ParticleSystemRenderer)

  Bounds bounds() const override;
};

}  // namespace engine
