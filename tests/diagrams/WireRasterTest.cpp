/*
 * Places loose wires on a small grid, draws them and checks the result both as text rows and in
 * the per-cell buffers for colour, owning wire and flow masks. The text has its top row first,
 * while the buffers are indexed x + width * y from the bottom, so text row r is y = height - 1 -
 * r. Drawing order decides who owns a crossing: wires go in list order, with flowing ones after
 * the rest. Changes to a wire or to the grid show up only after the next Draw().
 */
#include <gtest/gtest.h>

#include "tests/diagrams/DiagramFixture.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kBlue{0.06f, 0.27f, 0.88f, 1};
const engine::Color kWhite{1, 1, 1, 1};

class WireRasterTest : public DiagramTest {
 protected:
  void SetUp() override {
    DiagramTest::SetUp();
    // Index arithmetic written out in the tests, such as 8 + 4 for cell (4, 1), relies on this
    // width of 8.
    view->SetOverlayGridSize({8, 6});
  }
  const WireDiagram::PixelColor& Cell(int x, int y) const {
    return view->colors[static_cast<size_t>(x + view->gridWidth() * y)];
  }
};

TEST_F(WireRasterTest, TheTexturesTakeTheGridSizeTruncated) {
  // 30.7 is cut to 30, not rounded to 31, so the mask holds 30 * 20 = 600 pixels.
  view->SetOverlayGridSize({30.7f, 20});
  Draw();
  EXPECT_EQ(view->diagramTexture.width, 30);
  EXPECT_EQ(view->diagramTexture.height, 20);
  EXPECT_EQ(view->verticalMaskTexture.pixels.size(), 600u);
}

TEST_F(WireRasterTest, GridSizesBelowOneDrawNoRasterAndLargeOnesAreCapped) {
  // Half a square truncates to no columns, and without columns the 20 rows hold no cells either.
  view->SetOverlayGridSize({0.5f, 20});
  Loose({0, 0}, {3, 0});
  EXPECT_TRUE(Draw().empty());
  EXPECT_TRUE(view->colors.empty());
  view->SetOverlayGridSize({1e9f, 3});
  EXPECT_EQ(view->gridWidth(), WireDiagram::kMaxGridSide);
  view->SetOverlayGridSize({-4, 3});
  EXPECT_EQ(view->gridWidth(), 0);
}

TEST_F(WireRasterTest, ARouteTurnsVerticalFirstAtEachCorner) {
  view->SetOverlayGridSize({8, 10});
  // The route first climbs column 2 from y = 3 to y = 8, then runs right to x = 6. With ten rows,
  // y = 8 is row 10 - 1 - 8 = 1.
  Loose({2, 3}, {6, 8});
  const auto rows = Draw();
  // Top row first: y = 8 is row 1.
  EXPECT_EQ(rows[1], "..rrrrr.");
  EXPECT_EQ(rows[6], "..r.....");  // y = 3
  EXPECT_EQ(rows[7], "........");  // y = 2
}

TEST_F(WireRasterTest, CornersAreVisitedInOrder) {
  // From the bottom up the route goes to (0, 2), right to (5, 2), up to (5, 5) and right to (7,
  // 5).
  Loose({0, 0}, {7, 5}, {kRed}, {{0, 2}, {5, 2}});
  const auto rows = Draw();
  EXPECT_EQ(rows, (std::vector<std::string>{".....rrr", ".....r..", ".....r..", "rrrrrr..",
                                            "r.......", "r......."}));
}

TEST_F(WireRasterTest, AWireWithoutItsStartDrawsNothing) {
  Loose({-1, -1}, {5, 3});
  for (const auto& row : Draw())
    EXPECT_EQ(row, "........");
}

TEST_F(WireRasterTest, PointsOffTheGridAreSkippedNotWrapped) {
  // x = W and y = H are allowed by the clamps; the run along them has no cells.
  Loose({8, 1}, {8, 4});
  Loose({0, 6}, {7, 6});
  Loose({6, 0}, {9, 0});
  // Only (6, 0) and (7, 0) of the last wire are on the grid. Without a check on x, the point (8,
  // 1) would have index 8 + 8 * 1 = 16, which is cell (0, 2).
  const auto rows = Draw();
  EXPECT_EQ(rows, (std::vector<std::string>{"........", "........", "........", "........",
                                            "........", "......rr"}));
}

TEST_F(WireRasterTest, TheWireDrawnLaterHoldsACrossingAndFlowingWiresLieOnTop) {
  Loose({0, 2}, {7, 2}, {kRed});
  DiagramWire& blue = Loose({3, 0}, {3, 5}, {kBlue});
  // Row 3 of the six is y = 2. In the text a flowing wire shows as capitals, as in the second
  // drawing below.
  EXPECT_EQ(Draw()[3], "rrrbrrrr");
  // The red one carries current now: it is drawn after the blue one.
  view->wires[0]->animating = true;
  EXPECT_EQ(Draw()[3], "RRRRRRRR");
  EXPECT_EQ(Cell(3, 2).setWire, view->wires[0].get());
  EXPECT_EQ(Cell(3, 1).setWire, &blue);
}

