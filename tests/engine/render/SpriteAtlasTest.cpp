// Sprite atlases read from the resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// A resource folder with "Sprites/Sheet.png": 16 wide, 32 high, its top quarter red, its
// bottom quarter green, the rest blue.
class SpriteAtlasTest : public ::testing::Test {
 protected:
  // The reset comes first because the sheet is created in the new world. The old resource root is
  // saved before the switch so that TearDown can put it back.
  void SetUp() override {
    Engine::Reset();
    savedRoot_ = Resources::root();
    std::filesystem::create_directories(dir_ / "Sprites");
    Texture2D* sheet = Texture2D::Create(16, 32);
    // Texture rows count from the bottom, so y from 24 to 31 is the top quarter and y from 0 to 7
    // the bottom one.
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 16; ++x)
        sheet->SetPixel(x, y,
                        y >= 24 ? Color(1, 0, 0, 1)
                        : y < 8 ? Color(0, 1, 0, 1)
                                : Color(0, 0, 1, 1));
    }
    const std::vector<uint8_t> png = sheet->EncodeToPNG();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // an atlas reads it.
    std::ofstream(dir_ / "Sprites/Sheet.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Exists under a picture name but does not decode, a different failure from a file that is
    // absent.
    std::ofstream(dir_ / "Sprites/Bytes.png") << "not a picture";
    Resources::root(dir_.path());
  }
  void TearDown() override {
    // The root outlives the fixture, and the temporary folder goes with it. Without this line
    // later tests would look for resources in the wrong place.
    Resources::root(savedRoot_);
    Engine::Reset();
  }
  // Puts the document where SpriteAtlas::Find looks: the name "Two" is read from Sprites/Two.json
  // under the root. The folder must already exist, which SetUp ensures.
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(dir_ / "Sprites" / (name + ".json")) << json;
  }

  qv::test::TempDir dir_{"qv-sprite-atlas"};
  std::filesystem::path savedRoot_;
};

TEST_F(SpriteAtlasTest, RectanglesFromTheTopLeftBecomeSpritesOfTheSheet) {
  // The document counts y from the top and the sprite from the bottom, so the new y is 32 - y -
  // height: Top gives 32 - 0 - 8 = 24 and Low gives 32 - 24 - 8 = 0.
  Write("Two", R"({"name": "Two", "texture": "Sprites/Sheet.png", "sprites": [
      {"name": "Top", "x": 0, "y": 0, "width": 16, "height": 8},
      {"name": "Low", "x": 4, "y": 24, "width": 12, "height": 8}]})");
  const std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Find("Two");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->name(), "Two");
  ASSERT_EQ(atlas->spriteCount(), 2);
  Sprite* top = atlas->GetSprite("Top");
  Sprite* low = atlas->GetSprite("Low");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(top->rect(), Rect(0, 24, 16, 8));
  EXPECT_EQ(low->rect(), Rect(4, 0, 12, 8));
  EXPECT_EQ(top->texture(), atlas->texture());
  EXPECT_EQ(low->name(), "Low");
  // The sprites cover the sheet's red top and green bottom.
  EXPECT_EQ(atlas->texture()->GetPixel(static_cast<int>(top->rect().x), 28), Color(1, 0, 0, 1));
  // Row 4 lies inside Low's rows 0 to 7, as row 28 lies inside Top's 24 to 31. A flip left out
  // would swap the two colours.
  EXPECT_EQ(atlas->texture()->GetPixel(static_cast<int>(low->rect().x), 4), Color(0, 1, 0, 1));
  // Indexes follow the order of the entries in the document; an index past either end gives null.
  EXPECT_EQ(atlas->GetSprite(0), top);
  EXPECT_EQ(atlas->GetSprite(1), low);
  EXPECT_EQ(atlas->GetSprite(2), nullptr);
  EXPECT_EQ(atlas->GetSprite(-1), nullptr);
  EXPECT_EQ(atlas->GetSprite("Other"), nullptr);
}

