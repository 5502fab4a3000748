/*
 * Turns marked-up text into a flat list of glyphs and link runs. The text is decoded to code
 * points, so that positions count characters and not bytes, and Tokenize cuts these into
 * characters and tags. Tags are paired once the whole text is read and before a glyph is made,
 * because a tag without its partner has to be shown as text. ParseRichText then walks the tokens
 * in order, with a State holding the formats open at that point, and stamps that state on each
 * glyph it emits.
 */
#include "engine/ui/text/RichText.h"

#include <utf8.h>

#include <charconv>
#include <iterator>

#include "engine/math/ColorUtility.h"
#include "engine/ui/text/TextStyleSheet.h"

namespace engine {

namespace {

// The paired kinds must stay first, with values 0 to 6: Tokenize uses the value as an index into
// its kPairedKinds stacks. Sprite and Break have no closing tag.
enum class Kind { Bold, Italic, Underline, Color, Size, Style, Link, Sprite, Break };
constexpr size_t kPairedKinds = 7;  // Bold .. Link

// One character or one tag. For a tag, value holds a link's id or a sprite's atlas; a Char token
// leaves kind at Bold, so check type first.
struct Token {
  enum class Type { Char, Open, Close, Void } type = Type::Char;
  char32_t ch = 0;
  Kind kind = Kind::Bold;
  size_t begin = 0;  // the tag's code points in the source, for showing it as text
  size_t end = 0;
  bool matched = false;
  Color color;
  float size = 0.0f;
  const TextStyle* style = nullptr;
  std::string value;
  std::string spriteName;
  int32_t spriteIndex = -1;
};

struct TagText {
  bool closing = false;
  std::string name;
  bool hasValue = false;
  std::string value;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Invalid UTF-8 becomes U+FFFD first, because utf8to32 throws on a malformed sequence.
std::u32string Decode(std::string_view text) {
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  std::u32string out;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

void Append(std::string& out, char32_t c) {
  utf8::append(static_cast<uint32_t>(c), std::back_inserter(out));
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Reads a value at `pos`: quoted (either quote) or up to the next blank.
bool ReadValue(std::string_view s, size_t& pos, std::string& value) {
  if (pos < s.size() && (s[pos] == '"' || s[pos] == '\'')) {
    const char quote = s[pos];
    const size_t close = s.find(quote, pos + 1);
    if (close == std::string_view::npos) return false;
    value = std::string(s.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    return true;
  }
  const size_t start = pos;
  while (pos < s.size() && !IsBlank(s[pos]))
    ++pos;
  value = std::string(s.substr(start, pos - start));
  return true;
}

// Splits a tag into name, value and attributes without judging whether they make sense:
// sprite="ui" index=3 gives the name sprite, the value ui and one attribute, index with 3.
bool SplitTag(std::string_view s, TagText& tag) {
  if (s.empty() || IsBlank(s.front())) return false;
  size_t pos = 0;
  // Past the slash there may be nothing but the name; a blank or '=' makes the tag plain text.
  if (s[0] == '/') {
    tag.closing = true;
    tag.name = Lower(s.substr(1));
    for (char c : tag.name) {
      if (IsBlank(c) || c == '=') return false;
    }
    return !tag.name.empty();
  }
  while (pos < s.size() && s[pos] != '=' && !IsBlank(s[pos]))
    ++pos;
  tag.name = Lower(s.substr(0, pos));
  if (tag.name.empty()) return false;
  if (pos < s.size() && s[pos] == '=') {
    ++pos;
    tag.hasValue = true;
    if (!ReadValue(s, pos, tag.value)) return false;
  }
  while (pos < s.size()) {
    while (pos < s.size() && IsBlank(s[pos]))
      ++pos;
    if (pos >= s.size()) break;
    const size_t keyStart = pos;
    while (pos < s.size() && s[pos] != '=' && !IsBlank(s[pos]))
      ++pos;
    if (pos >= s.size() || s[pos] != '=') return false;
    std::string key = Lower(s.substr(keyStart, pos - keyStart));
    ++pos;
    std::string value;
    if (!ReadValue(s, pos, value)) return false;
    tag.attributes.emplace_back(std::move(key), std::move(value));
  }
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars accepts a leading '-' but not a '+', so the plus is stepped over. The number must
  // also reach the end of the string: "12px" fails.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

// With a base of 36, "50%" gives 18, "1.5em" gives 54, "+4" gives 40 and "20" gives 20. The
// suffixes are tested before the sign, so "+50%" is half the base and not an addition. A result of
// zero or less is refused: "-40" would give -4.
bool ParseSize(std::string_view v, float base, float& size) {
  float n = 0.0f;
  if (v.size() > 1 && v.back() == '%') {
    if (!ParseFloat(v.substr(0, v.size() - 1), n)) return false;
    size = base * n / 100.0f;
  } else if (v.size() > 2 && v.substr(v.size() - 2) == "em") {
    if (!ParseFloat(v.substr(0, v.size() - 2), n)) return false;
    size = base * n;
  } else if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    if (!ParseFloat(v, n)) return false;
    size = base + n;
  } else {
    if (!ParseFloat(v, n)) return false;
    size = n;
  }
  return size > 0.0f;
}

std::optional<Kind> PairedKind(const std::string& name) {
  if (name == "b") return Kind::Bold;
  if (name == "i") return Kind::Italic;
  if (name == "u") return Kind::Underline;
  if (name == "color") return Kind::Color;
  if (name == "size") return Kind::Size;
  if (name == "style") return Kind::Style;
  if (name == "link") return Kind::Link;
  return std::nullopt;
}

// Turns the text between '<' and '>' into a tag token; false when it is no valid tag.
bool MakeTag(std::string_view content, const RichTextOptions& options, const TextStyleSheet& sheet,
             Token& token) {
  TagText tag;
  if (!SplitTag(content, tag)) return false;
  if (tag.closing) {
    const std::optional<Kind> kind = PairedKind(tag.name);
    if (!kind) return false;
    token.type = Token::Type::Close;
    token.kind = *kind;
    return true;
  }
  if (tag.name == "br") {
    if (tag.hasValue || !tag.attributes.empty()) return false;
    token.type = Token::Type::Void;
    token.kind = Kind::Break;
    return true;
  }
  if (tag.name == "sprite") {
    token.type = Token::Type::Void;
    token.kind = Kind::Sprite;
    bool named = false;
    if (tag.hasValue) {
      int32_t index = 0;
      auto [ptr, ec] =
          std::from_chars(tag.value.data(), tag.value.data() + tag.value.size(), index);
      // A value that is a whole integer is an index, else it names the atlas: 3 is index 3, but 3a
      // is an atlas.
      if (ec == std::errc() && ptr == tag.value.data() + tag.value.size() && !tag.value.empty()) {
        token.spriteIndex = index;
        named = true;
      } else {
        token.value = tag.value;
      }
    }
    // Attributes are applied in order, so an index given here replaces an earlier one. Unknown
    // keys are passed over, but an index that is no integer refuses the tag.
    for (const auto& [key, value] : tag.attributes) {
      if (key == "name") {
        token.spriteName = value;
        named = true;
      } else if (key == "index") {
        int32_t index = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) return false;
        token.spriteIndex = index;
        named = true;
      }
    }
    return named || !token.value.empty();
  }
  const std::optional<Kind> kind = PairedKind(tag.name);
  if (!kind || !tag.attributes.empty()) return false;
  token.type = Token::Type::Open;
  token.kind = *kind;
  switch (*kind) {
    case Kind::Bold:
    case Kind::Italic:
    case Kind::Underline:
      return !tag.hasValue;
    case Kind::Color: {
      if (!tag.hasValue) return false;
      const std::optional<Color> c = ColorUtility::TryParseHtmlString(tag.value);
      if (!c) return false;
      token.color = *c;
      return true;
    }
    case Kind::Size:
      // Relative sizes count from options.baseSize, not from an enclosing size tag, so nested
      // percentages do not multiply.
      return tag.hasValue && ParseSize(tag.value, options.baseSize, token.size);
    case Kind::Style:
      if (!tag.hasValue) return false;
      // The pointer is not checked here: a tag whose style is null is still valid and pairs up,
      // but changes nothing in ParseRichText.
      token.style = sheet.Find(tag.value);
      return true;
    case Kind::Link:
      if (!tag.hasValue) return false;
      token.value = tag.value;
      return true;
    default:
      return false;
  }
}

std::vector<Token> Tokenize(const std::u32string& cps, const RichTextOptions& options,
                            const TextStyleSheet& sheet) {
  std::vector<Token> tokens;
  tokens.reserve(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (options.richText && c == U'<') {
      size_t j = i + 1;
      // Another '<' ends the search: a lone less-than sign stays text and does not swallow a real
      // tag further on.
      while (j < cps.size() && cps[j] != U'>' && cps[j] != U'<')
        ++j;
      if (j < cps.size() && cps[j] == U'>') {
        std::string content;
        for (size_t k = i + 1; k < j; ++k)
          Append(content, cps[k]);
        Token tag;
        if (MakeTag(content, options, sheet, tag)) {
          tag.begin = i;
          tag.end = j + 1;
          tag.matched = tag.type == Token::Type::Void;
          tokens.push_back(std::move(tag));
          i = j;
          continue;
        }
      }
    }
    // Dropping the carriage return makes a CR LF pair a single line break.
    if (c == U'\r') continue;
    Token t;
    t.type = Token::Type::Char;
    t.ch = c;
    tokens.push_back(std::move(t));
  }
  // Pair opening and closing tags of each kind, innermost first.
  std::vector<std::vector<size_t>> open(kPairedKinds);
  // Each kind has its own stack, so tags that cross, such as b, i, /b, /i, still pair. A closing
  // tag takes the latest opening one of its kind: in b, b, /b the second b is matched and the
  // first is left to show as text.
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    const size_t k = static_cast<size_t>(t.kind);
    if (t.type == Token::Type::Open) {
      open[k].push_back(i);
    } else if (t.type == Token::Type::Close && !open[k].empty()) {
      tokens[open[k].back()].matched = true;
      t.matched = true;
      open[k].pop_back();
    }
  }
  return tokens;
}

// The formats open at the current token. On/off formats are counters, so nested bold ends with its
// outermost closing tag; colours, sizes and links are stacks whose last entry is in force.
struct State {
  int32_t bold = 0;
  int32_t italic = 0;
  int32_t underline = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
  // What an opening style tag pushed or counted up, kept so that its closing tag undoes no more
  // than that.
  struct StyleEffect {
    bool size = false;
    bool bold = false;
    bool italic = false;
  };
  std::vector<StyleEffect> styles;
  std::vector<int32_t> links;
};

}  // namespace

std::string ParsedText::plainText() const {
  std::string out;
  for (const RichGlyph& g : glyphs) {
    if (!g.isSprite) Append(out, g.character);
  }
  return out;
}

ParsedText ParseRichText(std::string_view text, const RichTextOptions& options) {
  const TextStyleSheet& sheet = options.styles ? *options.styles : TextStyleSheet::Default();
  const std::u32string cps = Decode(text);
  const std::vector<Token> tokens = Tokenize(cps, options, sheet);

  ParsedText out;
  out.glyphs.reserve(tokens.size());
  State state;
  // The reference returned points into out.glyphs and holds only until the next emit, which may
  // move the vector.
  auto emit = [&](char32_t c) -> RichGlyph& {
    RichGlyph g;
    g.character = c;
    g.size = state.sizes.empty() ? options.baseSize : state.sizes.back();
    g.bold = options.bold || state.bold > 0;
    g.italic = options.italic || state.italic > 0;
    g.underline = options.underline || state.underline > 0;
    if (!state.colors.empty()) g.color = state.colors.back();
    g.link = state.links.empty() ? -1 : state.links.back();
    out.glyphs.push_back(std::move(g));
    return out.glyphs.back();
  };

  for (const Token& t : tokens) {
    if (t.type == Token::Type::Char) {
      emit(t.ch);
      continue;
    }
    // Shown as written, from the decoded source, and in the format in force here, like the text
    // around it.
    if (!t.matched) {
      for (size_t k = t.begin; k < t.end; ++k)
        emit(cps[k]);
      continue;
    }
    if (t.type == Token::Type::Void) {
      if (t.kind == Kind::Break) {
        emit(U'\n');
      } else {
        RichGlyph& g = emit(U'\uFFFC');
        g.isSprite = true;
        g.spriteAtlas = t.value;
        g.spriteName = t.spriteName;
        g.spriteIndex = t.spriteIndex;
      }
      continue;
    }
    const bool opening = t.type == Token::Type::Open;
    switch (t.kind) {
      case Kind::Bold:
        state.bold += opening ? 1 : -1;
        break;
      case Kind::Italic:
        state.italic += opening ? 1 : -1;
        break;
      case Kind::Underline:
        state.underline += opening ? 1 : -1;
        break;
      case Kind::Color:
        if (opening) {
          state.colors.push_back(t.color);
        } else if (!state.colors.empty()) {
          state.colors.pop_back();
        }
        break;
      case Kind::Size:
        if (opening) {
          state.sizes.push_back(t.size);
        } else if (!state.sizes.empty()) {
          state.sizes.pop_back();
        }
        break;
      case Kind::Style:
        if (opening) {
          State::StyleEffect effect;
          if (t.style && t.style->size) {
            state.sizes.push_back(*t.style->size);
            effect.size = true;
          }
          if (t.style && t.style->bold) {
            ++state.bold;
            effect.bold = true;
          }
          if (t.style && t.style->italic) {
            ++state.italic;
            effect.italic = true;
          }
          state.styles.push_back(effect);
        } else if (!state.styles.empty()) {
          const State::StyleEffect effect = state.styles.back();
          state.styles.pop_back();
          if (effect.size && !state.sizes.empty()) state.sizes.pop_back();
          if (effect.bold) --state.bold;
          if (effect.italic) --state.italic;
        }
        break;
      case Kind::Link:
        if (opening) {
          // Links are recorded as they open, so an outer link precedes one nested in it. The stack
          // holds indexes and not pointers, as adding a link can move the vector.
          RichLink link;
          link.id = t.value;
          link.firstCharacterIndex = static_cast<int32_t>(out.glyphs.size());
          state.links.push_back(static_cast<int32_t>(out.links.size()));
          out.links.push_back(std::move(link));
        } else if (!state.links.empty()) {
          RichLink& link = out.links[static_cast<size_t>(state.links.back())];
          state.links.pop_back();
          // The length counts glyphs, sprites and line breaks included, while the text skips
          // sprites. For "Go " followed by a link around "here", the first index is 3 and the
          // length 4.
          link.length = static_cast<int32_t>(out.glyphs.size()) - link.firstCharacterIndex;
          for (int32_t k = link.firstCharacterIndex; k < link.firstCharacterIndex + link.length;
               ++k) {
            const RichGlyph& g = out.glyphs[static_cast<size_t>(k)];
            if (!g.isSprite) Append(link.text, g.character);
          }
        }
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace engine
