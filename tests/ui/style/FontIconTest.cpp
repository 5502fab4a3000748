/*
 * Follows an icon from its enum member or name to the glyph, the font and the text shown on a
 * graphic. The helpers look a glyph up in an icon set read from the resources, Glyph turns its
 * hexadecimal code into UTF-8, and GraphicExtension::SetImage puts the result on a graphic that
 * can show it. Other tests hold the enumerations to the icon sets, member for glyph, and cover an
 * icon set that cannot be read.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/FontAsset.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"
#include "ui/style/FontAwesomeBrandsHelper.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"
#include "ui/style/FontIconManager.h"
#include "ui/style/GraphicExtension.h"
#include "ui/style/WiringDiagramIconsHelper.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI;

class FontIconTest : public engine::testing::EngineTest {};

TEST_F(FontIconTest, LookupByMemberFindsTheGlyphAndPrefixesItOnce) {
  const auto wrench = FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::WRENCH);
  ASSERT_NE(wrench, nullptr);
  EXPECT_EQ(wrench->imageDataType, ImageDataType::FontIconImageData);
  EXPECT_EQ(wrench->fontIconImageData->glyph->m_Name, "wrench");
  EXPECT_EQ(wrench->fontIconImageData->glyph->m_Unicode, "\\Uf0ad");
  EXPECT_TRUE(wrench->ContainsData(true)) << "the solid font is shipped";
  // The lookup by name must return the very same glyph object as the lookup by member. Its code
  // still carries a single prefix, so a repeated lookup does not add another.
  const auto again = FontAwesomeSolidHelper::GetIcon("WRENCH");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->fontIconImageData->glyph, wrench->fontIconImageData->glyph);
  EXPECT_EQ(again->fontIconImageData->glyph->m_Unicode, "\\Uf0ad");
  // U+F0AD takes three bytes in UTF-8: its bits 1111 000010 101101 become EF, 82 and AD.
  EXPECT_EQ(again->fontIconImageData->GetEncodedString(), "\xEF\x82\xAD");

  // A C++ identifier cannot start with a digit, so the member has an underscore that the glyph's
  // name lacks.
  const auto px = FontAwesomeBrandsHelper::GetIcon(FontAwesomeBrandsEnum::_500PX);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px->fontIconImageData->glyph->m_Name, "500px");
  EXPECT_EQ(FontAwesomeSolidHelper::GetIcon("no-such-icon"), nullptr);
}

TEST_F(FontIconTest, GeneratedEnumerationsMatchTheirIconSets) {
  // Pairs the number of enum names with the number of glyphs in the same set. A difference means
  // that one was changed without the other.
  struct Case {
    size_t members;
    size_t glyphs;
    std::string_view member;
  };
  for (const Case& c : {
           Case{kFontAwesomeSolidEnumNames.size(),
                FontAwesomeSolidHelper::iconSet()->m_IconGlyphList.size(), "solid"},
           Case{kFontAwesomeRegularEnumNames.size(),
                FontAwesomeRegularHelper::iconSet()->m_IconGlyphList.size(), "regular"},
           Case{kFontAwesomeBrandsEnumNames.size(),
                FontAwesomeBrandsHelper::iconSet()->m_IconGlyphList.size(), "brands"},
           Case{kWiringDiagramIconsEnumNames.size(),
                WiringDiagramIconsHelper::iconSet()->m_IconGlyphList.size(), "wiring"},
       }) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(c.members, c.glyphs);
  }
  EXPECT_EQ(kFontAwesomeSolidEnumNames.size(), 937u);
  EXPECT_EQ(kFontAwesomeRegularEnumNames.size(), 152u);
  EXPECT_EQ(kFontAwesomeBrandsEnumNames.size(), 427u);
  EXPECT_EQ(kWiringDiagramIconsEnumNames.size(), 48u);
  // Pins single positions as well as the totals, because a reordering would leave the sizes
  // unchanged. YIN_YANG at 936 and ZHIHU at 426 are the last members of sets with 937 and 427
  // entries.
  EXPECT_EQ(static_cast<int>(FontAwesomeSolidEnum::WRENCH), 933);
  EXPECT_EQ(static_cast<int>(FontAwesomeSolidEnum::YIN_YANG), 936);
  EXPECT_EQ(static_cast<int>(FontAwesomeRegularEnum::PLAY_CIRCLE), 122);
  EXPECT_EQ(static_cast<int>(FontAwesomeBrandsEnum::ZHIHU), 426);
  EXPECT_EQ(static_cast<int>(WiringDiagramIconsEnum::DOOR_OPEN), 34);
  EXPECT_EQ(kFontAwesomeSolidEnumNames[933], "WRENCH");
  EXPECT_EQ(static_cast<int>(FontAwesomeSolidEnum::CHECK), 153);
  EXPECT_EQ(static_cast<int>(FontAwesomeSolidEnum::PLUS), 623);
  EXPECT_EQ(static_cast<int>(FontAwesomeSolidEnum::TIMES), 825);
  // A plain ASCII sort of the member names would put ARROWS_ALT first, since S (0x53) comes before
  // the underscore (0x5F). Sorting the members that way would therefore shift their values.
  EXPECT_LT(static_cast<int>(FontAwesomeSolidEnum::ARROW_UP),
            static_cast<int>(FontAwesomeSolidEnum::ARROWS_ALT));
  EXPECT_EQ(static_cast<int>(FontAwesomeRegularEnum::WINDOW_MAXIMIZE), 149);
  EXPECT_EQ(FontIconManager::GetAllIconSetNames(),
            (std::vector<std::string>{"FontAwesomeBrands SDF", "FontAwesomeRegular SDF",
                                      "FontAwesomeSolid SDF", "WiringDiagramIcons SDF"}));
}

TEST_F(FontIconTest, CodePointsEncodeWithOrWithoutPrefix) {
  const std::string wrench = "\xEF\x82\xAD";
  struct Case {
    const char* unicode;
    std::string encoded;
  };
  // Both prefixes and none give the same bytes, and 1F600 shows a code beyond four digits, which
  // needs four bytes. Codes that cannot be encoded give an empty string: no digits, a non-hex
  // digit, 110000 just above the Unicode limit of 10FFFF, and the surrogate D800.
  for (const Case& c : {Case{"f0ad", wrench}, Case{"\\uf0ad", wrench}, Case{"\\Uf0ad", wrench},
                        Case{"1F600", "\xF0\x9F\x98\x80"}, Case{"", ""}, Case{"f0zz", ""},
                        Case{"110000", ""}, Case{"D800", ""}}) {
    SCOPED_TRACE(c.unicode);
    EXPECT_EQ(Glyph("g", c.unicode, false).GetEncodedString(), c.encoded);
  }
  // With true as its last argument the constructor adds the prefix, but only where it is absent.
  EXPECT_EQ(Glyph("g", "f0ad", true).m_Unicode, "\\uf0ad");
  EXPECT_EQ(Glyph("g", "\\uf0ad", true).m_Unicode, "\\uf0ad");
}

TEST_F(FontIconTest, ContainsDataNeedsTheFont) {
  const auto icon = WiringDiagramIconsHelper::GetIcon(WiringDiagramIconsEnum::MOTOR_NORMAL);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->fontIconImageData->font, nullptr) << "the wiring-diagram font is shipped";
  EXPECT_EQ(icon->fontIconImageData->font->file.filename(), "Wiring Diagram Icons SDF.ttf");
  EXPECT_TRUE(icon->ContainsData(true));
  // The glyph is still there, but without a font there is nothing to draw it with, so both forms
  // of the check fail.
  icon->fontIconImageData->font = nullptr;
  EXPECT_FALSE(icon->ContainsData(true));
  EXPECT_FALSE(icon->ContainsData(false));
  EXPECT_FALSE(FontIconImageData().ContainsData());
}

TEST_F(FontIconTest, SetImagePutsOnlyFittingKinds) {
  auto* iconObject = engine::UIFactory::CreateUIObject("Icon");
  auto* icon = iconObject->AddComponent<FontIcon>();
  EXPECT_EQ(icon->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_TRUE(icon->enableAutoSizing);
  // A marker text: if it is still there afterwards, SetImage has left the graphic alone.
  icon->text("before");

  auto* texture = engine::Texture2D::Create(4, 4);
  auto sprite = std::make_shared<ImageData>(
      engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), engine::Vector2(0.5f, 0.5f)));
  GraphicExtension::SetImage(icon, sprite);
  EXPECT_EQ(icon->text(), "before") << "a sprite does not fit a font icon";
  GraphicExtension::SetImage(icon, std::shared_ptr<ImageData>());
  EXPECT_EQ(icon->text(), "before");

  // A fitting kind replaces both the text, now the glyph's UTF-8 bytes, and the font, which is
  // named by its resource path.
  GraphicExtension::SetImage(icon, FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::WRENCH));
  EXPECT_EQ(icon->text(), "\xEF\x82\xAD");
  EXPECT_EQ(icon->font, "Fonts & Materials/FontAwesomeSolid SDF");

  auto* image = engine::UIFactory::CreateImage(nullptr, "Image");
  // The same sprite that the font icon refused is accepted by an Image, and its kind can be read
  // back from there.
  GraphicExtension::SetImage(image, sprite);
  EXPECT_EQ(GraphicExtension::GetSpriteImage(image), sprite->sprite.get());
  EXPECT_TRUE(sprite->ContainsData(true));
  EXPECT_EQ(GraphicExtension::GetImageData(image)->imageDataType, ImageDataType::Sprite);
}

TEST_F(FontIconTest, MissingIconSetGivesNoIconsLoggedOnce) {
  // An empty directory stands in as the resource root, so the set's file cannot be found. The old
  // root is put back before the log is checked.
  qv::test::TempDir empty;
  const auto saved = engine::Resources::root();
  engine::Resources::root(empty.path());
  // Three different ways into the helper all give null, yet the error is logged once and not once
  // per call.
  EXPECT_EQ(FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::PLAY_CIRCLE), nullptr);
  EXPECT_EQ(FontAwesomeRegularHelper::GetRandomIcon(), nullptr);
  EXPECT_EQ(FontAwesomeRegularHelper::GetIcon("play_circle"), nullptr);
  engine::Resources::root(saved);
  EXPECT_EQ(
      log.Count(engine::LogLevel::Error, "The icon set 'FontAwesomeRegular SDF' could not be read"),
      1u);
}

TEST_F(FontIconTest, RandomIconComesFromTheSet) {
  const auto icon = FontAwesomeRegularHelper::GetRandomIcon();
  ASSERT_NE(icon, nullptr);
  // Which icon comes back is left to chance, so the test asks only for a named glyph.
  EXPECT_FALSE(icon->fontIconImageData->glyph->m_Name.empty());
}

}  // namespace
}  // namespace Quorvanta::Tests
