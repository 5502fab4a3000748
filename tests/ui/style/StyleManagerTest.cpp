/*
 * Checks the path of a theme colour from JSON or CSS to the graphics on screen. Theme replaces the
 * current style, graphics made by Graphic enter the manager's register when their component is
 * added, and a restyle reaches them either at once or through a tween that needs frames. Colours
 * are stored as hex digits, so several tests are about parsing, rounding and the answers for bad
 * or missing entries. The last two tests turn to the HSB conversion and the scheme generated from
 * a root colour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/style/ColorSchemeGenerator.h"
#include "ui/style/HSBColor.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/MaterialText.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::StyleManager;

class StyleManagerTest : public engine::testing::EngineTest {
 protected:
  static void Theme(std::string_view json) { StyleManager::SetCurrentStyle(json); }

  template <class T>
  T* Graphic(const char* name) {
    engine::SceneObject* object = engine::UIFactory::CreateUIObject(name);
    return object->AddComponent<T>();
  }
};

TEST_F(StyleManagerTest, ShippedThemeDefinesTheFourteenColours) {
  ASSERT_EQ(StyleManager::themeNames().size(), 14u);
  for (const auto& name : StyleManager::themeNames()) {
    SCOPED_TRACE(name.id);
    // Plain black is also the answer for an unknown id, so this proves that each name has an entry
    // in the shipped theme.
    EXPECT_NE(StyleManager::GetColorHex(name.id), "#000000");
  }
  EXPECT_EQ(StyleManager::currentStyle().size(), 14u);
}

TEST_F(StyleManagerTest, EntryReadsSixDigitsOpaqueAndEightWithAlpha) {
  // Four digits fit neither form and give a fully transparent colour, whereas an unknown id gives
  // opaque black. The alpha digits 80 are 128, so that entry's alpha is 128/255.
  Theme(R"([{"id": "Primary 1", "colorHex": "1A2B3C"}, {"id": "Primary 2", "colorHex": "1A2B3C80"},
            {"id": "Short", "colorHex": "1A2B"}])");
  const engine::Color opaque = StyleManager::GetColor("Primary 1");
  EXPECT_FLOAT_EQ(opaque.r, 0x1A / 255.0f);
  EXPECT_FLOAT_EQ(opaque.b, 0x3C / 255.0f);
  EXPECT_FLOAT_EQ(opaque.a, 1.0f);
  EXPECT_FLOAT_EQ(StyleManager::GetColor("Primary 2").a, 128.0f / 255.0f);
  EXPECT_EQ(StyleManager::GetColorHex("Primary 2"), "#1A2B3C80");
  EXPECT_EQ(StyleManager::GetColor("Short"), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(StyleManager::GetColor("Missing"), engine::Color(0, 0, 0, 1));
  EXPECT_EQ(StyleManager::GetColorHex("Missing"), "#000000");
  EXPECT_EQ(StyleManager::primary2().GetColorHex(), "#1A2B3C80");
}

TEST_F(StyleManagerTest, ColourWriteClampsAndTruncates) {
  // 1.5 is clamped to FF and -1 to 00. The alpha 0.5 is 127.5 in 255ths and is cut to 127, or 7F,
  // where rounding would give 80.
  StyleManager::StyleManagerColor entry("X", engine::Color(1.5f, 128.0f / 255.0f, -1.0f, 0.5f));
  EXPECT_EQ(entry.colorHex, "FF80007F");
}

TEST_F(StyleManagerTest, CssOverridesUpdateEntriesAndRestyleOverTwoSeconds) {
  Theme(
      R"([{"id": "Primary 1", "colorHex": "000000"}, {"id": "Highlight 2", "colorHex": "000000"}])");
  auto* image = Graphic<UI::MaterialImage>("Image");
  // Puts the image on the black theme colour first, so that the restyle has a known start.
  image->UpdateStyleColor(StyleManager::highlight2(), true);
  engine::Player::Run(1);

  // A variable's name is the entry's name in lower case with a hyphen for the blank. The stored
  // value gains an alpha: FF for the plain hex colour and 7F for 0.5. The unknown variable adds no
  // entry.
  StyleManager::ConvertCSSToStyle(
      ":root { --primary-1: #1A2B3C; --highlight-2: rgba(255, 128, 0, 0.5); --unknown: #FFFFFF; }");
  EXPECT_EQ(StyleManager::GetColorHex("Primary 1"), "#1A2B3CFF");
  EXPECT_EQ(StyleManager::GetColorHex("Highlight 2"), "#FF80007F");
  EXPECT_EQ(StyleManager::currentStyle().size(), 2u) << "unknown names are skipped";

  // Halfway through, the image must not have reached the new colour yet; the 61 further frames
  // carry it just past the end.
  engine::Player::Run(60);  // one second of the two
  EXPECT_NE(image->color(), StyleManager::GetColor("Highlight 2"));
  engine::Player::Run(61);
  EXPECT_EQ(image->color(), StyleManager::GetColor("Highlight 2"));
}

TEST_F(StyleManagerTest, CssDeclarationsThatDoNotApply) {
  struct Case {
    const char* css;
    const char* primary1;
  };
  for (const Case& c : {
           Case{"--primary-1: #112233;", "#000000FF"},         // first piece is the selector
           Case{"x { --primary-1 : #112233; }", "#000000FF"},  // blank before the colon
           Case{"x { --primary-1: #11zz33; }", "#000000FF"},   // does not parse: kept
           Case{"x { --primary-1: #123; }", "#112233FF"},      // short HTML form
           Case{"x { --primary-1: blue; }", "#FFFFFFFF"},      // neither form: white
           Case{"x { --primary-1: rgba(0, 255, 0, 1, 7); }", "#00FF00FF"},  // first four
       }) {
    SCOPED_TRACE(c.css);
    // Each case starts again from opaque black, so an unchanged value shows that the declaration
    // was not applied. In the short form each digit is doubled: #123 becomes 112233.
    Theme(R"([{"id": "Primary 1", "colorHex": "000000FF"}])");
    StyleManager::ConvertCSSToStyle(c.css);
    EXPECT_EQ(StyleManager::GetColorHex("Primary 1"), c.primary1);
  }
}

TEST_F(StyleManagerTest, IgnoreAlphaKeepsTheGraphicsAlpha) {
  Theme(R"([{"id": "Black", "colorHex": "10203040"}])");
  auto* image = Graphic<UI::MaterialImage>("Image");
  image->ignoreAlpha = true;
  // The graphic's alpha of 0.25 and the theme's 0x40/255, about 0.251, are close but differ by
  // more than EXPECT_FLOAT_EQ allows, so the checks can tell which one was used.
  image->color(engine::Color(1, 1, 1, 0.25f));
  image->Style(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(image->color().a, 0.25f);
  EXPECT_FLOAT_EQ(image->color().r, 0x10 / 255.0f);
  image->UpdateStyleColor(StyleManager::black(), true);
  EXPECT_FLOAT_EQ(image->color().a, 0x40 / 255.0f) << "immediate takes the theme alpha";
}

TEST_F(StyleManagerTest, MaterialTextAlwaysTweensMaterialImageSetsAtOnce) {
  Theme(R"([{"id": "Dark Text", "colorHex": "FF0000"}, {"id": "Black", "colorHex": "00FF00"}])");
  auto* text = Graphic<UI::MaterialText>("Text");
  auto* image = Graphic<UI::MaterialImage>("Image");
  text->color(engine::Color::white);
  image->color(engine::Color::white);
  // Both get a duration of zero. The image changes within the call, but the text only starts a
  // tween: it stays white, holds a tween id, and reaches its colour when frames run. The id then
  // returns to -1.
  text->Style(0.0f, 0.0f);
  image->Style(0.0f, 0.0f);
  EXPECT_EQ(image->color(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(text->color(), engine::Color::white);
  EXPECT_NE(text->stylableTween, -1);
  engine::Player::Run(2);
  EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(text->stylableTween, -1);
}

TEST_F(StyleManagerTest, DestroyedGraphicsLeaveTheRegister) {
  auto* image = Graphic<UI::MaterialImage>("Image");
  ASSERT_EQ(StyleManager::components().size(), 1u);
  // The component registered its object when it was added, so this second registration must not
  // create a duplicate.
  StyleManager::RegisterComponent(image->sceneObject());
  EXPECT_EQ(StyleManager::components().size(), 1u);
  engine::Object::DestroyImmediate(image->sceneObject());
  EXPECT_TRUE(StyleManager::components().empty());
  // Styling with an empty register must work, with no trace of the destroyed image.
  StyleManager::Style();
}

TEST_F(StyleManagerTest, SaturationSchemeHoldsThirteenColours) {
  engine::SceneObject* object = engine::SceneObject::Create("Scheme");
  auto* generator = object->AddComponent<UI::ColorSchemeGenerator>();
  // The root's saturation is 0.5. The scheme runs from 1 down to 0 in steps of 0.1, with 0.5 held
  // for three places (indices 5 to 7), which makes thirteen entries and not eleven.
  generator->rootColor = UI::HSBColor(0.5f, 0.5f, 1.0f).ToColor();
  generator->Generate();
  ASSERT_EQ(generator->colorScheme.size(), 13u);
  const float expected[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.5f,
                            0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
  for (size_t i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(UI::HSBColor::FromColor(generator->colorScheme[i]).s, expected[i], 1e-4f);
  }
}

TEST_F(StyleManagerTest, HsbRoundTripsAndLerpsTheShortWay) {
  const engine::Color orange(1.0f, 0.5f, 0.0f, 0.7f);
  const UI::HSBColor hsb = UI::HSBColor::FromColor(orange);
  // Red is the largest channel, blue the smallest and green halfway between them, so the hue is 60
  // * 0.5 = 30 degrees, stored as a fraction of the full circle.
  EXPECT_NEAR(hsb.h, 30.0f / 360.0f, 1e-5f);
  EXPECT_FLOAT_EQ(hsb.s, 1.0f);
  const engine::Color back = hsb.ToColor();
  EXPECT_NEAR(back.g, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(back.a, 0.7f);
  // 350 and 10 degrees lie 20 apart across zero. A plain average would give 180, on the opposite
  // side of the circle; the short way gives 0.
  const UI::HSBColor mid = UI::HSBColor::Lerp(UI::HSBColor(350.0f / 360.0f, 1, 1),
                                              UI::HSBColor(10.0f / 360.0f, 1, 1), 0.5f);
  // Adding a full turn before the remainder lets a hue of 0 and one of 360 both count as 0.
  EXPECT_NEAR(std::fmod(mid.h * 360.0f + 360.0f, 360.0f), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace Quorvanta::Tests
