#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/runtime/Time.h"

namespace engine {

void ParticleSystem::Play() {
  if (!paused_) time_ = 0.0f;
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

void ParticleSystem::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void ParticleSystem::Start() {
  if (main.playOnAwake && isStopped()) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime() * main.simulationSpeed;
  const float length = main.startDelay + main.duration;
  if (time_ < length) return;
  if (main.loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else {
    // The last particles would still live out their lifetime; none are simulated.
    Stop();
  }
}

}  // namespace engine
