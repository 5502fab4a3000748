// The scene reader on a generated scene: a few thousand scene objects in a hierarchy, with
// colliders, lights, rigid bodies and particle systems, written once by the scene writer
// and read back at once and time-sliced (with the flat and the VR frame budget, on the
// wall clock). Reports objects per second, the frames a time-sliced reading takes (frames
// run back to back, so most of them pass while the worker parses), and the longest frame
// of a time-sliced reading against its budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "core/format/DeserializerComponent.h"
#include "core/format/SerializeDeserialize.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

namespace {

using SD = Quorvanta::SerializeDeserialize;

// The document of a scene of `count` objects: roots of 20 children each, every object with
// a box collider, every tenth with a point light, every twentieth with a rigid body, every
// fiftieth with a particle system.
const std::string& Document(int count) {
  static std::map<int, std::string> documents;
  auto it = documents.find(count);
  if (it != documents.end()) return it->second;
  engine::Engine::Reset();
  engine::SceneObject* root = nullptr;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* object =
        i % 20 == 0 ? engine::SceneObject::Create("Root " + std::to_string(i))
                    : engine::SceneObject::Create("Part " + std::to_string(i), root->transform());
    if (i % 20 == 0) root = object;
    object->transform()->localPosition(engine::Vector3(0.1f * i, 1.0f, -0.5f * (i % 7)));
    object->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1, 0.5f, 0.25f);
    if (i % 10 == 0) object->AddComponent<engine::Light>()->range = 4.0f;
    if (i % 20 == 0) object->AddComponent<engine::Rigidbody>()->isKinematic = true;
    if (i % 50 == 0) object->AddComponent<engine::ParticleSystem>()->main.duration = 2.0f;
  }
  std::string text = SD::SerializeScene(engine::SceneManager::GetActiveScene());
  engine::Engine::Reset();
  return documents.emplace(count, std::move(text)).first->second;
}

void ReadAtOnce(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& text = Document(count);
  engine::LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    state.ResumeTiming();
    SD::DeserializeScene(text, /*loadAsync=*/false);
  }
  state.counters["objects_per_second"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ReadTimeSliced(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool vr = state.range(1) != 0;
  const std::string& text = Document(count);
  engine::LogCapture quiet;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    engine::Time::UseRealClock();
    engine::Application::isVR(vr);
    state.ResumeTiming();
    SD::DeserializeScene(text, /*loadAsync=*/true);
    while (SD::IsLoading()) {
      engine::Player::Frame();
      ++frames;
    }
  }
  state.counters["objects_per_second"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

// The frames of a time-sliced reading in VR (24 ms budget), on the wall clock, frames
// back to back. The frame that calls DeserializeScene counts as one of the reading's
// frames, as it does in the scenario loader. Reports, as the largest over all iterations:
// the longest frame, how far it went over the budget, the longest frame before the last
// (the parse and the sliced passes) and the last frame (the one that enables the objects);
// and the frames taken, most of them while the worker parses.
void LongestFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  const int count = static_cast<int>(state.range(0));
  const std::string& document = Document(count);
  engine::LogCapture quiet;
  double sliced = 0.0;
  double last = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    // The id maps of the previous iteration's reading go with the old world; freeing them
    // is not part of this reading.
    SD::CleanStaticVars();
    engine::Time::UseRealClock();
    engine::Application::isVR(true);
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    SD::DeserializeScene(document, /*loadAsync=*/true);
    engine::Player::Frame();
    ++frames;
    double frame = since(start);
    while (SD::IsLoading()) {
      sliced = std::max(sliced, frame);
      start = Clock::now();
      engine::Player::Frame();
      ++frames;
      frame = since(start);
    }
    last = std::max(last, frame);
  }
  const double longest = std::max(sliced, last);
  state.counters["longest_frame_ms"] = longest;
  state.counters["over_budget_ms"] =
      longest - static_cast<double>(Quorvanta::DeserializerComponent::vrMsFrameTimeout);
  state.counters["longest_sliced_frame_ms"] = sliced;
  state.counters["last_frame_ms"] = last;
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

BENCHMARK(ReadAtOnce)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTimeSliced)
    ->ArgsProduct({{1000, 4000}, {0, 1}})
    ->ArgNames({"objects", "vr"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LongestFrame)
    ->Arg(4000)
    ->Arg(64000)
    ->ArgName("objects")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
