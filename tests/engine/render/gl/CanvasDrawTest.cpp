/*
 * Draws overlay canvases with the GL renderer and checks screenshots for covered rectangles,
 * blending, sorting, masks, text and stencil settings. A test builds a canvas, sets its graphics
 * with Place, takes a screenshot and compares single pixels or scans the whole picture. Graphics
 * are placed from the bottom left while raster rows count from the top, so each check has to turn
 * one into the other. Tests that loop over cases reset the engine and set the resolution before
 * they build the next canvas.
 */
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "engine/render/Material.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

// Overlay canvases over a black screen (no camera draws).
class CanvasDrawTest : public GlSceneTest {
 protected:
  static void Place(Graphic* g, float x, float y, float w, float h) {
    // From the bottom left of the parent, in screen pixels.
    g->rectTransform()->placement(
        {Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(x, y), Vector2(w, h)});
  }
  // Whether the raster pixel (rows from the top) lies in a rectangle given from the bottom.
  static bool Inside(int x, int row, int height, float x0, float y0, float x1, float y1,
                     float margin) {
    // Tests the pixel's centre: at height 120, row 0 lies at 119.5 from the bottom and row 119 at
    // 0.5.
    const float px = static_cast<float>(x) + 0.5f;
    const float py = static_cast<float>(height - row) - 0.5f;
    // A positive margin widens the rectangle on all sides, a negative one narrows it.
    return px >= x0 - margin && px <= x1 + margin && py >= y0 - margin && py <= y1 + margin;
  }
};

TEST_F(CanvasDrawTest, OverlayImageCoversItsRectangleExactly) {
  Canvas* canvas = UIFactory::CreateCanvas();
  Image* image = UIFactory::CreateImage(canvas->transform());
  Place(image, 20, 30, 50, 40);
  image->color(Color(0, 1, 0, 1));
  const Raster r = Screenshot();
  int wrong = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      // Pixels within one unit of an edge count as neither in nor out, so rounding there cannot
      // fail the test. The pixel at x = 20 has its centre at 20.5, short of the 21 needed for in
      // and past the 19 that bounds out.
      const bool in = Inside(x, y, r.height, 20, 30, 70, 70, -1);
      const bool out = !Inside(x, y, r.height, 20, 30, 70, 70, 1);
      const int g = r.at(x, y)[1];
      if ((in && g < 250) || (out && g > 5)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The image's centre: x is 20 + 50 / 2 = 45, and y is 30 + 40 / 2 = 50 from the bottom, hence
  // row 120 - 50.
  EXPECT_TRUE(PixelNear(r, 45, 120 - 50, {0, 255, 0}));
  EXPECT_EQ(renderer_->lastFrame().canvases, 1);
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaAndSortingOrderDecideWhatShows) {
  Canvas* low = UIFactory::CreateCanvas("Low");
  Image* under = UIFactory::CreateImage(low->transform());
  Place(under, 0, 0, 160, 120);
  under->color(Color(1, 0, 0, 1));
  Canvas* high = UIFactory::CreateCanvas("High");
  high->sortingOrder(5);
  Image* over = UIFactory::CreateImage(high->transform());
  Place(over, 0, 0, 80, 120);
  over->color(Color(0, 0, 1, 1));
  Raster r = Screenshot();
  // Blue covers only the left 80 pixels, so x = 40 shows the higher canvas and x = 120 the lower
  // one beside it.
  EXPECT_TRUE(PixelNear(r, 40, 60, {0, 0, 255}));
  EXPECT_TRUE(PixelNear(r, 120, 60, {255, 0, 0}));
  // Half of the blue over half of the red gives about 128 in each channel.
  high->sceneObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
  r = Screenshot();
  EXPECT_TRUE(PixelNear(r, 40, 60, {128, 0, 128}, 4));
  // 9 now beats 5, and the red is opaque, so nothing of the half-clear blue may show.
  low->sortingOrder(9);  // red now on top
  EXPECT_TRUE(PixelNear(Screenshot(), 40, 60, {255, 0, 0}));
}

TEST_F(CanvasDrawTest, MasksClipTheirChildren) {
  struct Case {
    const char* name;
    bool rectMask;
  };
  for (const Case& c : {Case{"Mask", false}, Case{"RectMask2D", true}}) {
    SCOPED_TRACE(c.name);
    // Each case must start without the canvas of the one before, which would show in the
    // screenshot too.
    Engine::Reset();
    Screen::SetResolution(160, 120);
    Canvas* canvas = UIFactory::CreateCanvas();
    Image* frame = UIFactory::CreateImage(canvas->transform(), "Frame");
    Place(frame, 40, 40, 40, 40);
    frame->color(Color(0.2f, 0.2f, 0.2f, 1));
    if (c.rectMask) {
      frame->sceneObject()->AddComponent<RectMask2D>();
    } else {
      frame->sceneObject()->AddComponent<Mask>();
    }
    Image* child = UIFactory::CreateImage(frame->transform(), "Child");
    Place(child, -30, -30, 100, 100);  // spills past the frame on every side
    child->color(Color(1, 1, 0, 1));
    const Raster r = Screenshot();
    EXPECT_TRUE(PixelNear(r, 60, 60, {255, 255, 0}));
    // The child spans 10 to 110 on both axes and the frame 40 to 80. Each of these points is
    // inside the child but outside the frame, so black here means clipped, not merely uncovered.
    for (auto [x, y] : {std::pair{30, 60}, {90, 60}, {60, 30}, {60, 90}}) {
      EXPECT_TRUE(PixelNear(r, x, y, {0, 0, 0})) << x << "," << y;
    }
  }
}

TEST_F(CanvasDrawTest, TextInksOnlyItsLaidOutCharacterBoxes) {
  Screen::SetResolution(320, 160);
  Canvas* canvas = UIFactory::CreateCanvas();
  Text* text = UIFactory::CreateText(canvas->transform(), "Text", "Hello");
  Place(text, 60, 50, 200, 50);
  text->fontSize(30);
  text->color(Color(1, 1, 1, 1));
  const Raster r = Screenshot();
  // Nothing changes the text between the screenshot and this read, so boxes and pixels belong to
  // the same layout.
  const TextInfo& info = text->textInfo();
  // The character boxes in screen pixels (the text's rectangle starts at 60, 50).
  const Vector3 origin = text->transform()->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero);
  std::vector<std::array<float, 4>> boxes;
  for (const TextCharacterInfo& ch : info.characterInfo) {
    if (!ch.isVisible) continue;
    boxes.push_back({origin.x + ch.bottomLeft.x, origin.y + ch.bottomLeft.y,
                     origin.x + ch.topRight.x, origin.y + ch.topRight.y});
  }
  // One box for each letter of Hello. With another count the checks per letter would mean nothing,
  // so the test stops here.
  ASSERT_EQ(boxes.size(), 5u);
  std::vector<int> inked(boxes.size(), 0);
  int stray = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      // Skips the background and the faintest edge pixels of the letters.
      if (r.at(x, y)[0] < 64) continue;
      bool inAny = false;
      for (size_t b = 0; b < boxes.size(); ++b) {
        const auto& box = boxes[b];
        // With the margin of one pixel, neighbouring boxes can overlap, so a pixel may count for
        // two letters and the loop does not stop at the first match.
        if (Inside(x, y, r.height, box[0], box[1], box[2], box[3], 1)) {
          inAny = true;
          ++inked[b];
        }
      }
      if (!inAny) ++stray;
    }
  }
  // No stray ink alone would also hold for a blank picture; the count for each letter below rules
  // that out.
  EXPECT_EQ(stray, 0);
  for (size_t b = 0; b < inked.size(); ++b)
    EXPECT_GT(inked[b], 10) << "character " << b;
}

