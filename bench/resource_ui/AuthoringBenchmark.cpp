/*
 * Measures two steps of editing a large UI scene: pasting a window of records, and turning the
 * scene's records into the text of their document. BuildScene prepares both cases: it resets the
 * engine, fills a loader's sceneData with a tree of records that share one document, and leaves
 * the window on the clipboard. The pastes take their source from that clipboard, so BuildScene has
 * to run before them. The paste case undoes each paste outside the timing; the text case pastes
 * once and then only converts.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "platform/ResourceData.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

constexpr int kSceneRecords = 5000;
constexpr int kWindowRecords = 1000;

UIDataPtr Labelled(const std::string& id, const std::string& label) {
  auto record = std::make_shared<UIData>();
  record->id = id;
  record->propertyData.push_back(std::make_shared<StringPropertyData>("label", label));
  record->propertyData.push_back(std::make_shared<BoolPropertyData>("hidden", false));
  return record;
}

// A loader whose scene holds `kSceneRecords` records in one document: a root, a bar and a
// window of `kWindowRecords` records (the window, groups of nine elements) among the rest.
UIRootLoader* BuildScene(const std::shared_ptr<WebPlatform::ResourceData>& document) {
  engine::Engine::Reset();
  auto* loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
  auto& scene = loader->sceneData;
  // The spare room lets the window's copies be added without moving the whole list during a timed
  // paste.
  scene.reserve(kSceneRecords + 2 * kWindowRecords);
  auto root = std::make_shared<UIDataRoot>();
  root->id = "root";
  scene.push_back(root);
  auto bar = Labelled("bar", "Resource Bar");
  scene.push_back(bar);
  root->AddChild(*bar);
  auto window = Labelled("window", "Readings");
  scene.push_back(window);
  bar->AddChild(*window);
  UIDataPtr group;
  // Counting starts at 3 because root, bar and window hold the first three places, so `i` is also
  // the record's index. The 999 records made here and the window itself add up to 1,000.
  for (int i = 3; i < kWindowRecords + 2; ++i) {
    auto record = Labelled("w-" + std::to_string(i), "Reading " + std::to_string(i));
    // Records 3, 13, 23 and so on are groups under the window, and the records between them go
    // into the latest group. The first pass always makes a group, so `group` is set before it is
    // used. The last group, 993, gets eight elements instead of nine.
    if ((i - 3) % 10 == 0) {
      window->AddChild(*record);
      group = record;
    } else {
      group->AddChild(*record);
    }
    scene.push_back(record);
  }
  // 1,002 records exist by now, so 3,998 more go directly under the root, with ids from r-1002 on.
  while (static_cast<int>(scene.size()) < kSceneRecords) {
    auto record = Labelled("r-" + std::to_string(scene.size()), "Other");
    root->AddChild(*record);
    scene.push_back(record);
  }
  for (const auto& record : scene)
    record->parentResourceData = document;
  UIDataCopier::CopyToClipboard(window);
  return loader;
}

// Pasting a 1,000-record window into a 5,000-record scene.
void BM_PasteWindow(benchmark::State& state) {
  auto document = std::make_shared<WebPlatform::ResourceData>();
  UIRootLoader* loader = BuildScene(document);
  const size_t size = loader->sceneData.size();
  auto bar = loader->GetSceneData("bar");
  for (auto _ : state) {
    state.PauseTiming();
    // Cuts off the copies added by the previous pass and leaves the bar its one original child,
    // the window. Without this, each pass would paste into a larger scene than the one before.
    loader->sceneData.resize(size);
    bar->childrenIDs.resize(1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(UIDataCopier::PasteAsNew(bar, true));
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_PasteWindow)->Unit(benchmark::kMillisecond);

// The text of the scene document after such a paste: every record of the document.
void BM_SaveSceneDocumentText(benchmark::State& state) {
  auto document = std::make_shared<WebPlatform::ResourceData>();
  UIRootLoader* loader = BuildScene(document);
  std::vector<UIDataPtr> created;
  UIDataCopier::PasteAsNew(loader->GetSceneData("bar"), true, &created);
  // The new records join the document that is converted below, like the rest of the scene.
  for (const auto& record : created)
    record->parentResourceData = document;
  for (auto _ : state)
    benchmark::DoNotOptimize(UIRootLoader::ConvertUIDataListToJson(loader->sceneData, document));
  state.counters["records"] = static_cast<double>(loader->sceneData.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_SaveSceneDocumentText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
