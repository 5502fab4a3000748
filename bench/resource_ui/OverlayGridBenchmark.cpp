/*
 * Times how an image view re-places its text overlays when its grid size changes. BuildImage
 * resets the engine, links the overlay records to the image by id, draws the image and then draws
 * the overlays into its content parent. The benchmark confirms that the overlay container holds
 * them all before it starts switching the grid between two sizes.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/image/ImageElementData.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "resource_ui/elements/image/TextOverlayElementData.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

constexpr int kOverlays = 500;

// An image element with `kOverlays` text overlays spread over its grid, all drawn.
ImageElementView* BuildImage() {
  engine::Engine::Reset();
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
  auto* loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
  auto image = std::make_shared<ImageElementData>("Wiring");
  loader->sceneData.push_back(image);
  for (int i = 0; i < kOverlays; ++i) {
    auto overlay = std::make_shared<TextOverlayElementData>("L" + std::to_string(i));
    // Remainder and quotient fill rows of 30: overlay 31 goes to (1, 1) and the last one, 499, to
    // (19, 16).
    overlay->overlayPosition(
        engine::Vector2(static_cast<float>(i % 30), static_cast<float>(i / 30)));
    overlay->overlaySize(engine::Vector2(2.0f, 1.0f));
    loader->sceneData.push_back(overlay);
    image->childrenIDs.push_back(overlay->id);
  }
  image->Draw(canvas->transform(), true);
  ImageElementView* view = image->imageView();
  for (const auto& child : image->children())
    child->Draw(view->contentParent.get(), true);
  return view;
}

// A change of the grid size re-places every registered overlay.
void BM_GridChangeReplaces500Overlays(benchmark::State& state) {
  ImageElementView* view = BuildImage();
  // The item count reported below assumes kOverlays per iteration, so a different number would
  // give a false rate.
  if (view->overlayContainer()->childOverlayElements().size() != kOverlays) {
    state.SkipWithError("overlays not registered");
    return;
  }
  bool wide = false;
  for (auto _ : state) {
    // Flipping first makes each call pass a different size from the call before it: 60 by 60, then
    // 30 by 30, and so on.
    wide = !wide;
    view->overlayGridSize(wide ? engine::Vector2(60.0f, 60.0f) : engine::Vector2(30.0f, 30.0f));
  }
  state.SetItemsProcessed(state.iterations() * kOverlays);
}
BENCHMARK(BM_GridChangeReplaces500Overlays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
