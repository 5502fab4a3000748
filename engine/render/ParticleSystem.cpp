/*
 * Runs a particle effect on the CPU: each Update ages and moves the living particles, advances the
 * cycle clock, and turns the time spent inside the emitting window into whole new particles.
 * Simulate runs before Emit, so particles made by Update first move on the next step. Places and
 * directions draw from a running generator, while each particle's own draw is hashed from its
 * emission index. Particles store only their start colour and size; the values over the lifetime
 * are worked out on request, and the renderer's bounds are built from those.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kPi = 3.14159265f;

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// A missing gradient gives white, which leaves a colour unchanged when ColorOf multiplies by it; a
// missing curve gives 1 for the same reason.
Color At(const std::shared_ptr<Gradient>& gradient, float t) {
  return gradient ? gradient->Evaluate(t) : Color::white;
}

float At(const std::shared_ptr<AnimationCurve>& curve, float t) {
  return curve ? curve->EvaluateWithTangents(t) : 1.0f;
}

// How far through its lifetime a particle is, in [0, 1].
float LifeFraction(const ParticleSystem::Particle& p) {
  // A lifetime of zero counts as fully spent, which also keeps the division away from zero.
  return p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

float ParticleSystem::MinMaxCurve::Evaluate(float t, float random) const {
  switch (mode) {
    case 1:
      return At(curve ? curve : curveMax, t) * curveMultiplier;
    case 2:
      return Lerp(At(curveMin, t), At(curveMax, t), random) * curveMultiplier;
    case 3:
      return Lerp(constantMin, constantMax, random);
    default:
      return constant;
  }
}

Color ParticleSystem::MinMaxGradient::Evaluate(float t, float random) const {
  switch (mode) {
    case 1:
      return At(gradient ? gradient : gradientMax, t);
    case 2:
      return Color::LerpUnclamped(colorMin, colorMax, random);
    case 3:
      return Color::LerpUnclamped(At(gradientMin, t), At(gradientMax, t), random);
    case 4:
      // The gradient is read at the particle's draw instead of its age, so the colour holds for
      // its whole life.
      return At(gradient ? gradient : gradientMax, random);
    default:
      return color;
  }
}

void ParticleSystem::Play() {
  // Only a paused system keeps its place; playing again from any other state restarts the cycle
  // but leaves the living particles alone.
  if (!paused_) time_ = 0.0f;
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  owed_ = 0.0f;
}

void ParticleSystem::Pause() {
  // Pausing a stopped system does nothing, so playing_ and paused_ are never both true and a pause
  // can be resumed by Play.
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Start() {
  if (main.playOnAwake && isStopped()) Play();
}

float ParticleSystem::Random01() {
  // The seed is read at the first draw, so a later change of randomSeed does not alter this
  // stream. Zero is replaced because xorshift can never leave a zero state.
  if (!seeded_) {
    random_ = randomSeed != 0 ? randomSeed : 0x9E3779B9u;
    seeded_ = true;
  }
  // xorshift32: small, and the same sequence on every run.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::ParticleRandom(uint32_t index) const {
  // A 32-bit finaliser (murmur's) over the seed and the index.
  uint32_t h = (randomSeed != 0 ? randomSeed : 0x9E3779B9u) ^ (index * 0x85EBCA6Bu);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  // Room is negative when maxParticles was lowered below the living count; the loop then does not
  // run.
  const int room = std::max(main.maxParticles, 0) - particleCount();
  count = std::min(count, room);
  const bool world = main.simulationSpace != ParticleSystemSimulationSpace::Local;
  const Transform* t = transform();
  for (int i = 0; i < count; ++i) {
    Particle p;
    Vector3 position = Vector3::zero;
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
      // Each particle takes three draws in this order, so reordering or skipping one changes every
      // later particle of a seeded run.
      const float around = Random01() * 2.0f * kPi;
      // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
      // the radius, which encloses a quarter of the area.
      const float out = std::sqrt(Random01());
      const float tilt = Random01() * std::clamp(shape.angle, 0.0f, 90.0f) * kPi / 180.0f;
      position = Vector3(std::cos(around), std::sin(around), 0.0f) * (out * shape.radius);
      // The tilt leans towards the same angle as the position, so particles fly outwards from the
      // axis.
      direction = Vector3(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around),
                          std::cos(tilt));
    }
    // Outside local space the object's transform is applied once, at birth, so later moves of the
    // object do not drag these particles along.
    if (world && t != nullptr) {
      position = t->TransformPoint(position);
      direction = t->TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * main.startSpeed;
    p.lifetime = std::max(main.startLifetime, 0.0f);
    p.size = main.startSize;
    p.color = main.startColor;
    p.random = ParticleRandom(emitted_++);
    if (p.lifetime > 0.0f) particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f || particles_.empty()) return;
  Vector3 gravity(0.0f, kGravity * main.gravityModifier, 0.0f);
  // Gravity points down in the world, so it is turned into the object's space before it acts on
  // local velocities.
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform() != nullptr)
    gravity = transform()->InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the move uses the new speed: from rest with a modifier
    // of 1 and dt 0.1, velocity becomes -0.981 and the particle falls 0.0981.
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() {
  if (paused_) return;
  const float dt = Time::deltaTime() * main.simulationSpeed;
  // This comes before the playing check so that particles go on living after Stop, while a pause
  // freezes them too.
  Simulate(dt);
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  const float length = main.startDelay + main.duration;
  // The part of this step inside the emitting window [startDelay, length].
  const float from = std::max(before, main.startDelay);
  // A looping step is not cut at the end. With no delay and a duration of 5, a step from 4.9 to
  // 5.1 pays for 0.2 seconds and wraps to 0.1, where the next one begins.
  const float to = main.loop ? time_ : std::min(time_, length);
  if (emission.enabled && to > from) {
    // Fractions carry over between frames: a rate of 10 at 0.016 seconds owes 0.16 a frame, so the
    // seventh frame reaches 1.12, emits one and keeps 0.12.
    owed_ += std::max(emission.rateOverTime, 0.0f) * (to - from);
    // A whisker of slack, so that a rate that divides the frame exactly emits on time.
    const int whole = static_cast<int>(std::floor(owed_ + 1e-4f));
    if (whole > 0) {
      // The slack can leave this slightly below zero, which the next step makes up.
      owed_ -= static_cast<float>(whole);
      Emit(whole);
    }
  }
  if (time_ < length) return;
  // The length test keeps fmod from dividing by zero; a looping system of no length ends like a
  // non-looping one.
  if (main.loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = 0.0f;
    owed_ = 0.0f;
  }
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  if (!colorOverLifetime.enabled) return particle.color;
  const float t = LifeFraction(particle);
  const Color over = colorOverLifetime.color.mode < 0
                         ? Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t)
                         : colorOverLifetime.color.Evaluate(t, particle.random);
  return Color(particle.color.r * over.r, particle.color.g * over.g, particle.color.b * over.b,
               particle.color.a * over.a);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  if (!sizeOverLifetime.enabled) return particle.size;
  const float t = LifeFraction(particle);
  if (sizeOverLifetime.size.mode >= 0)
    return particle.size * sizeOverLifetime.size.Evaluate(t, particle.random);
  return particle.size * Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (main.simulationSpace != ParticleSystemSimulationSpace::Local || transform() == nullptr)
    return particle.position;
  return transform()->TransformPoint(particle.position);
}

Bounds ParticleSystem::ParticleBounds() const {
  const Vector3 at = transform() != nullptr ? transform()->position() : Vector3::zero;
  if (particles_.empty()) return Bounds(at, Vector3::zero);
  Bounds box(WorldPosition(particles_.front()), Vector3::zero);
  float largest = 0.0f;
  for (const Particle& p : particles_) {
    box.Encapsulate(WorldPosition(p));
    // A curve or start size may be negative, so its magnitude is what counts.
    largest = std::max(largest, std::abs(SizeOf(p)));
  }
  box.Expand(largest);
  return box;
}

Bounds ParticleSystemRenderer::bounds() const {
  if (const auto* system = sceneObject()->GetComponent<ParticleSystem>())
    return system->ParticleBounds();
  return Renderer::bounds();
}

}  // namespace engine
