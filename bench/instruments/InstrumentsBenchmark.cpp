/*
 * Times how long a multimeter takes to refresh its display on a built electrical model. Each
 * benchmark makes one Bench, which turns a JSON definition into a system, opens the meter and
 * attaches its two leads to nodes given by index path. The loops then refresh the meter, either
 * directly or through the controller's update event, and read the display text. All setup stays
 * outside the timed loops, and the final text becomes the benchmark's label, so a changed reading
 * shows up beside the time.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasurementAction.h"
#include "instruments/Multimeter.h"
#include "instruments/Probe.h"
#include "instruments/ToolManager.h"

namespace Quorvanta::Instruments {
namespace {

using Electrical::Locale;

// Reads the whole file through its stream buffer. If the file cannot be opened, the result is an
// empty string and no error is raised here.
std::string SampleDefinition() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/SystemDefinition.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 12 V source feeding a ladder of `rungs` series resistors, each junction with a rung
// resistor to the source's negative side: 2 * rungs components.
std::string LadderDefinition(int rungs) {
  std::string nodes =
      R"({"type":"Source","name":"V","propertyValues":[{"name":"pd","value":12,"type":0}]})";
  std::string wires;
  // Adds one connection to the list, with a comma before all but the first. Both ends are JSON
  // text already, as made by t below.
  auto wire = [&wires](const std::string& a, const std::string& b) {
    if (!wires.empty()) wires += ",";
    wires += R"({"start":)" + a + R"(,"finish":)" + b + "}";
  };
  // Resistor Ri becomes node i + 1, because the source is node 0, and gets the value 100 + i. The
  // differing values keep the ladder from being uniform.
  for (int i = 0; i < 2 * rungs; ++i) {
    nodes += R"(,{"type":"ElectricalComponent","name":"R)" + std::to_string(i) +
             R"(","propertyValues":[{"name":"resistance","value":)" + std::to_string(100 + i) +
             R"(,"type":0}]})";
  }
  auto t = [](int node, int terminal) {
    return "[" + std::to_string(node) + "," + std::to_string(terminal) + "]";
  };
  // Series resistor k is node 1 + 2k, its rung node 2 + 2k.
  wire(t(0, 0), t(1, 0));
  // For two rungs, the source feeds node 1, whose far end goes to nodes 2 and 3; node 3 goes on to
  // node 4, and nodes 2 and 4 return to the source. That makes 3 * rungs wires, counting the feed.
  for (int k = 0; k < rungs; ++k) {
    const int series = 1 + 2 * k;
    const int rung = 2 + 2 * k;
    wire(t(series, 1), t(rung, 0));
    wire(t(rung, 1), t(0, 1));
    // The last junction has no further series resistor, so without this test a wire would name a
    // node that does not exist.
    if (k + 1 < rungs) wire(t(series, 1), t(series + 2, 0));
  }
  return R"({"locales":[)" + nodes + R"(],"localeConnections":[)" + wires + "]}";
}

// A world with a built model and an open multimeter whose leads sit on two nodes.
class Bench {
 public:
  // The order matters: the system is built before Point looks up its nodes, and the meter is
  // opened and set to its mode before the leads are attached. Path a goes to the black lead and
  // path b to the red one.
  Bench(const std::string& definition, const std::vector<int32_t>& a, const std::vector<int32_t>& b,
        MeasurementType mode) {
    engine::Engine::Reset();
    engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    controller = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
    std::string error;
    controller->systemDefinition =
        Electrical::DefinitionFormat::ReadSystemDefinition(definition, &error);
    controller->BuildSystem();
    engine::SceneObject* object = engine::SceneObject::Create("Multimeter");
    engine::SceneObject* dial = engine::SceneObject::Create("Dial", object->transform());
    dial->AddComponent<engine::CapsuleCollider>();
    engine::SceneObject::Create("Screen (1)", object->transform());
    // Assigned before the calls to Lead, which copy this pointer into each probe.
    meter = object->AddComponent<Multimeter>();
    meter->toolName = "Multimeter";
    meter->Dial = dial;
    meter->probes = {Lead(object, "Black lead"), Lead(object, "Red lead")};
    meter->clampProbe = Lead(object, "Clamp");
    meter->ConfigureProbes();
    engine::Player::Run(2);
    meter->RegisterWithToolManager();
    meter->InitializeProbes();
    for (Probe* probe : meter->allProbes())
      probe->Init();
    // Has to match the toolName set above.
    ToolManager::OpenTool("Multimeter");
    meter->SetMeasurementType(mode);
    meter->probes[0]->AttachToObject(Point("A", a, mode), false);
    meter->probes[1]->AttachToObject(Point("B", b, mode), false);
  }
  // Clears the engine's world, so the controller and meter pointers must not be used after the
  // bench is gone.
  ~Bench() { engine::Engine::Reset(); }

  Electrical::SystemController* controller = nullptr;
  Multimeter* meter = nullptr;

 private:
  Probe* Lead(engine::SceneObject* parent, const std::string& name) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent->transform());
    object->AddComponent<engine::BoxCollider>();
    auto* probe = object->AddComponent<Probe>();
    probe->measurementType = MeasurementType::Voltage;
    probe->tool = meter;
    probe->dontResizeProbe = true;
    return probe;
  }
  engine::SceneObject* Point(const std::string& name, const std::vector<int32_t>& path,
                             MeasurementType mode) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    // The object stays inactive until its collider, link and measurement mode are in place, so it
    // becomes active only when complete.
    object->SetActive(false);
    object->AddComponent<engine::BoxCollider>();
    auto* link = object->AddComponent<Electrical::LinkToLocale>();
    // Set before the locale is assigned, so that the link is already marked when it receives its
    // node.
    link->supressRelinking = true;
    link->SetLocale(controller->GetLocale(path));
    object->AddComponent<MeasurementAction>()->Measurement = mode;
    object->SetActive(true);
    return object;
  }
};

void BM_ResistanceAcrossTheSampleFurnace(benchmark::State& state) {
  // From the igniter's first terminal to the transformer secondary's common side.
  Bench bench(SampleDefinition(), {6, 0}, {1, 1, 1}, MeasurementType::Resistance);
  for (auto _ : state) {
    bench.meter->UpdateReading();
    benchmark::DoNotOptimize(bench.meter->DisplayText->text());
  }
  state.SetLabel(bench.meter->DisplayText->text());
}
BENCHMARK(BM_ResistanceAcrossTheSampleFurnace)->Unit(benchmark::kMicrosecond);

void BM_ResistanceAcrossALadderOf100(benchmark::State& state) {
  // The ladder's input to the source's negative side: every rung in parallel paths.
  Bench bench(LadderDefinition(50), {1, 0}, {0, 1}, MeasurementType::Resistance);
  for (auto _ : state) {
    bench.meter->UpdateReading();
    benchmark::DoNotOptimize(bench.meter->DisplayText->text());
  }
  state.SetLabel(bench.meter->DisplayText->text());
}
BENCHMARK(BM_ResistanceAcrossALadderOf100)->Unit(benchmark::kMicrosecond);

void BM_RefreshAfterASolve(benchmark::State& state) {
  Bench bench(SampleDefinition(), {5, 0}, {5, 1}, MeasurementType::Voltage);
  for (auto _ : state) {
    // Raises only the event; no solve runs inside the loop, so the time is that of the listeners.
    // The meter is reached through the event and not by a direct call as in the other two
    // benchmarks.
    bench.controller->onUpdateElectrical.Raise();
    benchmark::DoNotOptimize(bench.meter->DisplayText->text());
  }
  state.SetLabel(bench.meter->DisplayText->text());
}
BENCHMARK(BM_RefreshAfterASolve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::Instruments