TEST_F(SpriteAtlasTest, EntriesThatAreNoRectangleInsideTheSheetAreLeftOut) {
  // Right ends at 10 + 8 = 18, past 16, and Below at 30 + 8 = 38, past 32. Huge would overflow a
  // 32-bit sum of x and width, and Huger does not fit such an integer at all. The last two lack a
  // name or are no object.
  const char* entries[] = {
      R"({"name": "Right", "x": 10, "y": 0, "width": 8, "height": 8})",
      R"({"name": "Below", "x": 0, "y": 30, "width": 8, "height": 8})",
      R"({"name": "Left", "x": -1, "y": 0, "width": 8, "height": 8})",
      R"({"name": "Flat", "x": 0, "y": 0, "width": 0, "height": 8})",
      R"({"name": "Huge", "x": 8, "y": 0, "width": 2147483647, "height": 8})",
      R"({"name": "Huger", "x": 0, "y": 0, "width": 99999999999999, "height": 8})",
      R"({"name": "Half", "x": 0.5, "y": 0, "width": 8, "height": 8})",
      R"({"x": 0, "y": 0, "width": 8, "height": 8})",
      R"("Named")",
  };
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    // Created anew on each pass, so the counts below belong to one entry.
    LogCapture log;
    // The good entry follows the bad one, which shows that reading goes on after a skip. Its y
    // becomes 32 - 24 - 8 = 0.
    const std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::FromJson(
        std::string(R"({"texture": "Sprites/Sheet.png", "sprites": [)") + entry +
        R"(, {"name": "Kept", "x": 8, "y": 24, "width": 8, "height": 8}]})");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->spriteCount(), 1);
    EXPECT_EQ(atlas->GetSprite("Kept")->rect(), Rect(8, 0, 8, 8));
    EXPECT_EQ(log.Count(LogLevel::Warning, "not a rectangle inside the picture"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  }
}

TEST_F(SpriteAtlasTest, DocumentsThatDoNotReadGiveNoAtlasAndTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {"{not json", "not a JSON object"},
      {R"(["Sheet"])", "not a JSON object"},
      {R"({"sprites": []})", "\"texture\""},
      {R"({"texture": "Sprites/Sheet.png"})", "\"sprites\""},
      {R"({"texture": "Sprites/Gone.png", "sprites": []})", "Gone"},
      {R"({"texture": "../Sheet.png", "sprites": []})", ".."},
      {R"({"texture": "Sprites/Bytes.png", "sprites": []})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh string for each case keeps the reason of an earlier document from passing the
    // checks.
    std::string error;
    EXPECT_EQ(SpriteAtlas::FromJson(c.json, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(SpriteAtlasTest, FindKeepsAnAtlasWhileItsTextureLivesAndAMissOnce) {
  Write("Two", R"({"texture": "Sprites/Sheet.png", "sprites": [
      {"name": "Top", "x": 0, "y": 0, "width": 16, "height": 8}]})");
  const std::shared_ptr<SpriteAtlas> first = SpriteAtlas::Find("Two");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SpriteAtlas::Find("Two"), first);
  // The atlas in first survives through its shared pointer, but its texture does not, so Find has
  // to load again. Holding first also keeps its address from being reused, which makes the
  // comparison below reliable. The resource root is not touched by the reset.
  Engine::Reset();  // the world's objects, the texture among them, go
  const std::shared_ptr<SpriteAtlas> again = SpriteAtlas::Find("Two");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  ASSERT_NE(again->texture(), nullptr);
  EXPECT_NE(again->GetSprite("Top"), nullptr);

  LogCapture log;
  // The second lookup of "Gone" repeats the remembered miss without another warning. Names with a
  // path part are refused as names, although "../Sprites/Two" would lead back to an existing file.
  for (const char* name : {"Gone", "Gone", "../Sprites/Two", "Sprites/Two", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SpriteAtlas::Find(name), nullptr);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "SpriteAtlas \"Gone\""), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "not an atlas name"), 3u);
}

// Runs without the fixture, so it reads from the normal resource root and has to reset the engine
// itself on both sides.
TEST(SpriteAtlasShipped, TheProbesAtlasHoldsEveryProbePicture) {
  Engine::Reset();
  const std::shared_ptr<SpriteAtlas> probes = SpriteAtlas::Find("Probes");
  ASSERT_NE(probes, nullptr);
  for (const char* name :
       {"BlackProbe", "RedProbe", "Multimeter", "ReceptacleTester", "PenVoltageTester"}) {
    SCOPED_TRACE(name);
    const Sprite* sprite = probes->GetSprite(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect().width, 32.0f);
    EXPECT_EQ(sprite->rect().height, 32.0f);
  }
  Engine::Reset();
}

}  // namespace
}  // namespace engine