// A cut-out that writes stencil 1 without drawing, then a half-black shade over the whole
// screen that draws only where the stencil's lowest bit is 0: the hole keeps its pixels.
TEST_F(CanvasDrawTest, AShadeLeavesTheStencilHoleOfACutoutUntouched) {
  // Makes a new material at each call, so the cut-out and the shade never share settings.
  auto material = [](std::initializer_list<std::pair<const char*, int>> values) {
    Material* m = Material::Create("UI/Default");
    for (const auto& [name, value] : values)
      m->SetInt(name, value);
    return m;
  };
  // The second pass is the control: the same scene without the materials must lose the hole, which
  // shows that the stencil settings make it.
  for (bool stencil : {true, false}) {
    SCOPED_TRACE(stencil ? "stencil settings" : "no stencil settings");
    Engine::Reset();
    Screen::SetResolution(160, 120);
    Canvas* canvas = UIFactory::CreateCanvas();
    Image* back = UIFactory::CreateImage(canvas->transform(), "Back");
    Place(back, 0, 0, 160, 120);
    back->color(Color(1, 1, 1, 1));
    Image* cut = UIFactory::CreateImage(canvas->transform(), "Cut");
    Place(cut, 40, 40, 40, 40);
    cut->color(Color(1, 0, 0, 1));
    // As a child of the cut-out, the shade is drawn after it, when the stencil is already written.
    // Its offset of -40 cancels the parent's 40, so it starts at the screen's corner and covers
    // all 160 x 120.
    Image* shade = UIFactory::CreateImage(cut->transform(), "Shade");
    Place(shade, -40, -40, 160, 120);
    shade->color(Color(0, 0, 0, 0.5f));
    if (stencil) {
      cut->material(material({{"_StencilComp", 8},
                              {"_Stencil", 1},
                              {"_StencilOp", 2},
                              {"_StencilReadMask", 255},
                              {"_StencilWriteMask", 255},
                              {"_ColorMask", 0}}));
      // The read mask 1 applies to both sides of the comparison: the reference 2 becomes 0, while
      // the hole's 1 stays 1 and the untouched 0 stays 0. They match only outside the hole.
      shade->material(material({{"_StencilComp", 3},
                                {"_Stencil", 2},
                                {"_StencilOp", 0},
                                {"_StencilReadMask", 1},
                                {"_StencilWriteMask", 0},
                                {"_ColorMask", 15}}));
    }
    const Raster r = Screenshot();
    // Inside the hole: white with stencil settings; the red cut-out darkened without them.
    EXPECT_TRUE(PixelNear(
        r, 60, 60, stencil ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{128, 0, 0}, 4));
    // One point on each side of the cut-out's 40 to 80 square. White under a half-clear black
    // gives 128 in both passes.
    for (auto [x, y] : {std::pair{20, 60}, {100, 60}, {60, 20}, {60, 100}}) {
      EXPECT_TRUE(PixelNear(r, x, y, {128, 128, 128}, 4)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace engine::gl::test
