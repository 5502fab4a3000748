/*
 * Measures what open property overlays add to solving a circuit. Both benchmarks build the same
 * Circuit and time the same Resolve, one without overlays and one with value texts and dials bound
 * to the loads, so the difference between the two times is the overlays' share. The constructor
 * builds the electrical system first and opens the overlays afterwards, because their bindings
 * name locales of that system. Resolve then changes the source voltage and solves at once, within
 * the timed loop.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagrams/overlays/PropertyBinding.h"
#include "diagrams/overlays/PropertyOverlayElementData.h"
#include "diagrams/overlays/PropertyOverlayElementView.h"
#include "electrical/ElectricalEnums.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/image/ImageElementData.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/views/ResourceWindowData.h"

namespace {

using namespace Quorvanta;
using namespace Quorvanta::UI::ResourceUI;

constexpr int kLoads = 150;
// Overlay i is bound to load i + 1, so neither this count nor kDials may exceed kLoads.
constexpr int kValues = 100;
constexpr int kDials = 50;

// A source feeding 150 resistors in parallel, so that every resistor's pd and current
// change with the source's voltage; with `overlays`, an open image element on which 100
// value overlays follow the resistors' pd and 50 dials (half circular, half linear) their
// currents.
struct Circuit {
  explicit Circuit(bool overlays) {
    engine::Engine::Reset();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    nlohmann::json locales = nlohmann::json::array();
    nlohmann::json wires = nlohmann::json::array();
    locales.push_back({{"type", "Source"},
                       {"name", "V"},
                       {"propertyValues", {{{"name", "pd"}, {"value", 120}, {"type", 0}}}}});
    // Starts at 1 because index 0 is the source; the loop number is therefore also the load's
    // index in the wires and bindings. The resistances run from 11 to 160, so the loads carry
    // different currents.
    for (int i = 1; i <= kLoads; ++i) {
      locales.push_back(
          {{"type", "ElectricalComponent"},
           {"name", "R" + std::to_string(i)},
           {"propertyValues", {{{"name", "resistance"}, {"value", 10 + i}, {"type", 0}}}}});
      // Joins the first terminals of source and load, then their second ones, which puts every
      // load directly across the source. Terminal 1 of the source is also the ground.
      wires.push_back({{"start", {0, 0}}, {"finish", {i, 0}}});
      wires.push_back({{"start", {i, 1}}, {"finish", {0, 1}}});
    }
    const std::string text = nlohmann::json{
        {"locales", locales},
        {"localeConnections", wires},
        {"groundTerminal",
         {0, 1}}}.dump();
    controller = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
    controller->systemDefinition = Electrical::DefinitionFormat::ReadSystemDefinition(text);
    controller->BuildSystem();
    // Relies on the source being the first locale and on its pd being given in the definition
    // above; Resolve later drives the circuit through this property.
    source = controller->locales[0]->properties.find(Electrical::Measurable::pd)->second;
    if (overlays) Open();
  }

  void Open() {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
    auto* loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    auto window = std::make_shared<ResourceWindowData>("Wiring");
    loader->sceneData.push_back(window);
    engine::Player::Run(1);
    auto image = std::make_shared<ImageElementData>("Diagram");
    image->SetPropertyData(std::make_shared<Vector2PropertyData>(ImageElementView::kOverlayGridSize,
                                                                 engine::Vector2(30.0f, 20.0f)));
    loader->sceneData.push_back(image);
    window->childrenIDs.push_back(image->id);
    image->Draw(canvas->transform(), true);
    // Sets the binding's path and property before the record is drawn, and enters the record in
    // the scene data and among the image's children first. The path is a list with one index, the
    // load's place among the locales.
    const auto add = [&](const std::shared_ptr<UIData>& record, int load, const char* property) {
      PropertyBinding::LocalePath(*record, {load});
      PropertyBinding::PropertyName(*record, property);
      loader->sceneData.push_back(record);
      image->childrenIDs.push_back(record->id);
      record->Draw(image->imageView()->contentParent.get(), true);
    };
    for (int i = 0; i < kValues; ++i) {
      // The label number and the bound load are both i + 1, so the first text is "R1: {0} V" on
      // load 1, with {0} as the place for the value.
      auto value =
          std::make_shared<PropertyOverlayElementData>("R" + std::to_string(i + 1) + ": {0} V");
      add(value, i + 1, "pd");
      values.push_back(value);
    }
    for (int i = 0; i < kDials; ++i) {
      auto dial = std::make_shared<PropertyDialOverlayElementData>("");
      dial->dialType(i % 2 == 0 ? PropertyDialOverlayElementData::kCircular
                                : PropertyDialOverlayElementData::kLinear);
      // The range covers the currents of the fifty loads shown: at 120 V load 1 with resistance 11
      // carries about 10.9, and load 50 with resistance 60 carries 2.
      dial->scale({0.0f, 20.0f});
      dial->margin(0.125f);
      add(dial, i + 1, "current");
    }
  }

  // The source's voltage steps between 120 V and 121 V and the circuit is solved again;
  // every followed property changes, so every overlay's handler runs inside the solve.
  void Resolve() {
    // Starting from false, the first call sets 121 V, the next 120 V, and so on. Setting the same
    // voltage again would leave the followed properties unchanged and give the overlays nothing to
    // do.
    high = !high;
    source->SetValue(high ? 121.0f : 120.0f);
    controller->UpdateElectricalPropertiesImmediately();
  }

  Electrical::SystemController* controller = nullptr;
  std::shared_ptr<Electrical::PhysicalProperty> source;
  std::vector<std::shared_ptr<PropertyOverlayElementData>> values;
  bool high = false;
};

// The baseline: the same circuit and the same voltage steps with no canvas or overlays created.
void BM_ResolveWithoutOverlays(benchmark::State& state) {
  Circuit c(false);
  for (auto _ : state)
    c.Resolve();
}
BENCHMARK(BM_ResolveWithoutOverlays)->Unit(benchmark::kMicrosecond);

// The same solve with the overlays open: the difference to the one above is what the value
// texts and needles add per solve (target: under 0.2 ms).
void BM_ResolveWithOverlays(benchmark::State& state) {
  Circuit c(true);
  const auto* first =
      dynamic_cast<PropertyOverlayElementView*>(c.values.front()->resourceElement.get());
  // Stops with an error if the first overlay has no view or follows no property, since the loop
  // would otherwise time a solve without overlay work and report it as the cost with overlays.
  if (first == nullptr || !first->binding.following()) {
    state.SkipWithError("the value overlays follow nothing");
    return;
  }
  for (auto _ : state) {
    c.Resolve();
    // Reads the text the overlay shows after the solve, so that the result counts as used.
    benchmark::DoNotOptimize(first->text->text().data());
  }
  state.counters["overlays"] = kValues + kDials;
}
BENCHMARK(BM_ResolveWithOverlays)->Unit(benchmark::kMicrosecond);

}  // namespace
