#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"
#include "interaction/ActionObjectController.h"
#include "interaction/SimpleAction.h"
#include "interaction/TweenerItem.h"

namespace Quorvanta::InteractionSystem {
namespace {

// A scene of `count` steps, as a large scenario holds them: each on its own object with a
// collider, under a few parents.
void BuildSteps(int count) {
  engine::Engine::Reset();
  engine::SceneObject* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 50 == 0) parent = engine::SceneObject::Create("Panel " + std::to_string(i / 50));
    engine::SceneObject* object = engine::SceneObject::Create("Step", parent->transform());
    object->AddComponent<engine::BoxCollider>();
    object->AddComponent<SimpleAction>()->id = "step-" + std::to_string(i);
  }
}

void BM_RescanActionObjects(benchmark::State& state) {
  BuildSteps(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ActionObjectController::FindAllActionObjects();
    benchmark::DoNotOptimize(ActionObjectController::actionObjects().size());
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_RescanActionObjects)->Arg(2000)->Unit(benchmark::kMillisecond);

// One frame of the tween service with `count` position tweens of interactions running
// (long enough never to finish while measured).
void BM_FrameOfInteractionTweens(benchmark::State& state) {
  engine::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* object = engine::SceneObject::Create("Cover");
    auto* step = object->AddComponent<SimpleAction>();
    step->tweenList.push_back(
        std::make_shared<TweenerItem>(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0),
                                      "On Finish", true, 1.0e6f, TweenerItem::TweenType::Position));
    step->DoTweens("On Finish");
  }
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  for (auto _ : state)
    tweens.Tick(1.0f / 60.0f, 1.0f / 60.0f);
  state.counters["running"] = static_cast<double>(tweens.ActiveIds().size());
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameOfInteractionTweens)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::InteractionSystem
