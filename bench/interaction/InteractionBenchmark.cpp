#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/links/LinkToProperty.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Guid.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace Quorvanta::Electrical {
namespace {

// A model of `count` top-level nodes with one property each, and one property link per
// node that addresses it by GUID and index path, as a loaded scene holds them.
class LinkedModel {
 public:
  explicit LinkedModel(int count) {
    engine::Engine::Reset();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    for (int i = 0; i < count; ++i)
      guids.push_back(engine::Guid::NewGuid());
    Rebuild();
    for (int i = 0; i < count; ++i) {
      auto* link = engine::SceneObject::Create("Link")->AddComponent<LinkToProperty>();
      link->propertyName = Measurable::resistance;
      link->localeIndex.indices = {i};
      link->localeIndex.guid(guids[static_cast<size_t>(i)]);
      link->RegisterListeners();
      links.push_back(link);
    }
  }

  // A new model with the same GUIDs (the old one is dropped).
  void Rebuild() {
    controller->systemReady = false;
    controller->locales.clear();
    for (const engine::Guid& guid : guids) {
      auto node = Locale::New();
      node->guid = guid;
      node->properties[Measurable::resistance] = PhysicalProperty::New(node, 1.0f);
      controller->locales.push_back(node);
    }
    controller->systemReady = true;
  }

  SystemController* controller = nullptr;
  std::vector<engine::Guid> guids;
  std::vector<LinkToProperty*> links;
};

void BM_RelinkAfterRebuild(benchmark::State& state) {
  LinkedModel model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    model.Rebuild();
    state.ResumeTiming();
    for (LinkToProperty* link : model.links)
      link->UpdateLocale();
    benchmark::DoNotOptimize(model.links.back()->locale());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RelinkAfterRebuild)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvanta::Electrical
