/*
 * Measures drawing and animating the wires of a large diagram, and how many redraws a change of
 * current causes. Diagram builds the electrical system from JSON, places an icon for each
 * resistor, adds wires between the icons and collects the terminals' current properties. The
 * benchmarks each make their own Diagram outside the timed loop. Two of them also draw the wires
 * once beforehand, so that the first drawing is neither timed nor counted.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagrams/DiagramTerminal.h"
#include "diagrams/DiagramWire.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "resource_ui/PropertyDataKinds.h"

namespace {

using namespace Quorvanta;
using namespace Quorvanta::UI::ResourceUI;

constexpr int kIcons = 200;
constexpr int kWires = 500;

// 200 resistors drawn as icons on a 200 x 150 grid, 500 wires between their terminals with
// three corners each (1,500 corners).
struct Diagram {
  Diagram() {
    engine::Engine::Reset();
    controller = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
    nlohmann::json locales = nlohmann::json::array();
    for (int i = 0; i < kIcons; ++i) {
      locales.push_back(
          {{"type", "ElectricalComponent"},
           {"name", "R" + std::to_string(i)},
           {"propertyValues", {{{"name", "resistance"}, {"value", 10}, {"type", 0}}}}});
    }
    // The electrical model has no connections; the wires added further down are given to the
    // diagram alone.
    const std::string text =
        nlohmann::json{{"locales", locales}, {"localeConnections", nlohmann::json::array()}}.dump();
    controller->systemDefinition = Electrical::DefinitionFormat::ReadSystemDefinition(text);
    controller->BuildSystem();
    diagram = std::make_unique<WireDiagram>();
    diagram->SetOverlayGridSize({200, 150});
    for (int i = 0; i < kIcons; ++i) {
      PropertyBag record = {std::make_shared<IntArrayPropertyData>(
          "locale", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{i}))};
      // Twenty icons form a row, 10 cells apart across and 15 down: icon 45 goes to (50, 30). The
      // last one, 199, starts at (190, 135) and with its size of 4 by 3 still lies inside the
      // grid.
      diagram->AddLocaleIcon(
          record, {static_cast<float>((i % 20) * 10), static_cast<float>((i / 20) * 15)}, {4, 3});
    }
    for (int w = 0; w < kWires; ++w) {
      auto record = std::make_shared<WirePropertyData>();
      record->key = "w" + std::to_string(w);
      const int a = w % kIcons;
      // Spreads the ends over the icons: wire 10 runs from icon 10 to icon 73. The two ends never
      // fall on the same icon, because their difference, 6w + 3 before wrapping, is odd and so no
      // multiple of 200.
      const int b = (w * 7 + 3) % kIcons;
      record->startLocInd = std::vector<int32_t>{a};
      record->startTermInd = 1;
      record->endLocInd = std::vector<int32_t>{b};
      record->endTermInd = 0;
      // The three corners make one horizontal and one vertical stretch. Wire 10 goes from (130,
      // 110) to (50, 110) and then to (50, 30); the modulo keeps every corner on the grid.
      const float x = static_cast<float>((w * 13) % 200);
      const float y = static_cast<float>((w * 11) % 150);
      *record->corners = {{x, y},
                          {static_cast<float>((w * 5) % 200), y},
                          {static_cast<float>((w * 5) % 200), static_cast<float>((w * 3) % 150)}};
      *record->colors = {engine::Color(1, 0, 0, 1), engine::Color(1, 1, 1, 1)};
      // Every third wire, starting with wire 0, has the flag set, which makes 167 of the 500.
      record->overlap = w % 3 == 0;
      diagram->MakeNewWire(record);
    }
    for (int i = 0; i < kIcons; ++i) {
      for (int t = 0; t < 2; ++t) {
        auto current = std::static_pointer_cast<Electrical::Terminal>(
                           controller->GetLocale(std::vector<int32_t>{i, t}))
                           ->currentProperty();
        // Detaches the current from the properties it is derived from, so that a benchmark can set
        // its value by hand.
        current->ClearDependencies();
        // The order matters to the code that reads this list: terminal t of icon i is at index 2 *
        // i + t.
        currents.push_back(current);
      }
    }
  }
  Electrical::SystemController* controller = nullptr;
  std::unique_ptr<WireDiagram> diagram;
  std::vector<std::shared_ptr<Electrical::DependentPhysicalProperty>> currents;
};

void BM_RedrawDiagramWires(benchmark::State& state) {
  Diagram d;
  for (auto _ : state) {
    // Marks the wires as changed before each redraw, so that every iteration has drawing to do.
    d.diagram->SetDiagramWiresDirty();
    benchmark::DoNotOptimize(d.diagram->RedrawDiagramWires());
  }
}
BENCHMARK(BM_RedrawDiagramWires)->Unit(benchmark::kMillisecond);

void BM_AnimateWires(benchmark::State& state) {
  Diagram d;
  d.diagram->SetDiagramWiresDirty();
  d.diagram->RedrawDiagramWires();
  double t = 0;
  for (auto _ : state) {
    // Advances the time by one frame at 60 frames per second, so each iteration animates a new
    // moment.
    t += 1.0 / 60.0;
    d.diagram->AnimateWires(t, 1200, 900, false);
    benchmark::DoNotOptimize(d.diagram->horizontalAnimationUv);
  }
}
BENCHMARK(BM_AnimateWires)->Unit(benchmark::kMicrosecond);

// Current through the first 100 wires' terminals switches on and off; the redraws that
// follow are counted per switch (one raster pass however many wires changed).
void BM_FlowFlipRedraws(benchmark::State& state) {
  Diagram d;
  d.diagram->SetDiagramWiresDirty();
  d.diagram->RedrawDiagramWires();
  bool on = false;
  int64_t flips = 0;
  // Taken after the first drawing, so that only redraws caused by the switches enter the counter.
  const int32_t before = d.diagram->redraws;
  for (auto _ : state) {
    on = !on;
    for (int w = 0; w < 100; ++w) {
      // Picks terminal 1 of the wire's start icon and, in the next line, terminal 0 of its end
      // icon, matching the indices given to the wires: for w = 10 these are entries 21 and 146.
      // Wires w + 200 and w + 400 have the same ends, so they share these terminals.
      d.currents[static_cast<size_t>(2 * (w % kIcons) + 1)]->SetValue(on ? 1.0f : 0.0f);
      d.currents[static_cast<size_t>(2 * ((w * 7 + 3) % kIcons))]->SetValue(on ? 1.0f : 0.0f);
    }
    // Called twice per switch so that the counter also shows whether a redraw leaves work for the
    // next call: 1 per switch means that the second call added no redraw.
    d.diagram->RedrawDiagramWires();
    d.diagram->RedrawDiagramWires();
    ++flips;
  }
  state.counters["redraws_per_flip"] =
      static_cast<double>(d.diagram->redraws - before) / static_cast<double>(flips);
}
BENCHMARK(BM_FlowFlipRedraws)->Unit(benchmark::kMillisecond);

}  // namespace
