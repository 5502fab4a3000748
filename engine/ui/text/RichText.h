#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class TextStyleSheet;

// One visible character of a text after its rich-text tags are applied. A line break
// ('\n' or <br>) is a character of its own; an inline sprite has the character U+FFFC.
struct RichGlyph {
  char32_t character = 0;
  float size = 0.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> color;
  int32_t link = -1;  // index into the links, or -1
  bool isSprite = false;
  std::string spriteAtlas;
  std::string spriteName;
  int32_t spriteIndex = -1;
  bool isLineBreak() const { return character == U'\n'; }
};

// A `<link="id">` run: its id, the index of its first character and its length (in
// characters of the parsed text), and its visible text.
struct RichLink {
  std::string id;
  int32_t firstCharacterIndex = 0;
  int32_t length = 0;
  std::string text;
};

struct RichTextOptions {
  float baseSize = 36.0f;
  bool richText = true;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  const TextStyleSheet* styles = nullptr;  // the default sheet when null
};

struct ParsedText {
  std::vector<RichGlyph> glyphs;
  std::vector<RichLink> links;
  // The characters as text (sprites left out).
  std::string plainText() const;
};

// Applies the tags <b>, <i>, <u>, <color=#RRGGBB[AA]> or a colour name, <size=N> (also
// N%, Nem, +N, -N), <style="Name">, <link="id">, <sprite="atlas" name="n"> (or index=N,
// or <sprite=N>) and <br>. Tag names are case-insensitive and values may be quoted. Tags
// take no room. A tag that is unknown, malformed, left without its '>' or without its
// partner (an opening tag never closed, a closing tag never opened) is shown as text.
// Without rich text every character is text.
ParsedText ParseRichText(std::string_view text, const RichTextOptions& options);

}  // namespace engine
