#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/engine/core/EngineTest.h"

namespace engine {
namespace {

using ParticleSystemTest = testing::EngineTest;

// A system that emits `rate` particles a second, each living `lifetime` seconds.
ParticleSystem* MakeSystem(float rate, float lifetime) {
  auto* system = SceneObject::Create("Flame")->AddComponent<ParticleSystem>();
  system->emission.rateOverTime = rate;
  system->main.startLifetime = lifetime;
  system->main.startSpeed = 1.0f;
  return system;
}

TEST_F(ParticleSystemTest, TheCountFollowsTheRateUntilTheLifetimeCapsIt) {
  // 60 a second on the 60 Hz virtual clock: one a frame; each lives 31 frames.
  ParticleSystem* system = MakeSystem(60.0f, 0.51f);
  Player::Frame();  // Start plays on awake
  struct Case {
    int frames;  // run after the previous case
    int count;
  };
  const float step = Time::deltaTime();
  ASSERT_NEAR(step, 1.0f / 60.0f, 1e-6f);
  int run = 1;
  for (const Case& c : {Case{9, 10}, Case{10, 20}, Case{10, 30}, Case{30, 31}}) {
    Player::Run(c.frames);
    run += c.frames;
    // Until the first particle's lifetime is over every one emitted lives; then as many
    // die as are born.
    EXPECT_EQ(system->particleCount(), c.count) << "after " << run << " frames";
  }
  for (const auto& p : system->particles())
    EXPECT_LT(p.age, 0.51f);
}

TEST_F(ParticleSystemTest, StoppingEndsTheEmissionAndTheParticlesLiveOutTheirLifetime) {
  ParticleSystem* system = MakeSystem(60.0f, 0.5f);
  Player::Run(20);
  const int before = system->particleCount();
  ASSERT_GT(before, 0);
  system->Stop();
  // The oldest, 19 frames old at the stop, die at 30 frames; the youngest 30 frames later.
  Player::Run(15);
  EXPECT_GT(system->particleCount(), 0);
  EXPECT_LT(system->particleCount(), before);
  Player::Run(20);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheAxisFallWithGravityAndFadeOverTheirLife) {
  ParticleSystem* system = MakeSystem(0.0f, 2.0f);
  system->main.playOnAwake = false;
  system->shape.enabled = false;
  system->main.simulationSpace = ParticleSystemSimulationSpace::World;
  system->main.gravityModifier = 1.0f;
  system->colorOverLifetime.enabled = true;
  system->sizeOverLifetime.enabled = true;
  system->sizeOverLifetime.end = 0.0f;
  // The object faces up (+y): its forward axis is world up.
  system->transform()->position(Vector3(1, 0, 0));
  system->transform()->rotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  Player::Frame();
  system->Emit(1);
  Player::Run(60);  // one second
  ASSERT_EQ(system->particleCount(), 1);
  const ParticleSystem::Particle& p = system->particles().front();
  // Up at 1 unit/s, slowed by gravity: y = t - g t^2 / 2 (by explicit Euler steps).
  EXPECT_NEAR(p.position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.position.y, 1.0f - 9.81f * 0.5f, 0.1f);
  EXPECT_NEAR(system->ColorOf(p).a, 0.5f, 0.02f);
  EXPECT_NEAR(system->SizeOf(p), 0.5f, 0.02f);
}

// A colour gradient and a size curve over the lifetime, in place of the start-to-end blends,
// at a particle's half-life; the "between" modes stay within their bounds and differ from
// particle to particle.
TEST_F(ParticleSystemTest, LifetimeGradientsAndCurvesDriveColourAndSize) {
  ParticleSystem* system = MakeSystem(0.0f, 2.0f);
  system->main.playOnAwake = false;
  system->main.startSize = 2.0f;
  system->colorOverLifetime.enabled = true;
  system->sizeOverLifetime.enabled = true;
  auto gradient = std::make_shared<Gradient>();
  gradient->colorKeys = {
      {Color(1, 1, 1, 1), 0.0f}, {Color(1, 0.5f, 0, 1), 0.5f}, {Color(0, 0, 0, 1), 1.0f}};
  gradient->alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  system->colorOverLifetime.color.mode = 1;
  system->colorOverLifetime.color.gradient = gradient;
  auto curve = std::make_shared<AnimationCurve>(std::vector<Keyframe>{{0.0f, 1.0f}, {1.0f, 0.0f}});
  system->sizeOverLifetime.size.mode = 1;
  system->sizeOverLifetime.size.curve = curve;
  system->sizeOverLifetime.size.curveMultiplier = 3.0f;
  Player::Frame();
  system->Emit(8);
  Player::Run(60);  // one second: half the lifetime
  ASSERT_EQ(system->particleCount(), 8);
  const ParticleSystem::Particle& first = system->particles().front();
  const Color c = system->ColorOf(first);
  EXPECT_NEAR(c.g, 0.5f, 0.02f);
  EXPECT_NEAR(c.b, 0.0f, 0.02f);
  EXPECT_NEAR(c.a, 0.5f, 0.02f);
  EXPECT_NEAR(system->SizeOf(first), 2.0f * 3.0f * 0.5f, 0.05f);

  // Between two constants and between two colours: each particle its own draw.
  system->sizeOverLifetime.size.mode = 3;
  system->sizeOverLifetime.size.constantMin = 0.5f;
  system->sizeOverLifetime.size.constantMax = 1.0f;
  system->colorOverLifetime.color.mode = 2;
  system->colorOverLifetime.color.colorMin = Color(0, 0, 0, 1);
  system->colorOverLifetime.color.colorMax = Color(1, 1, 1, 1);
  float low = 10.0f, high = -10.0f;
  for (const ParticleSystem::Particle& p : system->particles()) {
    const float size = system->SizeOf(p);
    EXPECT_GE(size, 1.0f);
    EXPECT_LE(size, 2.0f);
    EXPECT_NEAR(system->ColorOf(p).r, (size / 2.0f - 0.5f) / 0.5f, 1e-4f)
        << "one draw per particle serves both";
    low = std::min(low, size), high = std::max(high, size);
  }
  EXPECT_GT(high - low, 0.1f);
}

// A size curve follows its keys' tangents and its wrap mode: keys over the first half of
// the lifetime with flat tangents, looped over the second half.
TEST_F(ParticleSystemTest, ASizeCurveFollowsItsTangentsAndWrapMode) {
  ParticleSystem* system = MakeSystem(0.0f, 2.0f);
  system->main.playOnAwake = false;
  system->main.startSize = 1.0f;
  system->sizeOverLifetime.enabled = true;
  auto curve = std::make_shared<AnimationCurve>(std::vector<Keyframe>{{0.0f, 0.0f}, {0.5f, 1.0f}});
  curve->postWrapMode = AnimationCurve::kLoop;
  system->sizeOverLifetime.size.mode = 1;
  system->sizeOverLifetime.size.curve = curve;
  Player::Frame();
  system->Emit(1);
  Player::Run(15);  // a quarter second: an eighth of the lifetime, u = 0.25 on the keys
  ASSERT_EQ(system->particleCount(), 1);
  EXPECT_NEAR(system->SizeOf(system->particles().front()), 0.15625f, 1e-3f)
      << "eased from the first key, not the straight line's 0.25";
  Player::Run(75);  // 1.5 s: three quarters of the lifetime, looped back to u = 0.5
  ASSERT_EQ(system->particleCount(), 1);
  EXPECT_NEAR(system->SizeOf(system->particles().front()), 0.5f, 1e-3f)
      << "the second half repeats the first, not held at the last key";
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsOnlyWithinItsDurationAndNeverPastTheCap) {
  struct Case {
    const char* name;
    bool loop;
    int maxParticles;
    int expected;
  };
  for (const Case& c : {Case{"once", false, 1000, 30}, Case{"capped", true, 12, 12}}) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    ParticleSystem* system = MakeSystem(60.0f, 10.0f);
    system->main.loop = c.loop;
    system->main.duration = 0.5f;
    system->main.maxParticles = c.maxParticles;
    Player::Run(91);
    EXPECT_EQ(system->particleCount(), c.expected);
  }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto positions = [] {
    Engine::Reset();
    ParticleSystem* system = MakeSystem(30.0f, 1.0f);
    system->main.startSpeed = 2.0f;
    Player::Run(20);
    std::vector<Vector3> out;
    for (const auto& p : system->particles())
      out.push_back(p.position);
    return out;
  };
  const std::vector<Vector3> first = positions();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(positions(), first);
}

}  // namespace
}  // namespace engine
