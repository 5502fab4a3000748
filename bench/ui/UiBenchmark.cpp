/*
 * Times two UI costs with Google Benchmark: a forced layout pass over a nested window, and a
 * raycast over a dense field of images. Each benchmark resets the engine and screen and builds its
 * scene once, outside the timed loop. The loop then changes one input per pass, the window width
 * or the pointer position, so that successive passes do not repeat the same work. A last engine
 * reset leaves no scene behind for the next benchmark.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace engine {
namespace {

// The cast is unchecked, so the object must carry a RectTransform. The callers here pass objects
// made by UIFactory::CreateUIObject.
RectTransform* RectOf(SceneObject* o) {
  return static_cast<RectTransform*>(o->transform());
}

// A window: a vertical group of 100 rows, each a horizontal group holding a label, an
// icon and a nested group with a second label (500 elements in all).
RectTransform* BuildWindow(Transform* parent) {
  SceneObject* window = UIFactory::CreateUIObject("Window", parent);
  auto* column = window->AddComponent<VerticalLayoutGroup>();
  column->padding = RectOffset(8, 8, 8, 8);
  column->spacing = 4;
  column->childForceExpandHeight = false;
  auto* fitter = window->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  // Only the width is fixed by hand. The height can start at 0 because the fitter is set to take
  // it from the preferred size.
  RectOf(window)->sizeDelta({400, 0});
  // Each pass adds five objects (row, label, icon, detail, value), so 100 passes give the 500, not
  // counting the window itself.
  for (int i = 0; i < 100; ++i) {
    SceneObject* row = UIFactory::CreateUIObject("Row", window->transform());
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 6;
    h->childForceExpandWidth = false;
    Text* label =
        UIFactory::CreateText(row->transform(), "Label", "Row label " + std::to_string(i));
    label->fontSize(14);
    label->sceneObject()->AddComponent<LayoutElement>()->flexibleWidth(1);
    Image* icon = UIFactory::CreateImage(row->transform(), "Icon");
    auto* iconSize = icon->sceneObject()->AddComponent<LayoutElement>();
    iconSize->preferredWidth(24);
    iconSize->preferredHeight(24);
    SceneObject* detail = UIFactory::CreateUIObject("Detail", row->transform());
    detail->AddComponent<HorizontalLayoutGroup>();
    UIFactory::CreateText(detail->transform(), "Value", "<b>42</b> units")->fontSize(12);
  }
  return RectOf(window);
}

void BM_LayoutWindowOf500Elements(benchmark::State& state) {
  Engine::Reset();
  Screen::Reset();
  Canvas* canvas = UIFactory::CreateCanvas();
  RectTransform* window = BuildWindow(canvas->transform());
  float width = 400.0f;
  for (auto _ : state) {
    // The first pass sets 401, the second 400, and so on. Both values are exact in a float, so the
    // equality test is reliable.
    width = width == 400.0f ? 401.0f : 400.0f;  // a real change every pass
    window->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    LayoutRebuilder::ForceRebuildLayoutImmediate(window);
  }
  benchmark::DoNotOptimize(window->rect());
  Engine::Reset();
}
BENCHMARK(BM_LayoutWindowOf500Elements)->Unit(benchmark::kMicrosecond);

void BM_RaycastOver2000Graphics(benchmark::State& state) {
  Engine::Reset();
  Screen::Reset();
  Canvas* canvas = UIFactory::CreateCanvas();
  EventSystem* events = UIFactory::CreateEventSystem();
  // 50 panels of 40 images each, overlapping in a grid over the screen.
  for (int p = 0; p < 50; ++p) {
    SceneObject* panel = UIFactory::CreateUIObject("Panel", canvas->transform());
    // Ten columns 180 apart and five rows 200 apart: panel 0 sits at (-860, -400) and panel 49 at
    // (760, 400).
    RectOf(panel)->anchoredPosition(
        {static_cast<float>((p % 10) * 180 - 860), static_cast<float>((p / 10) * 200 - 400)});
    for (int i = 0; i < 40; ++i) {
      Image* image = UIFactory::CreateImage(panel->transform(), "Cell");
      // Eight columns and five rows at a step of 20, from (-70, -40) to (70, 40). Cells are 30
      // wide, so neighbours overlap by 10 and one point can lie in several of them.
      image->rectTransform()->placement(
          {{.5f, .5f},
           {.5f, .5f},
           {.5f, .5f},
           {static_cast<float>((i % 8) * 20 - 70), static_cast<float>((i / 8) * 20 - 40)},
           {30, 30}});
    }
  }
  PointerEventData data(events);
  std::vector<RaycastResult> results;
  int k = 0;
  for (auto _ : state) {
    // Walks the pointer over x 100 to 1799 and y 100 to 979 in a repeatable order: (100, 100),
    // then (137, 153), then (174, 206).
    data.position = {static_cast<float>(100 + (k * 37) % 1700),
                     static_cast<float>(100 + (k * 53) % 880)};
    ++k;
    events->RaycastAll(data, results);
    benchmark::DoNotOptimize(results.data());
  }
  Engine::Reset();
}
BENCHMARK(BM_RaycastOver2000Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
