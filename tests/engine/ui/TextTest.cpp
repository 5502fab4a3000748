#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts what is live; g++ ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/TextStyleSheet.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

// Creates labels and puts the shared style sheet back after each test.
class TextTest : public UITest {
 protected:
  // The default rectangle is large enough that the short texts neither wrap nor overflow unless a
  // test asks for a smaller one.
  Text* Label(const std::string& content, float size, Vector2 rectSize = {1000, 1000},
              Transform* parent = nullptr) {
    RectTransform* rt =
        MakeRect("Label", parent, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, rectSize);
    auto* text = rt->sceneObject()->AddComponent<Text>();
    text->fontSize(size);
    text->text(content);
    return text;
  }
  void TearDown() override {
    // The style sheet is shared by the process, so a style changed in one test would otherwise
    // reach the ones after it.
    TextStyleSheet::Default().Reset();
    UITest::TearDown();
  }
};

// `rectWidth` limits the lines when `wrap` is on; `preferred` holds the expected width and height.
struct PreferredCase {
  const char* label;
  std::string text;
  float size;
  float rectWidth;
  bool wrap;
  Vector2 preferred;
};

// The preferred width ignores wrapping and the height includes it. "aaaa bbbb cccc" is 12 x 5 + 2
// x 2.5 = 65 wide, and in 45 units two words fit (42.5), leaving two lines of 12. A broken long
// word likewise stays 40 wide in total.
TEST_F(TextTest, PreferredSizesFollowTheMetrics) {
  // A tag that cannot be applied is measured as ordinary characters, including its brackets: the
  // bad colour case shows 21 of them, 21 x 5 = 105, with the closing tag among them.
  const std::vector<PreferredCase> cases = {
      {"one line", "Hello", 20, 1000, true, {50, 24}},
      {"a space is a quarter", "Hi there", 10, 1000, true, {37.5f, 12}},
      {"explicit lines", "a\nbb", 10, 1000, true, {10, 24}},
      {"wrapped at a space", "aaaa bbbb cccc", 10, 45, true, {65, 24}},
      {"not wrapped when off", "aaaa bbbb cccc", 10, 45, false, {65, 12}},
      {"a long word breaks inside", "abcdefgh", 10, 25, true, {40, 24}},
      {"size tag", "<size=20>A</size>b", 10, 1000, true, {15, 24}},
      {"size tag in percent", "<size=50%>ab</size>", 20, 1000, true, {10, 12}},
      {"style H1", "<style=\"H1\">Title</style>", 10, 1000, true, {80, 38.4f}},
      {"style Normal keeps the size", "<style=\"Normal\">ab</style>", 10, 1000, true, {10, 12}},
      {"tags take no room",
       "<b>a</b><i>b</i><u>c</u><color=#FF0000>d</color>",
       10,
       1000,
       true,
       {20, 12}},
      {"link", "<link=\"id\">ab</link>", 10, 1000, true, {10, 12}},
      {"sprite is one size wide", "<sprite=\"Probes\" name=\"Amp\">", 10, 1000, true, {10, 12}},
      {"icon glyph is one size wide",
       "\xEF\x80\x8C"
       "a",
       10,
       1000,
       true,
       {15, 12}},
      {"line break tag", "a<br>b", 10, 1000, true, {5, 24}},
      {"unknown tag is text", "<q>a", 10, 1000, true, {20, 12}},
      {"unclosed tag is text", "<b>ab", 10, 1000, true, {25, 12}},
      {"stray closing tag is text", "ab</b>", 10, 1000, true, {30, 12}},
      {"tag without its end is text", "a<b", 10, 1000, true, {15, 12}},
      {"bad colour is text", "<color=nope>a</color>", 10, 1000, true, {105, 12}},
      {"trailing line break adds a line", "a\n", 10, 1000, true, {5, 24}},
      {"empty", "", 10, 1000, true, {0, 0}},
  };
  for (const PreferredCase& c : cases) {
    SCOPED_TRACE(c.label);
    Text* text = Label(c.text, c.size, {c.rectWidth, 100});
    text->enableWordWrapping = c.wrap;
    EXPECT_TRUE(Near(Vector2(text->preferredWidth(), text->preferredHeight()), c.preferred));
  }
}

// The first line is 5 + 15 = 20 wide and takes its height from the larger character, 1.2 x 30 =
// 36; the second line goes back to 12.
TEST_F(TextTest, MixedSizesTakeTheLargestOnEachLine) {
  Text* text = Label("a<size=30>B</size>\nc", 10);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 36 + 12);
  const TextInfo& info = text->textInfo();
  ASSERT_EQ(info.lineCount(), 2);
  EXPECT_FLOAT_EQ(info.lineInfo[0].width, 20);
  EXPECT_FLOAT_EQ(info.lineInfo[0].lineHeight, 36);
}

