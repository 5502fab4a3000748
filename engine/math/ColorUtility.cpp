/*
 * Reads colours from HTML names or hex digits and writes them as hex. A leading '#' selects the
 * digits, otherwise the name table is searched; both routes build a Color32 and widen it to Color.
 * Writing goes through Color32 as well, so channels are clamped to 0..1 and rounded. The written
 * text has no '#', so a caller must prepend one before parsing it again.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cstdint>

namespace engine::ColorUtility {

namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// Names must be lower case, because EqualsIgnoreCase folds just its first argument. Values are
// 0xRRGGBB; "green" is the half-bright 0x008000, unlike Color::green, which matches "lime".
constexpr std::array<NamedColor, 22> kNames{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},    {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},   {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"black", 0x000000},     {"orange", 0xFFA500},  {"brown", 0xA52A2A},  {"maroon", 0x800000},
    {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
}};

// Returns -1 for a non-digit, since 0 is a valid value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

std::string Hex(const Color32& c, bool alpha) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t v : {c.r, c.g, c.b, c.a}) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  // Alpha is written last, so cutting to six digits drops exactly that: "FFA500FF" becomes
  // "FFA500".
  if (!alpha) out.resize(6);
  return out;
}

}  // namespace

std::optional<Color> TryParseHtmlString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    for (const NamedColor& n : kNames) {
      if (EqualsIgnoreCase(text, n.name))
        return Color(Color32(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>(n.rgb >> 8),
                             static_cast<uint8_t>(n.rgb), 255));
    }
    return std::nullopt;
  }
  const std::string_view hex = text.substr(1);
  // Alpha starts at 255, so forms with three or six digits come out opaque.
  uint8_t channels[4] = {0, 0, 0, 255};
  if (hex.size() == 3 || hex.size() == 4) {
    // One digit per channel, doubled: "F80" is "FF8800".
    for (size_t i = 0; i < hex.size(); ++i) {
      const int v = HexValue(hex[i]);
      if (v < 0) return std::nullopt;
      // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88.
      channels[i] = static_cast<uint8_t>(v * 17);
    }
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexValue(hex[i]);
      const int lo = HexValue(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Each pair fills one channel; the pair at index 4 goes to channel 2, blue.
      channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
  } else {
    return std::nullopt;
  }
  return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
}

std::string ToHtmlStringRGB(const Color& color) {
  return Hex(Color32(color), false);
}
std::string ToHtmlStringRGBA(const Color& color) {
  return Hex(Color32(color), true);
}

}  // namespace engine::ColorUtility
