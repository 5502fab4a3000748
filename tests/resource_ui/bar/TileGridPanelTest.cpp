// The tile grid the toolbox and the teleport menu share.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/bar/TileGridPanel.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::RectTransform;
using UI::ResourceUI::TileGridPanel;

class TileGridPanelTest : public engine::testing::EngineTest {
 protected:
  std::vector<engine::Component*> Tiles(int count) {
    engine::SceneObject* content = engine::UIFactory::CreateUIObject("Content");
    std::vector<engine::Component*> tiles;
    for (int i = 0; i < count; ++i)
      tiles.push_back(engine::UIFactory::CreateUIObject("Tile", content->transform())->transform());
    return tiles;
  }
  static RectTransform* Rect(engine::Component* tile) { return TileGridPanel::RectOf(tile); }
};

// Columns share the width; a line ends every `lineLength` tiles, and only a tile that
// ends one drops its gap (the toolbox ends rows by its row length even when fewer tiles
// are shown; the teleport menu by the shown columns).
TEST_F(TileGridPanelTest, TilesShareTheColumnsAndOnlyALineEndDropsItsGap) {
  struct Case {
    int tiles;
    int columns;
    int lineLength;
    std::vector<float> left;
    std::vector<float> gap;
  };
  const std::vector<Case> cases = {
      {2, 2, 5, {0.0f, 0.5f}, {-4.0f, -4.0f}},
      {2, 2, 2, {0.0f, 0.5f}, {-4.0f, 0.0f}},
      {3, 2, 2, {0.0f, 0.5f, 0.0f}, {-4.0f, 0.0f, -4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tiles << " tiles, line " << c.lineLength);
    const std::vector<engine::Component*> tiles = Tiles(c.tiles);
    TileGridPanel::LayOutColumns(tiles, c.columns, c.lineLength, 4.0f);
    for (int i = 0; i < c.tiles; ++i) {
      RectTransform* rect = Rect(tiles[static_cast<size_t>(i)]);
      EXPECT_FLOAT_EQ(rect->anchorMin().x, c.left[static_cast<size_t>(i)]) << i;
      EXPECT_FLOAT_EQ(rect->anchorMax().x, c.left[static_cast<size_t>(i)] + 0.5f) << i;
      EXPECT_FLOAT_EQ(rect->offsetMax().x, c.gap[static_cast<size_t>(i)]) << i;
    }
  }
}

TEST_F(TileGridPanelTest, AMissingTileTakesNoColumnButCountsForTheLineEnd) {
  std::vector<engine::Component*> tiles = Tiles(3);
  tiles[1] = nullptr;
  TileGridPanel::LayOutColumns(tiles, 2, 2, 4.0f);
  EXPECT_FLOAT_EQ(Rect(tiles[0])->anchorMin().x, 0.0f);
  // The third entry ends no line: 3 is not a multiple of 2.
  EXPECT_FLOAT_EQ(Rect(tiles[2])->anchorMin().x, 0.5f);
  EXPECT_FLOAT_EQ(Rect(tiles[2])->offsetMax().x, -4.0f);
}

}  // namespace
}  // namespace Quorvanta::Tests