TEST_F(TextTest, StylesComeFromTheStyleSheet) {
  // The style sets an absolute size of 50 and bold, so its two characters are 25 wide each
  // whatever the label's own size.
  TextStyleSheet::Default().Set({"H2", 50.0f, true, false});
  Text* text = Label("<style=\"H2\">ab</style>c", 10);
  EXPECT_FLOAT_EQ(text->preferredWidth(), 50 + 5);
  EXPECT_TRUE(text->textInfo().characterInfo[0].bold);
  EXPECT_FALSE(text->textInfo().characterInfo[2].bold);
}

// With tags switched off the eight characters of the string are measured as they are: 8 x 5 = 40.
TEST_F(TextTest, RichTextOffShowsTagsAsText) {
  Text* text = Label("<b>a</b>", 10);
  text->richText = false;
  EXPECT_FLOAT_EQ(text->preferredWidth(), 40);
  EXPECT_EQ(text->GetParsedText(), "<b>a</b>");
}

// Tags take no character index, so x, y, z and w are 0 to 3. The label's colour applies where no
// tag sets one, and the link text skips the tag nested inside it.
TEST_F(TextTest, ColoursAndLinksReachTheCharacters) {
  Text* text = Label("x<color=#00FF0080>y<link=\"go\">z<b>w</b></link></color>", 10);
  text->color(Color::blue);
  const TextInfo& info = text->textInfo();
  ASSERT_EQ(info.characterCount(), 4);
  EXPECT_EQ(info.characterInfo[0].color, Color::blue);
  // The last two hex digits are the alpha, 0x80 = 128 out of 255.
  EXPECT_EQ(info.characterInfo[1].color, Color(0, 1, 0, 128.0f / 255.0f));
  EXPECT_EQ(info.characterInfo[3].linkIndex, 0);
  ASSERT_EQ(info.linkCount(), 1);
  EXPECT_EQ(info.linkInfo[0].GetLinkID(), "go");
  EXPECT_EQ(info.linkInfo[0].GetLinkText(), "zw");
  EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 2);
  EXPECT_EQ(info.linkInfo[0].linkTextLength, 2);
}

// The rectangle and size limits of one case, with the font size that should be chosen.
struct AutoSizeCase {
  const char* label;
  Vector2 rect;
  float min, max;
  float expected;
};

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFits) {
  // "abcd": 2 x size wide, 1.2 x size high.
  const std::vector<AutoSizeCase> cases = {
      {"height limits", {100, 30}, 6, 72, 25},
      {"width limits on a 0.05 step", {47, 100}, 6, 72, 23.5f},
      {"between steps rounds down", {47.07f, 100}, 6, 72, 23.5f},
      {"the maximum fits", {1000, 1000}, 6, 72, 72},
      {"nothing fits: the minimum", {10, 100}, 6, 72, 6},
  };
  for (const AutoSizeCase& c : cases) {
    SCOPED_TRACE(c.label);
    Text* text = Label("abcd", 36, c.rect);
    // With wrapping on, the word could be broken over lines and the width would no longer limit
    // the size.
    text->enableWordWrapping = false;
    text->enableAutoSizing = true;
    text->fontSizeMin = c.min;
    text->fontSizeMax = c.max;
    EXPECT_FLOAT_EQ(text->fontSize(), c.expected);
    // The measured width shows that the layout uses the chosen size and not the 36 given to the
    // label.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 2 * c.expected);
  }
}

TEST_F(TextTest, TruncateAndEllipsisHideWhatDoesNotFit) {
  // "aaaa bbbb" / "cccc" in 45 wide; the rectangle holds one 12-high line.
  Text* text = Label("aaaa bbbb cccc", 10, {45, 15});
  // Two lines need 24 units but only 15 are there, so the second line is hidden. It starts at
  // index 10, after two words of four and two spaces.
  text->overflowMode = TextOverflowMode::Truncate;
  const TextInfo& truncated = text->textInfo();
  EXPECT_TRUE(truncated.isTextOverflowing);
  EXPECT_EQ(truncated.firstOverflowCharacterIndex, 10);
  EXPECT_TRUE(truncated.characterInfo[8].isVisible);
  EXPECT_FALSE(truncated.characterInfo[10].isVisible);

  // The first line is already 42.5 of 45 wide, so its last letter has to give way to the ellipsis.
  text->overflowMode = TextOverflowMode::Ellipsis;
  const TextInfo& cut = text->textInfo();
  std::u32string shown;
  for (const TextCharacterInfo& c : cut.characterInfo) {
    if (c.isVisible) shown += c.character;
  }
  EXPECT_EQ(shown, U"aaaabbb\u2026");  // spaces are not drawn
  EXPECT_LE(cut.lineInfo[0].width, 45.0f);

  // Hides nothing, yet the text still reports that it does not fit.
  text->overflowMode = TextOverflowMode::Overflow;
  EXPECT_TRUE(text->textInfo().characterInfo[10].isVisible);
  EXPECT_TRUE(text->isTextOverflowing());
}

