#include <benchmark/benchmark.h>
#include <klu.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifdef QV_HAVE_EIGEN
#include <Eigen/SparseLU>
#endif

#include "electrical/SystemController.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "electrical/network/KluSystem.h"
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

// --- Whole builds from a definition (parse excluded, source traces included)

std::string Property(const char* name, float value) {
  return std::string("\"propertyValues\":[{\"name\":\"") + name +
         "\",\"value\":" + std::to_string(value) + ",\"type\":0}]";
}

// Definition text for a circuit of resistors between junctions; junction -1 is ground
// (the source's second terminal), junction 0 is the source's first terminal. Each
// junction's terminals are wired to the first terminal that reached it.
class DefinitionText {
 public:
  DefinitionText() {
    locales_.push_back("{\"type\":\"Source\",\"name\":\"V\"," + Property("pd", 12) + "}");
  }
  void Resistor(int a, int b, float ohms) {
    const int index = static_cast<int>(locales_.size());
    locales_.push_back("{\"type\":\"ElectricalComponent\",\"name\":\"R" + std::to_string(index) +
                       "\"," + Property("resistance", ohms) + "}");
    Join(a, index, 0);
    Join(b, index, 1);
  }
  std::string Json() const {
    std::string text = "{\"locales\":[";
    for (size_t i = 0; i < locales_.size(); ++i)
      text += (i ? "," : "") + locales_[i];
    text += "],\"localeConnections\":[";
    for (size_t i = 0; i < wires_.size(); ++i)
      text += (i ? "," : "") + wires_[i];
    return text + "]}";
  }

 private:
  void Join(int junction, int locale, int terminal) {
    std::pair<int, int> anchor{0, junction < 0 ? 1 : 0};
    if (junction > 0) {
      if (static_cast<size_t>(junction) >= anchors_.size()) anchors_.resize(junction + 1, {-1, 0});
      if (anchors_[junction].first < 0) {
        anchors_[junction] = {locale, terminal};
        return;
      }
      anchor = anchors_[junction];
    }
    wires_.push_back("{\"start\":[" + std::to_string(anchor.first) + "," +
                     std::to_string(anchor.second) + "],\"finish\":[" + std::to_string(locale) +
                     "," + std::to_string(terminal) + "]}");
  }
  std::vector<std::string> locales_;
  std::vector<std::string> wires_;
  std::vector<std::pair<int, int>> anchors_;
};

// The ladder of BuildLadder: `nodes` circuit nodes.
std::string LadderDefinition(int nodes) {
  DefinitionText d;
  for (int j = 0; j + 2 < nodes; ++j) {
    d.Resistor(j, j + 1, 10.0f);
    d.Resistor(j + 1, -1, 100.0f);
  }
  return d.Json();
}

// A side x side mesh fed at one corner, the opposite corner grounded through 1 ohm.
std::string MeshDefinition(int side) {
  DefinitionText d;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const int here = r * side + c;
      if (c + 1 < side) d.Resistor(here, here + 1, 10.0f + static_cast<float>(here % 7));
      if (r + 1 < side) d.Resistor(here, here + side, 20.0f + static_cast<float>(here % 5));
    }
  }
  d.Resistor(side * side - 1, -1, 1.0f);
  return d.Json();
}

