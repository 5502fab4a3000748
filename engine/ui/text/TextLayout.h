#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/text/RichText.h"

namespace engine {

enum class TextOverflowMode : int32_t {
  Overflow = 0,  // every line shown, even outside the rectangle
  Ellipsis = 1,  // lines below the rectangle hidden, the last shown one ending in "…"
  Truncate = 2,  // lines below the rectangle hidden
};

struct TextCharacterInfo {
  char32_t character = 0;
  int32_t index = 0;  // in the parsed text
  float pointSize = 0.0f;
  float advance = 0.0f;
  // The character's box in the text's local space.
  Vector2 bottomLeft;
  Vector2 topRight;
  int32_t lineNumber = 0;
  bool isVisible = true;
  bool isSprite = false;
  // An inline sprite's atlas, and its name or (with no name) index there.
  std::string spriteAtlas;
  std::string spriteName;
  int32_t spriteIndex = -1;
  int32_t linkIndex = -1;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color;
};

struct TextLineInfo {
  int32_t firstCharacterIndex = 0;
  int32_t lastCharacterIndex = -1;
  int32_t characterCount = 0;
  float width = 0.0f;
  float lineHeight = 0.0f;
  float top = 0.0f;  // local y of the line's top edge
  bool isVisible = true;
};

struct TextLinkInfo {
  std::string linkId;
  std::string linkText;
  int32_t linkTextfirstCharacterIndex = 0;
  int32_t linkTextLength = 0;
  const std::string& GetLinkID() const { return linkId; }
  const std::string& GetLinkText() const { return linkText; }
};

struct TextInfo {
  std::vector<TextCharacterInfo> characterInfo;
  std::vector<TextLineInfo> lineInfo;
  std::vector<TextLinkInfo> linkInfo;
  int32_t characterCount() const { return static_cast<int32_t>(characterInfo.size()); }
  int32_t lineCount() const { return static_cast<int32_t>(lineInfo.size()); }
  int32_t linkCount() const { return static_cast<int32_t>(linkInfo.size()); }
  bool isTextOverflowing = false;
  int32_t firstOverflowCharacterIndex = -1;
  float fontSize = 0.0f;  // the size laid out with (after auto-size)
};

// The deterministic metrics: a character advances 0.5 of its size, a space or tab 0.25,
// an icon-font glyph (private-use code points) or an inline sprite 1; a line break takes
// no room. A line is 1.2 times the largest size on it high. Wrapping breaks a line at
// its last space before the character that would pass the width (the space is dropped),
// or inside a word longer than the width; with no width (0 or less) nothing wraps. A
// text ending in a line break has an empty last line.
namespace TextMetrics {
constexpr float kLineHeight = 1.2f;
float Advance(const RichGlyph& glyph);
// Lines after wrapping at `wrapWidth` (< 0 for none): each line's first index and count.
struct LineSpan {
  int32_t first = 0;
  int32_t count = 0;
  float width = 0.0f;
  float height = 0.0f;
};
std::vector<LineSpan> BreakLines(const std::vector<RichGlyph>& glyphs, float wrapWidth,
                                 float emptyLineSize, std::vector<bool>* dropped = nullptr);
// Widest line and the sum of line heights.
Vector2 Measure(const std::vector<RichGlyph>& glyphs, float wrapWidth, float emptyLineSize);
}  // namespace TextMetrics

struct TextLayoutSettings {
  Rect rect;
  bool wrap = true;
  TextOverflowMode overflow = TextOverflowMode::Overflow;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color color = Color::white;  // for characters without a colour tag
  float fontSize = 36.0f;      // for empty lines
};

// Places the characters of a parsed text in its rectangle.
TextInfo LayOutText(const ParsedText& parsed, const TextLayoutSettings& settings);

}  // namespace engine