TEST_F(WireRasterTest, AnOverlappingWireFadesAroundACrossingWithAWireDrawnBefore) {
  view->SetOverlayGridSize({9, 3});
  Loose({4, 0}, {4, 2}, {kBlue});
  DiagramWire& red = Loose({0, 1}, {8, 1}, {kRed});
  red.data->overlap = true;
  Draw();
  // Alpha grows by 0.25 a cell away from the crossing at x = 4 and is full at a distance of 4. The
  // -1 marks the cell that the blue wire keeps.
  const float expected[] = {1, 0.75f, 0.5f, 0.25f, -1, 0.25f, 0.5f, 0.75f, 1};
  for (int x = 0; x < 9; ++x) {
    SCOPED_TRACE(x);
    if (expected[x] < 0) {
      EXPECT_EQ(Cell(x, 1).color, kBlue);
      continue;
    }
    EXPECT_EQ(Cell(x, 1).setWire, &red);
    EXPECT_FLOAT_EQ(Cell(x, 1).color.a, expected[x]);
  }
  // Drawn first, the same wire leaves no gap.
  std::swap(view->wires[0], view->wires[1]);
  Draw();
  EXPECT_EQ(Cell(4, 1).color, kBlue);
  EXPECT_FLOAT_EQ(Cell(3, 1).color.a, 1);
}

TEST_F(WireRasterTest, TheSelectedWireIsDrawnInTheHighlightAboveEverything) {
  DiagramWire& first = Loose({0, 2}, {7, 2}, {kRed});
  Loose({3, 0}, {3, 5}, {kBlue});
  first.animating = true;
  view->editingWire = &first;
  Draw();
  EXPECT_EQ(Cell(3, 2).color, view->highlightColor);
  EXPECT_EQ(Cell(0, 2).color, view->highlightColor);
  // The highlight replaces the wire's colour only; its flow mask is still set, here at (0, 2).
  EXPECT_EQ(view->horizontalMaskColors[2 * 8 + 0].state, WireDiagram::PixelColorState::Set);
}

TEST_F(WireRasterTest, TheFlowPatternIsBlackOnWhiteWiresAndWhiteOnOthers) {
  DiagramWire& white = Loose({0, 1}, {7, 1}, {kWhite});
  DiagramWire& red = Loose({2, 2}, {2, 5}, {kRed});
  white.animating = red.animating = true;
  Draw();
  // Index 8 + 4 is (4, 1) on the white wire, and 8 * 4 + 2 is (2, 4) on the red one, whose
  // vertical run leaves the horizontal mask unset.
  EXPECT_EQ(view->horizontalMaskColors[8 + 4].color, engine::Color(0, 0, 0, 0.4f));
  EXPECT_EQ(view->verticalMaskColors[8 * 4 + 2].color, engine::Color(1, 1, 1, 0.4f));
  EXPECT_EQ(view->horizontalMaskColors[8 * 4 + 2].state, WireDiagram::PixelColorState::Unset);
}

TEST_F(WireRasterTest, TheFlowLayersClearOnceTheCurrentStopsAndStayClear) {
  DiagramWire& wire = Loose({0, 1}, {7, 1}, {kRed});
  wire.animating = true;
  Draw();
  ASSERT_EQ(view->horizontalMaskColors[8 + 4].state, WireDiagram::PixelColorState::Set);
  // The set pixel must differ from a default one, or the cleared check below would prove nothing.
  ASSERT_NE(view->horizontalMaskTexture.pixels[8 + 4], engine::Color32{});
  wire.animating = false;
  // The second pass draws when no current flowed in the pass before either, and the masks must
  // still be clear.
  for (int pass = 0; pass < 2; ++pass) {
    Draw();
    EXPECT_EQ(view->horizontalMaskColors[8 + 4].state, WireDiagram::PixelColorState::Unset);
    EXPECT_EQ(view->horizontalMaskTexture.pixels[8 + 4], engine::Color32{}) << "pass " << pass;
    EXPECT_EQ(Cell(4, 1).color, kRed);
  }
  // A grid of another size rebuilds the layers even without current.
  view->SetOverlayGridSize({10, 6});
  Draw();
  EXPECT_EQ(view->horizontalMaskColors.size(), 60u);
  EXPECT_EQ(view->horizontalMaskTexture.pixels.size(), 60u);
}

TEST_F(WireRasterTest, TheAnimationSlidesTheMaskRectanglesAndStopsInEditMode) {
  Loose({0, 1}, {7, 1});
  view->AnimateWires(0.25, 300, 200, false);
  EXPECT_FALSE(view->masksShown);  // no images before the first pass
  Draw();
  struct Case {
    double t;
    float p;
  };
  // In these cases the offset stays within 0 to 1: a time of 1.5 gives 0.5, but exactly 1 gives 1
  // and not 0.
  for (const Case& c : {Case{0.25, 0.25f}, Case{1.5, 0.5f}, Case{1.0, 1.0f}, Case{2.25, 0.25f}}) {
    SCOPED_TRACE(c.t);
    view->AnimateWires(c.t, 300, 200, false);
    EXPECT_TRUE(view->masksShown);
    EXPECT_FLOAT_EQ(view->horizontalAnimationUv.x, c.p);
    EXPECT_FLOAT_EQ(view->horizontalAnimationUv.y, 1);
    // The pattern repeats once per ten units of the image, 300 / 10 = 30 across and 200 / 10 = 20
    // up, whatever the grid size.
    EXPECT_FLOAT_EQ(view->horizontalAnimationUv.width, 30);
    EXPECT_FLOAT_EQ(view->verticalAnimationUv.y, c.p);
    EXPECT_FLOAT_EQ(view->verticalAnimationUv.height, 20);
  }
  view->AnimateWires(0.5, 300, 200, true);
  EXPECT_FALSE(view->masksShown);
}

TEST_F(WireRasterTest, ARedrawRunsOnlyWhenRequestedAndOnlyOnceIconsAreDrawn) {
  EXPECT_FALSE(view->RedrawDiagramWires());
  view->SetDiagramWiresDirty();
  EXPECT_TRUE(view->RedrawDiagramWires());
  // The redraw used up the request, so the second call does nothing and the count stays at 1.
  EXPECT_FALSE(view->RedrawDiagramWires());
  EXPECT_EQ(view->redraws, 1);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
