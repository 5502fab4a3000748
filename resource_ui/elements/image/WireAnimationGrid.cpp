#include "resource_ui/elements/image/WireAnimationGrid.h"

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI::ResourceUI::WireAnimationGrid {

namespace {
// A line of two pixels along each square edge of the 2 x 2 tile: at the tile's edges and
// through its middle, both ways.
engine::Texture2D* Make() {
  engine::Texture2D* texture = engine::Texture2D::Create(kTilePixels, kTilePixels, false);
  texture->name(kName);
  texture->wrapMode = engine::TextureWrapMode::Repeat;
  const int half = kTilePixels / 2;
  const auto onLine = [half](int i) {
    const int inSquare = i % half;
    return inSquare == 0 || inSquare == half - 1;
  };
  const engine::Color line(1.0f, 1.0f, 1.0f, 1.0f);
  const engine::Color clear(1.0f, 1.0f, 1.0f, 0.0f);
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x)
      texture->SetPixel(x, y, onLine(x) || onLine(y) ? line : clear);
  }
  texture->Apply(false);
  return texture;
}

engine::PerWorld<engine::Ref<engine::Texture2D>> texture;
}  // namespace

engine::Texture2D* Get() {
  engine::Ref<engine::Texture2D>& held = texture.Get();
  if (!held) held = Make();
  return held.get();
}

}  // namespace Quorvanta::UI::ResourceUI::WireAnimationGrid
