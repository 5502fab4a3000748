#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/render/gl/GlScene.h"
#include "tests/support/TempDir.h"

namespace engine::gl::test {
namespace {

// An atlas "Pair" in a resource folder of its own: a 16 x 16 sheet, blue but for two 8 x 8
// sprites on its diagonal, "Red" at the top left and "Green" at the bottom right.
class CanvasSpriteDrawTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    savedRoot_ = Resources::root();
    std::filesystem::create_directories(dir_ / "Sprites");
    Texture2D* sheet = Texture2D::Create(16, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Rows go upwards: the top-left sprite has the high rows.
        const bool red = x < 8 && y >= 8, green = x >= 8 && y < 8;
        sheet->SetPixel(x, y,
                        red     ? Color(1, 0, 0, 1)
                        : green ? Color(0, 1, 0, 1)
                                : Color(0, 0, 1, 1));
      }
    }
    const std::vector<uint8_t> png = sheet->EncodeToPNG();
    std::ofstream(dir_ / "Sprites/Pair.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(dir_ / "Sprites/Pair.json")
        << R"({"name": "Pair", "texture": "Sprites/Pair.png", "sprites": [
             {"name": "Red", "x": 0, "y": 0, "width": 8, "height": 8},
             {"name": "Green", "x": 8, "y": 8, "width": 8, "height": 8}]})";
    Resources::root(dir_.path());
  }
  void TearDown() override {
    Resources::root(savedRoot_);
    GlSceneTest::TearDown();
  }
  static void Place(Graphic* g, float x, float y, float w, float h) {
    g->rectTransform()->placement(
        {Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(x, y), Vector2(w, h)});
  }

  qv::test::TempDir dir_{"qv-sprite-draw"};
  std::filesystem::path savedRoot_;
};

// What a screenshot shows of one colour channel: the box of the pixels brighter than half
// (screen pixels from the bottom left), their brightest value, and how many pixels carry
// the other sprite's channel.
struct Inked {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  int peak = 0;
  int other = 0;
};

Inked Ink(const Raster& r, int channel, int otherChannel) {
  Inked ink;
  for (int row = 0; row < r.height; ++row) {
    for (int x = 0; x < r.width; ++x) {
      const uint8_t* p = r.at(x, row);
      const int y = r.height - 1 - row;
      if (p[otherChannel] > 128) ++ink.other;
      ink.peak = std::max(ink.peak, int(p[channel]));
      if (p[channel] < 48) continue;
      ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x + 1);
      ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y + 1);
    }
  }
  return ink;
}

