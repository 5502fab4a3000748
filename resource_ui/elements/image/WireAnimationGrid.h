#pragma once

namespace engine {
class Texture2D;
}

namespace Quorvanta::UI::ResourceUI {

// The grid texture laid over image elements: one tile spans 2 x 2 grid squares, so the
// grid shows a line along every square edge. Made once per world.
namespace WireAnimationGrid {

constexpr const char* kName = "WireAnimationGrid";
// Pixels along one side of the tile.
constexpr int kTilePixels = 64;

engine::Texture2D* Get();

}  // namespace WireAnimationGrid
}  // namespace Quorvanta::UI::ResourceUI
