/*
 * Times one layout pass over a drawn and open resource window. The window, group and label records
 * go into the loader's list and are linked to their parents by id; BuildWindow then draws the
 * window, opens it and empties the draw queue. The timed loop marks the whole view tree dirty off
 * the clock and runs the pass on it. Engine and screen are reset before the canvas is made,
 * because they hold state that outlives a single benchmark.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/LabelElementData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

constexpr int kGroups = 50;
constexpr int kLabelsPerGroup = 4;
// Must be a multiple of kGroups: BuildWindow places 250 / 50 = 5 loose labels before each group,
// and integer division would drop a remainder.
constexpr int kLooseLabels = 250;

// The record goes into the loader's list, while the parent receives only its id, so both pushes
// are needed to make the label a child.
std::shared_ptr<LabelElementData> MakeLabel(UIRootLoader& loader, UIData& parent, int i) {
  auto label = std::make_shared<LabelElementData>("Check the supply at panel " + std::to_string(i) +
                                                  " before you open the cover");
  // Every fifth label is a heading, so the pass meets two text formats: 90 headings among the 450
  // labels.
  label->format(i % 5 == 0 ? Label::Format::heading3 : Label::Format::normal);
  label->moreInfo("Turn the breaker off first.");
  label->externalLink("https://docs.quorvanta.test/panel-" + std::to_string(i));
  label->toolPropertyData(std::make_shared<ToolPropertyData>("Multimeter"));
  loader.sceneData.push_back(label);
  parent.childrenIDs.push_back(label->id);
  return label;
}

// A window of 500 drawn elements: 250 labels and 50 horizontal groups of four labels
// each, every label with three add-on buttons (more info, link, tool).
ResourceWindowView* BuildWindow(UIRootLoader& loader, engine::Transform* canvas) {
  auto window = std::make_shared<ResourceWindowData>("Job notes");
  loader.sceneData.push_back(window);
  int n = 0;
  for (int g = 0; g < kGroups; ++g) {
    for (int i = 0; i < kLooseLabels / kGroups; ++i)
      MakeLabel(loader, *window, n++);
    auto group = std::make_shared<HorizontalGroupData>("Row " + std::to_string(g));
    loader.sceneData.push_back(group);
    window->childrenIDs.push_back(group->id);
    for (int i = 0; i < kLabelsPerGroup; ++i)
      MakeLabel(loader, *group, n++);
  }
  window->Draw(canvas, true);
  ResourceWindowView* view = window->windowView();
  view->ToggleWindow(true);
  // Draw every queued element now rather than over later frames.
  while (!loader.toDraw.empty()) {
    // Taken by value and removed before it draws, so the handle outlives the erase, and anything
    // queued during Draw is picked up by a later turn of the loop.
    auto next = loader.toDraw.front();
    loader.toDraw.erase(loader.toDraw.begin());
    next->Draw();
  }
  return view;
}

// One layout pass over the whole window, every view marked dirty beforehand.
void BM_LayoutWindowOf500Elements(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Screen::Reset();
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
  auto* loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
  // The windows dock through the window manager, as in a play.
  engine::UIFactory::CreateUIObject("Windows", canvas->transform())->AddComponent<WindowManager>();
  ResourceWindowView* window = BuildWindow(*loader, canvas->transform());
  int drawn = 0;
  for (const auto& record : loader->sceneData)
    drawn += record->isDrawn() ? 1 : 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Done anew for each iteration, as the previous pass has already laid the window out, and with
    // the timer paused so that marking is not measured.
    window->SetActiveChildrenDirtyRecursively();
    state.ResumeTiming();
    UIRootLoader::LayoutPass();
  }
  // The window is a record too: 1 + 50 groups + 450 labels gives 501, less one for the window.
  state.counters["elements"] = static_cast<double>(drawn - 1);
  state.counters["window_height"] = window->minHeight();
  engine::Engine::Reset();
}
BENCHMARK(BM_LayoutWindowOf500Elements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
