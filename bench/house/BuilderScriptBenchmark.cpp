// A builder script of 1,000, 3,000 and 9,000 walls run through the authoring host: a grid
// of square rooms, each drawn as a chain of four walls whose corners the neighbouring
// rooms snap to. Reports the time per script and, from the second size on, the growth
// exponent of the processor time against the first size (1 is linear, 2 quadratic).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "house/HouseModel.h"
#include "house/builder/AuthoringHost.h"

namespace {

namespace H = Quorvanta::House;
using Json = H::AuthoringHost::Json;

Json RoomsScript(int walls) {
  const int rooms = walls / 4;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
  constexpr float kSide = 3.0f;
  Json steps = Json::array({Json{{"state", "ModPlaceWallState"}}});
  for (int room = 0; room < rooms; ++room) {
    const float x = static_cast<float>(room % columns) * kSide;
    const float z = static_cast<float>(room / columns) * kSide;
    const float corners[5][2] = {
        {x, z}, {x + kSide, z}, {x + kSide, z + kSide}, {x, z + kSide}, {x, z}};
    steps.push_back(Json{{"click", {corners[0][0], 0, corners[0][1]}}});
    for (int i = 1; i < 5; ++i)
      steps.push_back(Json{{"click", {corners[i][0], 0, corners[i][1]}}, {"shift", true}});
    steps.push_back(Json{{"click", {x, 0, z}}, {"button", 1}});
  }
  return Json{{"level", "Level 1"}, {"steps", steps}};
}

void BuilderScript(benchmark::State& state) {
  static std::map<int64_t, double> secondsBySize;
  engine::LogCapture quiet;
  const int walls = static_cast<int>(state.range(0));
  const Json script = RoomsScript(walls);
  double seconds = 0.0;
  int64_t runs = 0;
  size_t built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    auto host = std::make_unique<H::AuthoringHost>();
    std::string error;
    if (!host->Open("", &error)) state.SkipWithError(error.c_str());
    state.ResumeTiming();
    // Processor time: on a shared machine the wall clock also counts other processes.
    const std::clock_t start = std::clock();
    if (!host->RunScript(script, &error)) state.SkipWithError(error.c_str());
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    ++runs;
    state.PauseTiming();
    built = host->house().surfaceList.Count();
    host.reset();
    engine::Engine::Reset();
    state.ResumeTiming();
  }
  const double each = runs > 0 ? seconds / static_cast<double>(runs) : 0.0;
  secondsBySize[walls] = each;
  state.counters["walls"] = static_cast<double>(built);
  const auto first = secondsBySize.begin();
  if (first->first != walls && first->second > 0.0 && each > 0.0) {
    state.counters["exponent"] =
        std::log(each / first->second) /
        std::log(static_cast<double>(walls) / static_cast<double>(first->first));
  }
}

BENCHMARK(BuilderScript)
    ->ArgName("walls")
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(9000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