void BM_Build(benchmark::State& state, const std::string& json) {
  engine::Engine::Reset();
  auto* controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
  const std::shared_ptr<SystemDefinition> definition = DefinitionFormat::ReadSystemDefinition(json);
  for (auto _ : state) {
    controller->systemDefinition = definition;
    controller->BuildSystem();
  }
  if (!controller->systemReady) state.SkipWithError("the model did not build");
  state.counters["nodes"] = static_cast<double>(controller->nodes.size());
}
void BM_BuildLadder(benchmark::State& state) {
  BM_Build(state, LadderDefinition(static_cast<int>(state.range(0))));
}
void BM_BuildMesh(benchmark::State& state) {
  BM_Build(state, MeshDefinition(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildLadder)
    ->Arg(100)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMesh)->DenseRange(5, 20, 5)->Unit(benchmark::kMillisecond);

// --- One source's trace and fold alone, on a built model (what a build spends on it)

void BM_Trace(benchmark::State& state, const std::string& json) {
  engine::Engine::Reset();
  auto* controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
  controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(json);
  controller->BuildSystem();
  const auto source = std::dynamic_pointer_cast<Source>(controller->allSources.front());
  for (auto _ : state)
    benchmark::DoNotOptimize(source->TraceNetwork());
  state.counters["nodes"] = static_cast<double>(controller->nodes.size());
  state.counters["folded"] = source->folded() ? 1 : 0;
}
void BM_TraceLadder(benchmark::State& state) {
  BM_Trace(state, LadderDefinition(static_cast<int>(state.range(0))));
}
void BM_TraceMesh(benchmark::State& state) {
  BM_Trace(state, MeshDefinition(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TraceLadder)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceMesh)->DenseRange(3, 10)->Unit(benchmark::kMillisecond);

// --- The values solve against a sparse LU of the same matrix

#ifdef QV_HAVE_EIGEN
// The controller's system, stamped as the solve stamps it (every node solved).
Eigen::SparseMatrix<double> StampedMatrix(const SystemController& c, Eigen::VectorXd& b) {
  const int potentials = static_cast<int>(c.nodes.size()) - 1;
  const int n = potentials + static_cast<int>(c.allSources.size());
  std::vector<Eigen::Triplet<double>> entries;
  b = Eigen::VectorXd::Zero(n);
  for (const auto& node : c.allComponents) {
    const auto* part = dynamic_cast<const ElectricalComponent*>(node.get());
    if (part == nullptr || dynamic_cast<const Switch*>(part) != nullptr) continue;
    const double g = 1.0f / std::max(part->GetProperty(Measurable::resistance)->GetValue(), 1e-4f);
    const int p = part->nodeOf(0) - 1;
    const int q = part->nodeOf(1) - 1;
    if (p >= 0) entries.emplace_back(p, p, g);
    if (q >= 0) entries.emplace_back(q, q, g);
    if (p >= 0 && q >= 0) {
      entries.emplace_back(p, q, -g);
      entries.emplace_back(q, p, -g);
    }
  }
  for (size_t i = 0; i < c.allSources.size(); ++i) {
    const auto* source = dynamic_cast<const ElectricalComponent*>(c.allSources[i].get());
    const int k = potentials + static_cast<int>(i);
    const int p = source->nodeOf(0) - 1;
    const int q = source->nodeOf(1) - 1;
    if (p >= 0) entries.emplace_back(p, k, 1.0), entries.emplace_back(k, p, 1.0);
    if (q >= 0) entries.emplace_back(q, k, -1.0), entries.emplace_back(k, q, -1.0);
    b[k] = source->GetProperty(Measurable::pd)->GetValue();
  }
  Eigen::SparseMatrix<double> a(n, n);
  a.setFromTriplets(entries.begin(), entries.end());
  a.makeCompressed();
  return a;
}

// A values re-solve by the sparse reference: numeric factorisation and solve, with the
// pattern analysed once beforehand (the system's own solve also stamps the matrix).
void BM_SparseReference(benchmark::State& state, void (*build)(BenchModel&, int)) {
  BenchModel m;
  build(m, static_cast<int>(state.range(0)));
  state.counters["nodes"] = static_cast<double>(m.Finish());
  Eigen::VectorXd b;
  const Eigen::SparseMatrix<double> a = StampedMatrix(*m.controller, b);
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  lu.analyzePattern(a);
  for (auto _ : state) {
    lu.factorize(a);
    Eigen::VectorXd y = lu.solve(b);
    benchmark::DoNotOptimize(y.data());
  }
}
void BM_SparseReferenceLadder(benchmark::State& state) {
  BM_SparseReference(state, &BuildLadder);
}
void BM_SparseReferenceMesh(benchmark::State& state) {
  BM_SparseReference(state, &BuildMesh);
}
BENCHMARK(BM_SparseReferenceLadder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparseReferenceMesh)->Arg(1025)->Arg(5042)->Unit(benchmark::kMicrosecond);
#endif

// --- A frame with changed values at 1,000 and 5,000 nodes against the sparse LUs of the
// same matrix, in one run: the solve and the refresh of every pd and current
// (BM_FrameValues), the solve alone (BM_Solve), KLU's restamp, refactorisation and solve
// of the controller's own stamped system with its analysis kept (BM_KluRefactor), and
// the Eigen SparseLU reference (BM_SparseReference).

void BM_FrameValues(benchmark::State& state, void (*build)(BenchModel&, int)) {
  BenchModel m;
  build(m, static_cast<int>(state.range(0)));
  state.counters["nodes"] = static_cast<double>(m.Finish());
  engine::Player::Run(2);
  const std::shared_ptr<PhysicalProperty> r = m.parts.front()->GetProperty(Measurable::resistance);
  float ohms = 10.0f;
  for (auto _ : state) {
    ohms = ohms == 10.0f ? 11.0f : 10.0f;
    r->SetValue(ohms);  // queues a values solve
    engine::Player::Frame();
  }
}
void BM_FrameValuesLadder(benchmark::State& state) {
  BM_FrameValues(state, &BuildLadder);
}
void BM_FrameValuesMesh(benchmark::State& state) {
  BM_FrameValues(state, &BuildMesh);
}

void BM_Solve(benchmark::State& state, void (*build)(BenchModel&, int)) {
  BenchModel m;
  build(m, static_cast<int>(state.range(0)));
  state.counters["nodes"] = static_cast<double>(m.Finish());
  const std::shared_ptr<PhysicalProperty> r = m.parts.front()->GetProperty(Measurable::resistance);
  float ohms = 10.0f;
  for (auto _ : state) {
    ohms = ohms == 10.0f ? 11.0f : 10.0f;
    r->PhysicalProperty::SetValue(ohms);  // no queued solve: the solve runs here
    benchmark::DoNotOptimize(m.controller->AnalyzeNetwork());
  }
}
void BM_SolveLadder(benchmark::State& state) {
  BM_Solve(state, &BuildLadder);
}
void BM_SolveMesh(benchmark::State& state) {
  BM_Solve(state, &BuildMesh);
}

// KLU alone on the controller's stamped system: the values put into the compressed
// columns from the entries, refactorisation on the kept analysis and pivots, and solve.
void BM_KluRefactor(benchmark::State& state, void (*build)(BenchModel&, int)) {
  BenchModel m;
  build(m, static_cast<int>(state.range(0)));
  state.counters["nodes"] = static_cast<double>(m.Finish());
  const KluSystem& system = m.controller->MNA;
  const int n = static_cast<int>(system.size());
  std::vector<KluSystem::Entry> entries = system.entries();
  std::vector<std::pair<uint64_t, size_t>> keyed;
  for (size_t i = 0; i < entries.size(); ++i)
    keyed.emplace_back(uint64_t{entries[i].column} << 32 | entries[i].row, i);
  std::sort(keyed.begin(), keyed.end());
  std::vector<int> ap(static_cast<size_t>(n) + 1, 0), ai, slot(entries.size());
  for (size_t k = 0; k < keyed.size(); ++k) {
    if (k == 0 || keyed[k].first != keyed[k - 1].first) {
      ai.push_back(static_cast<int>(keyed[k].first & 0xffffffffu));
      ++ap[(keyed[k].first >> 32) + 1];
    }
    slot[keyed[k].second] = static_cast<int>(ai.size() - 1);
  }
  for (int j = 0; j < n; ++j)
    ap[static_cast<size_t>(j) + 1] += ap[static_cast<size_t>(j)];
  std::vector<double> ax(ai.size(), 0.0), b(static_cast<size_t>(n));
  klu_common common;
  klu_defaults(&common);
  klu_symbolic* symbolic = klu_analyze(n, ap.data(), ai.data(), &common);
  for (size_t i = 0; i < entries.size(); ++i)
    ax[static_cast<size_t>(slot[i])] += entries[i].value;
  klu_numeric* numeric = klu_factor(ap.data(), ai.data(), ax.data(), symbolic, &common);
  if (numeric == nullptr) state.SkipWithError("KLU could not factorise the system");
  for (auto _ : state) {
    std::fill(ax.begin(), ax.end(), 0.0);
    for (size_t i = 0; i < entries.size(); ++i)
      ax[static_cast<size_t>(slot[i])] += entries[i].value;
    klu_refactor(ap.data(), ai.data(), ax.data(), symbolic, numeric, &common);
    std::copy(system.rightSide().begin(), system.rightSide().end(), b.begin());
    klu_solve(symbolic, numeric, n, 1, b.data(), &common);
    benchmark::DoNotOptimize(b.data());
  }
  klu_free_numeric(&numeric, &common);
  klu_free_symbolic(&symbolic, &common);
}
void BM_KluRefactorLadder(benchmark::State& state) {
  BM_KluRefactor(state, &BuildLadder);
}
void BM_KluRefactorMesh(benchmark::State& state) {
  BM_KluRefactor(state, &BuildMesh);
}
BENCHMARK(BM_KluRefactorLadder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveLadder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameValuesLadder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KluRefactorMesh)->Arg(1025)->Arg(5042)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveMesh)->Arg(1025)->Arg(5042)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameValuesMesh)->Arg(1025)->Arg(5042)->Unit(benchmark::kMicrosecond);

// --- Peak memory of a large model (run each alone: the peak is the process's)

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A 10,000-node ladder built straight into the controller and solved (no trace).
void BM_PeakMemorySolve(benchmark::State& state) {
  for (auto _ : state) {
    BenchModel m;
    BuildLadder(m, static_cast<int>(state.range(0)));
    state.counters["nodes"] = static_cast<double>(m.Finish());
  }
  state.counters["peakMB"] = PeakMegabytes();
}
// The same ladder built from its definition: every build step, the trace included.
void BM_PeakMemoryBuild(benchmark::State& state) {
  const std::string json = LadderDefinition(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::Engine::Reset();
    auto* controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(json);
    controller->BuildSystem();
    state.counters["nodes"] = static_cast<double>(controller->nodes.size());
  }
  state.counters["peakMB"] = PeakMegabytes();
}
BENCHMARK(BM_PeakMemorySolve)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryBuild)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvanta::Electrical