TEST_F(CanvasSpriteDrawTest, ImagesAndInlineSpritesShowTheirOwnRectangleOfTheAtlas) {
  struct Case {
    const char* name;
    bool inText;
    const char* sprite;  // the sprite's name, or the text with its tag
    float alpha;
    int channel;                  // 0: the red sprite, 1: the green one
    std::array<int, 4> expected;  // inked box x0, y0, x1, y1
  };
  // Images sit in an 80 x 40 box at (20, 30); texts in a 120 x 60 box at (20, 30), at size
  // 40: the sprite is one em square, centred in the 48 high line below the box's top.
  const Case cases[] = {
      {"image Red", false, "Red", 1.0f, 0, {40, 30, 80, 70}},
      {"image Green", false, "Green", 1.0f, 1, {40, 30, 80, 70}},
      {"image Green, half alpha", false, "Green", 0.5f, 1, {40, 30, 80, 70}},
      {"text by name", true, R"(<sprite="Pair" name="Green">)", 1.0f, 1, {20, 46, 60, 86}},
      {"text by index", true, R"(<sprite="Pair" index=0>)", 1.0f, 0, {20, 46, 60, 86}},
      {"text, half alpha", true, R"(<sprite="Pair" name="Red">)", 0.5f, 0, {20, 46, 60, 86}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Canvas* canvas = UIFactory::CreateCanvas();
    if (c.inText) {
      Text* text = UIFactory::CreateText(canvas->transform(), "Text", c.sprite);
      Place(text, 20, 30, 120, 60);
      text->fontSize(40);
      // A text's colour is for its letters: the sprite keeps its own, with the alpha.
      text->color(Color(0.2f, 0.2f, 0.2f, c.alpha));
    } else {
      const std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Find("Pair");
      ASSERT_NE(atlas, nullptr);
      Image* image = UIFactory::CreateImage(canvas->transform());
      Place(image, 20, 30, 80, 40);
      image->sprite(atlas->GetSprite(c.sprite));
      ASSERT_NE(image->sprite(), nullptr);
      image->preserveAspect = true;
      image->color(Color(1, 1, 1, c.alpha));
    }
    const Raster r = Screenshot();
    const Inked ink = Ink(r, c.channel, 1 - c.channel);
    EXPECT_EQ(ink.other, 0);
    EXPECT_NEAR(ink.peak, 255 * c.alpha, 4);
    EXPECT_NEAR(ink.x0, c.expected[0], 1);
    EXPECT_NEAR(ink.y0, c.expected[1], 1);
    EXPECT_NEAR(ink.x1, c.expected[2], 1);
    EXPECT_NEAR(ink.y1, c.expected[3], 1);
    // The sheet's blue around the sprites stays out of the middle of the picture.
    const int cx = (c.expected[0] + c.expected[2]) / 2, cy = (c.expected[1] + c.expected[3]) / 2;
    const int level = static_cast<int>(255 * c.alpha + 0.5f);
    EXPECT_TRUE(PixelNear(r, cx, r.height - 1 - cy,
                          {c.channel == 0 ? level : 0, c.channel == 1 ? level : 0, 0}, 4));
  }
}

// A sprite the atlas does not hold, or an atlas that is not there, draws nothing; the
// text's letters around it still draw.
TEST_F(CanvasSpriteDrawTest, AnUnknownInlineSpriteDrawsNothingAndTheLettersStay) {
  for (const char* tag : {R"(<sprite="Pair" name="Blue">)", R"(<sprite="Pair" index=2>)",
                          R"(<sprite="Missing" name="Red">)"}) {
    SCOPED_TRACE(tag);
    Engine::Reset();
    Canvas* canvas = UIFactory::CreateCanvas();
    Text* text = UIFactory::CreateText(canvas->transform(), "Text", std::string("H") + tag + "H");
    Place(text, 0, 0, 160, 120);
    text->fontSize(40);
    text->color(Color(1, 0, 0, 1));
    const Raster r = Screenshot();
    int letters = 0, blueOrGreen = 0;
    for (int row = 0; row < r.height; ++row) {
      for (int x = 0; x < r.width; ++x) {
        letters += r.at(x, row)[0] > 128;
        blueOrGreen += r.at(x, row)[1] > 16 || r.at(x, row)[2] > 16;
      }
    }
    EXPECT_GT(letters, 40);
    EXPECT_EQ(blueOrGreen, 0);
  }
}

// The probe pictures of the shipped atlas "Probes" show on screen: the red lead's red
// handle, the multimeter's yellow case.
class ShippedSpriteDrawTest : public GlSceneTest {};

TEST_F(ShippedSpriteDrawTest, TheProbesAtlasPicturesAreDrawn) {
  struct Case {
    const char* name;
    bool yellow;
  };
  for (const Case& c : {Case{"RedProbe", false}, Case{"Multimeter", true}}) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Canvas* canvas = UIFactory::CreateCanvas();
    Text* text = UIFactory::CreateText(canvas->transform(), "Icon",
                                       std::string(R"(<sprite="Probes" name=")") + c.name + "\">");
    text->rectTransform()->placement(
        {Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(160, 120)});
    text->fontSize(64);
    const Raster r = Screenshot();
    int red = 0, yellow = 0;
    for (int row = 0; row < r.height; ++row) {
      for (int x = 0; x < r.width; ++x) {
        const uint8_t* p = r.at(x, row);
        red += p[0] > 150 && p[1] < 80 && p[2] < 80;
        yellow += p[0] > 150 && p[1] > 150 && p[2] < 80;
      }
    }
    EXPECT_GT(c.yellow ? yellow : red, 40);
    if (c.yellow) {
      EXPECT_LT(red, yellow);
    } else {
      EXPECT_EQ(yellow, 0);
    }
  }
}

}  // namespace
}  // namespace engine::gl::test
