#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/components/Source.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"

namespace Quorvanta::Electrical {
namespace {

// A model built straight into the controller (no definition, so no source trace): a
// 12 V source and resistors, with circuit junctions made of terminals wired together.
class BenchModel {
 public:
  BenchModel() {
    engine::Engine::Reset();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    controller->systemDefinition = std::make_shared<SystemDefinition>();
    source = Source::WithVoltage("V", 12);
    Add(source, true);
  }

  // A resistor between junctions a and b (-1: the source's negative side, ground).
  void Resistor(int a, int b, float ohms) {
    auto part = Locale::New<ElectricalComponent>();
    part->GetProperty(Measurable::resistance)->SetValue(ohms);
    Add(part, false);
    Join(a, part->terminal(0));
    Join(b, part->terminal(1));
  }
  // Numbers the circuit and makes the model ready; returns the circuit's node count.
  size_t Finish() {
    controller->MakeGraph();
    controller->systemReady = true;
    controller->UpdateElectricalPropertiesImmediately();
    controller->queueUpdateElectricalValues = false;
    return controller->nodes.size();
  }

  SystemController* controller = nullptr;
  std::shared_ptr<Source> source;
  std::vector<std::shared_ptr<ElectricalComponent>> parts;

 private:
  void Add(const std::shared_ptr<ElectricalComponent>& node, bool isSource) {
    controller->locales.push_back(node);
    (isSource ? controller->allSources : controller->allComponents).push_back(node);
    for (const auto& t : node->allTerminals())
      controller->allTerminals.push_back(t);
    if (!isSource) parts.push_back(node);
  }
  void Join(int junction, const std::shared_ptr<Terminal>& t) {
    if (junction < 0) {
      t->ConnectTo(source->terminal(1));
      return;
    }
    if (static_cast<size_t>(junction) >= anchors_.size()) anchors_.resize(junction + 1);
    if (anchors_[junction]) {
      t->ConnectTo(anchors_[junction]);
    } else {
      anchors_[junction] = t;
      if (junction == 0) t->ConnectTo(source->terminal(0));
    }
  }
  std::vector<std::shared_ptr<Terminal>> anchors_;
};

// A ladder: junction 0 on the source, a series resistor from each junction to the next,
// a shunt from each to ground. Junctions plus ground make `nodes` circuit nodes.
void BuildLadder(BenchModel& m, int nodes) {
  for (int j = 0; j + 2 < nodes; ++j) {
    m.Resistor(j, j + 1, 10.0f);
    m.Resistor(j + 1, -1, 100.0f);
  }
}

// A square mesh of junctions joined to their right and lower neighbours; the source
// feeds one corner and the opposite corner is grounded.
void BuildMesh(BenchModel& m, int nodes) {
  const int side = std::max(2, static_cast<int>(std::lround(std::sqrt(nodes - 1.0))));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const int here = r * side + c;
      if (c + 1 < side) m.Resistor(here, here + 1, 10.0f + static_cast<float>(here % 7));
      if (r + 1 < side) m.Resistor(here, here + side, 20.0f + static_cast<float>(here % 5));
    }
  }
  m.Resistor(side * side - 1, -1, 1.0f);
}

void BM_AnalyzeNetwork(benchmark::State& state, void (*build)(BenchModel&, int)) {
  BenchModel m;
  build(m, static_cast<int>(state.range(0)));
  state.counters["nodes"] = static_cast<double>(m.Finish());
  for (auto _ : state)
    benchmark::DoNotOptimize(m.controller->AnalyzeNetwork());
}

void BM_AnalyzeNetworkLadder(benchmark::State& state) {
  BM_AnalyzeNetwork(state, &BuildLadder);
}
void BM_AnalyzeNetworkMesh(benchmark::State& state) {
  BM_AnalyzeNetwork(state, &BuildMesh);
}
BENCHMARK(BM_AnalyzeNetworkLadder)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyzeNetworkMesh)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

void BM_AnalyzeNetworkSample(benchmark::State& state) {
  engine::Engine::Reset();
  auto* controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/SystemDefinition.json");
  std::stringstream text;
  text << in.rdbuf();
  controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(text.str());
  controller->BuildSystem();
  if (!controller->systemReady) state.SkipWithError("the sample did not build");
  state.counters["nodes"] = static_cast<double>(controller->nodes.size());
  for (auto _ : state)
    benchmark::DoNotOptimize(controller->AnalyzeNetwork());
}
BENCHMARK(BM_AnalyzeNetworkSample)->Unit(benchmark::kMicrosecond);

// One frame in which a resistance changed (a values solve, with every pd and current
// refreshing) or a wire was made (a network rebuild), on a ladder.
void BM_FrameResolve(benchmark::State& state, bool rebuild) {
  BenchModel m;
  BuildLadder(m, static_cast<int>(state.range(0)));
  state.counters["nodes"] = static_cast<double>(m.Finish());
  engine::Player::Run(2);
  const std::shared_ptr<PhysicalProperty> r = m.parts.front()->GetProperty(Measurable::resistance);
  float ohms = 10.0f;
  for (auto _ : state) {
    ohms = ohms == 10.0f ? 11.0f : 10.0f;
    r->SetValue(ohms);  // queues a values solve
    if (rebuild) m.controller->UpdateNetworks();
    engine::Player::Frame();
  }
}
void BM_FrameValuesResolve(benchmark::State& state) {
  BM_FrameResolve(state, false);
}
void BM_FrameNetworkRebuild(benchmark::State& state) {
  BM_FrameResolve(state, true);
}
BENCHMARK(BM_FrameValuesResolve)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNetworkRebuild)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::Electrical
