// The per-frame update of the sample scene as "quorvanta play" holds it after the load,
// with 0, 16,000 and 64,000 more scene objects, each with a box collider, on a grid below
// the room's floor. The pointer rests in the middle of the screen, so the pointer device
// searches (its pick ray, sight lines and see-through ray) in every frame, and the fixed
// steps test the scene's triggers. The frames run from inside a learner step of this
// benchmark, on the play's virtual clock, without drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/LearnerSteps.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "interaction/MouseWrapper.h"
#include "tests/support/SamplePlay.h"

namespace {

using Quorvanta::App::LearnerContext;
using Quorvanta::App::LearnerOutcome;
using Quorvanta::App::LearnerSteps;
using Quorvanta::InteractionSystem::MouseWrapper;

benchmark::State* running = nullptr;
bool measured = false;

void AddObjects(int count) {
  engine::SceneObject* group = engine::SceneObject::Create("Extra objects");
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* object =
        engine::SceneObject::Create("Extra " + std::to_string(i), group->transform());
    // 256 a row, 0.5 m apart, in layers 1 m apart from 2 m below the floor down.
    const float x = -64.0f + 0.5f * static_cast<float>(i % 256);
    const float z = -64.0f + 0.5f * static_cast<float>((i / 256) % 256);
    const float y = -2.0f - static_cast<float>(i / 65536);
    object->transform()->position(engine::Vector3(x, y, z));
    object->AddComponent<engine::BoxCollider>()->size = engine::Vector3(0.3f, 0.3f, 0.3f);
  }
}

LearnerOutcome Frames(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                      LearnerContext& context) {
  if (running == nullptr) return {false, "not benchmarking"};
  benchmark::State& state = *running;
  measured = true;
  AddObjects(argument.get<int>());
  MouseWrapper::playbackTesting() = true;
  MouseWrapper::mousePressure() = 0.0f;
  MouseWrapper::mousePosition() =
      engine::Vector3(static_cast<float>(engine::Screen::width()) * 0.5f,
                      static_cast<float>(engine::Screen::height()) * 0.5f, 0.0f);
  // The pointer device rests a moment after the load before it searches again.
  context.Seconds(1.5);
  for (auto _ : state)
    engine::Player::Frame();
  MouseWrapper::playbackTesting() = false;
  return {true, ""};
}

const LearnerSteps::Registrar frames("bench_frame_update", {false, &Frames, {}});

void BM_SampleFrameUpdate(benchmark::State& state) {
  running = &state;
  measured = false;
  // Each play starts in a fresh world (the previous play's platform client is gone).
  engine::Engine::Reset();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-bench-frame-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const qv::test::PlayOutcome outcome = qv::test::PlaySampleLearner(
      folder, R"([{"wait": 2}, {"bench_frame_update": )" + std::to_string(state.range(0)) + "}]");
  std::filesystem::remove_all(folder);
  running = nullptr;
  if (!measured) {
    engine::Log::Error("The play ended with " + std::to_string(outcome.exitCode) + ":\n" +
                       outcome.output.substr(0, 3000));
    state.SkipWithError("the play did not reach the learner's step");
  }
}

}  // namespace

BENCHMARK(BM_SampleFrameUpdate)
    ->Arg(0)
    ->Arg(16000)
    ->Arg(64000)
    ->ArgName("extra_objects")
    // One play per size: the frames run inside it, so the count is fixed.
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
