/*
 * Measures how long the diagram editor takes to redraw a large model, once for its connectors
 * alone and once for everything. LargeModel writes the model as JSON, Editor loads it into a fresh
 * engine and initialises the web editor on it, and each benchmark builds its own Editor before the
 * timed loop, so the setup is not measured.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace {

using namespace Quorvanta::Electrical;

// 200 resistors in a grid, each with three wires to its neighbours (600 connections).
std::string LargeModel() {
  nlohmann::json locales = nlohmann::json::array();
  nlohmann::json wires = nlohmann::json::array();
  constexpr int kNodes = 200;
  for (int i = 0; i < kNodes; ++i) {
    // Twenty resistors form a row, 120 units apart. The integer division picks the row: number 45
    // lies at (600, 240).
    locales.push_back({{"type", "ElectricalComponent"},
                       {"name", "R" + std::to_string(i)},
                       {"cachedEditorPosition", {(i % 20) * 120.0, (i / 20) * 120.0}},
                       {"propertyValues", {{{"name", "resistance"}, {"value", 10}, {"type", 0}}}}});
  }
  for (int i = 0; i < kNodes; ++i) {
    // The modulo wraps the last nodes round to the first, so every index is valid: node 199 is
    // wired to nodes 0, 19 and 6.
    wires.push_back({{"start", {i, 1}}, {"finish", {(i + 1) % kNodes, 0}}});
    wires.push_back({{"start", {i, 0}}, {"finish", {(i + 20) % kNodes, 1}}});
    wires.push_back({{"start", {i, 1}}, {"finish", {(i + 7) % kNodes, 1}}});
  }
  return nlohmann::json{{"locales", locales}, {"localeConnections", wires}}.dump();
}

struct Editor {
  Editor() {
    // Clears what an earlier benchmark left in the engine, so it has to come before the controller
    // is created.
    engine::Engine::Reset();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(LargeModel());
    editor = std::make_unique<EMSWebEditor>(*controller);
    editor->Init();
  }
  SystemController* controller = nullptr;
  std::unique_ptr<EMSWebEditor> editor;
};

void BM_ConnectorRedrawPerFrame(benchmark::State& state) {
  Editor e;
  int64_t frame = 0;
  for (auto _ : state) {
    // Each iteration passes a new frame number, as successive frames would.
    e.editor->RedrawConnectors(++frame);
    benchmark::DoNotOptimize(e.editor->connectors.front()->line.points.data());
  }
  state.counters["connectors"] = static_cast<double>(e.editor->connectors.size());
}
BENCHMARK(BM_ConnectorRedrawPerFrame)->Unit(benchmark::kMicrosecond);

void BM_RedrawAll(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.editor->RedrawAll();
    benchmark::DoNotOptimize(e.editor->locales.data());
  }
  state.counters["locales"] = static_cast<double>(e.editor->locales.size());
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond);

}  // namespace
