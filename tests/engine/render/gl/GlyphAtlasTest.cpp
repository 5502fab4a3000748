// Glyphs from the UI font and from the shipped icon fonts.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/text/FontAsset.h"

namespace engine::gl::test {
namespace {

std::string FontFile(const char* path) {
  const auto font = FontAsset::Load(path);
  return font != nullptr ? font->file.string() : std::string();
}

TEST(GlyphAtlasTest, IconGlyphsComeFromTheirFontWithInk) {
  GlyphAtlas atlas;
  ASSERT_TRUE(atlas.Ready());
  struct Case {
    const char* font;
    char32_t code;
  };
  // A wrench, a clipboard and a code-hosting mark: one of each face.
  for (const Case& c : {Case{"Fonts & Materials/FontAwesomeSolid SDF", 0xF0AD},
                        Case{"Fonts & Materials/FontAwesomeRegular SDF", 0xF328},
                        Case{"Fonts & Materials/FontAwesomeBrands SDF", 0xF09B}}) {
    SCOPED_TRACE(c.font);
    const std::string file = FontFile(c.font);
    ASSERT_FALSE(file.empty()) << "the font is shipped";
    const GlyphAtlas::Glyph& glyph = atlas.Find(c.code, false, file);
    EXPECT_TRUE(glyph.found);
    EXPECT_TRUE(atlas.HasInk(glyph));
    EXPECT_FALSE(atlas.Find(c.code, false).found) << "the UI font has no such glyph";
  }
  EXPECT_TRUE(atlas.HasInk(atlas.Find(U'A', false)));
  EXPECT_FALSE(atlas.HasInk(atlas.Find(U' ', false)));
  // A font that is not there: the UI font's glyph.
  EXPECT_TRUE(atlas.HasInk(atlas.Find(U'A', false, "/no/such/font.ttf")));
}

}  // namespace
}  // namespace engine::gl::test
