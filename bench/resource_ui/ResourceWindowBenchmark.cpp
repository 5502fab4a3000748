/*
 * Times two costs of a window with 500 plain elements: opening it until its elements are drawn,
 * and one layout pass with its views dirty. Both start from a Scene, which resets the engine, sets
 * the virtual clock and draws the window closed. Frames pass only when the code runs the player,
 * so the draw queue advances under the benchmark's control.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

constexpr int kRecords = 500;

// A plain element: one UI object with a view of a fixed height.
class BenchElement : public UIData {
 public:
  using UIData::Draw;
  // Overriding this overload alone would hide the base class's others; the using-declaration above
  // keeps the call with a parent and a flag available.
  void Draw() override {
    auto* object = engine::UIFactory::CreateUIObject("Element", contentParent.get());
    auto* view = object->AddComponent<UIView>();
    // The layout benchmark finds the view again through this field, so it is set only once the
    // element has been drawn.
    resourceElement = view;
    // Gives the view a shared pointer to this record; lock() yields null instead of throwing if no
    // shared pointer owns it.
    view->Draw(weak_from_this().lock());
    view->minHeight(24.0f);
  }
};

// A fresh world at 60 frames a second with a drawn, closed window of 500 elements.
struct Scene {
  UIRootLoader* loader = nullptr;
  std::shared_ptr<ResourceWindowData> window;

  Scene() {
    engine::Engine::Reset();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    window = std::make_shared<ResourceWindowData>("Window");
    loader->sceneData.push_back(window);
    for (int i = 0; i < kRecords; ++i) {
      auto element = std::make_shared<BenchElement>();
      element->id = "element-" + std::to_string(i);
      loader->sceneData.push_back(element);
      window->childrenIDs.push_back(element->id);
    }
    window->Draw(canvas->transform(), true);
    engine::Player::Run(2);
  }
};

// Opening the window queues its 500 elements; the draw queue spreads them over frames.
void BM_OpenWindowOf500Records(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs its own scene, because opening is measured with elements that have not
    // been drawn yet.
    Scene scene;
    state.ResumeTiming();
    scene.window->windowView()->ToggleWindow(true);
    frames = 0;
    // The limit ends the wait if the queue never empties; the counter would then show 1000.
    while (scene.loader->ChildrenDrawingCount(scene.window) > 0 && frames < 1000) {
      engine::Player::Run(1);
      ++frames;
    }
  }
  state.counters["frames_to_draw_all"] = frames;
  engine::Engine::Reset();
}
BENCHMARK(BM_OpenWindowOf500Records)->Unit(benchmark::kMillisecond);

// One layout pass over the open window and its 500 element views, all marked dirty.
void BM_LayoutPassOf500DirtyViews(benchmark::State& state) {
  Scene scene;
  ResourceWindowView* view = scene.window->windowView();
  view->ToggleWindow(true);
  while (scene.loader->ChildrenDrawingCount() > 0)
    engine::Player::Run(1);
  // Collected after the queue is empty, since an element has no view to offer before its Draw has
  // run.
  std::vector<UIView*> views;
  for (const auto& child : scene.window->children())
    views.push_back(child->resourceElement.get());
  for (auto _ : state) {
    state.PauseTiming();
    for (UIView* element : views)
      UIRootLoader::MarkUIViewForRebuild(element);
    // The window's own view is not among its children, so it is marked separately and makes the
    // count 501.
    UIRootLoader::MarkUIViewForRebuild(view);
    state.ResumeTiming();
    // Called directly, so the time covers the loader's update and not the rest of a player frame.
    scene.loader->LateUpdate();
  }
  state.counters["views"] = static_cast<double>(views.size() + 1);
  engine::Engine::Reset();
}
BENCHMARK(BM_LayoutPassOf500DirtyViews)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