// The line is 10 wide and 12 high, so its bottom-left corner is at 25 - 12 = 13 when it hangs from
// the top, at (-5, -6) when centred, and at 50 - 10 = 40 across when it ends at the right edge.
TEST_F(TextTest, AlignmentPlacesTheLines) {
  Text* text = Label("ab", 10, {100, 50});  // rect -50..50 x -25..25
  struct Case {
    TextAnchor anchor;
    Vector2 firstCharBottomLeft;
  };
  for (const Case& c : std::vector<Case>{{TextAnchor::UpperLeft, {-50, 13}},
                                         {TextAnchor::MiddleCenter, {-5, -6}},
                                         {TextAnchor::LowerRight, {40, -25}}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    // The same label is reused, so a new alignment has to move characters that were already
    // placed.
    text->alignment = c.anchor;
    EXPECT_TRUE(Near(text->textInfo().characterInfo[0].bottomLeft, c.firstCharBottomLeft));
  }
}

TEST_F(TextTest, LinksAreHitByScreenPoint) {
  Canvas* canvas = MakeCanvas();
  // 300 x 30 at the screen's centre: x -150..150 around 960, y -15..15 around 540.
  Text* text = Label("see <link=\"help\">this</link> now", 10, {300, 30}, canvas->transform());
  // "see " is 17.5 wide: the link spans x 17.5..37.5 from the left edge, on the top line.
  EXPECT_EQ(text->GetLinkIndex({960 - 150 + 25, 540 + 10}), 0);
  // This point lies in "see", before the link begins.
  EXPECT_EQ(text->GetLinkIndex({960 - 150 + 5, 540 + 10}), -1);
  EXPECT_EQ(text->GetLinkIndex({960 - 150 + 25, 540 - 10}), -1);  // below the line
  // The whole line is 55 wide and now starts at 245 from the left edge, which puts the link at
  // 262.5..282.5.
  text->alignment = TextAnchor::UpperRight;                       // "now" and the link move right
  EXPECT_EQ(text->GetLinkIndex({960 - 150 + 25, 540 + 10}), -1);
}

TEST_F(TextTest, ChangesToTheRectangleRelayOutTheText) {
  Text* text = Label("aaaa bbbb", 10, {100, 50});
  EXPECT_EQ(text->textInfo().lineCount(), 1);
  // The text is 42.5 wide: one line in 100 units, two in 30.
  text->rectTransform()->sizeDelta({30, 50});
  EXPECT_EQ(text->textInfo().lineCount(), 2);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 24);
}

// Bytes the heap holds for the process at this moment.
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer replaces the allocator, so its own counter is the one that sees these
  // allocations.
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Measures the heap before the first layout read and after a run of reads, so that working data
// released in between does not count and data still held does.
TEST_F(TextTest, ALaidOutTextKeepsNoObjectPerCharacter) {
  // 60,000 bytes of text with tags, links and wrapping: every read the layout serves.
  std::string content;
  while (content.size() < 60000)
    content += "<b>word</b> <link=\"a\">link</link> plain text ";
  Text* text = Label(content, 10, {400, 300});
  text->overflowMode = TextOverflowMode::Ellipsis;
  // Taken after the label and its string exist, so neither is counted as kept by the layout.
  const size_t before = LiveHeapBytes();
  const float width = text->preferredWidth();
  const float height = text->preferredHeight();
  const bool overflowing = text->isTextOverflowing();
  const size_t characters = text->textInfo().characterInfo.size();
  EXPECT_EQ(text->GetLinkIndex({-1e6f, -1e6f}), -1);
  // Both values are unsigned. If the heap has shrunk, min returns the current size and the result
  // is 0 instead of wrapping round to a huge number.
  const size_t kept = LiveHeapBytes() - std::min(LiveHeapBytes(), before);
  // Guards the next comparison: each repeat adds 45 bytes but 21 characters, about 28,000 in all,
  // so the limit is below one byte kept per character.
  EXPECT_GT(characters, 20000u);
  EXPECT_TRUE(overflowing);
  // The parse and the placement hold over 200 bytes per character while they are made.
  EXPECT_LT(kept, characters) << kept << " bytes kept for " << characters << " characters";

  // The kept sizes still follow the text.
  text->text("ab");
  EXPECT_FLOAT_EQ(text->preferredWidth(), 10);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 12);
  EXPECT_FALSE(text->isTextOverflowing());
  EXPECT_GT(width, 10);
  EXPECT_GT(height, 12);
}

// Needs no scene, because the parser works from a string and options alone. A sprite can be named
// by atlas and name or by index, and takes one glyph without adding to the plain text.
TEST(RichTextParse, SpriteTagsKeepTheirNames) {
  RichTextOptions options;
  options.baseSize = 12;
  const ParsedText parsed = ParseRichText("<sprite=\"Probes\" name=\"Clamp\"><sprite=3>", options);
  // The count must hold before the glyphs are read by index.
  ASSERT_EQ(parsed.glyphs.size(), 2u);
  EXPECT_TRUE(parsed.glyphs[0].isSprite);
  EXPECT_EQ(parsed.glyphs[0].spriteAtlas, "Probes");
  EXPECT_EQ(parsed.glyphs[0].spriteName, "Clamp");
  EXPECT_EQ(parsed.glyphs[1].spriteIndex, 3);
  EXPECT_EQ(parsed.plainText(), "");
}

}  // namespace
}  // namespace engine::testing
