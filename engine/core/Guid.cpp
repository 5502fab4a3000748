/*
 * Makes, reads and prints GUIDs. NewGuid draws two 64-bit words from one mutex-guarded generator
 * shared by the process, and SeedNewGuid replaces that generator's state under the same mutex.
 * Parse trims the text and picks the form by its length alone before the digits are checked, while
 * ToString writes the bytes in index order, so its output parses back to the same value.
 */
#include "engine/core/Guid.h"

#include <mutex>
#include <random>

namespace engine {

namespace {

// The GUID source: splitmix64 over a 64-bit state, seeded from the system's entropy unless
// a test seeds it.
struct GuidSource {
  std::mutex mutex;
  // Multiplying spreads the first 32-bit draw into the upper half of the state; the second draw is
  // mixed into the lower half.
  uint64_t state = std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}();

  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

GuidSource& Source() {
  static GuidSource source;
  return source;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 32 hex digits, skipping hyphens at the D form's positions when `hyphens`.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
  // Must start zeroed, because each digit is merged in with an or.
  std::array<uint8_t, 16> bytes{};
  size_t pos = 0;
  for (int i = 0; i < 32; ++i) {
    // Counts digits, not characters: hyphens stand before digits 8, 12, 16 and 20, which are text
    // positions 8, 13, 18 and 23.
    if (hyphens && (i == 8 || i == 12 || i == 16 || i == 20)) {
      if (text[pos] != '-') return std::nullopt;
      ++pos;
    }
    // No bounds check here: the caller must pass exactly 32 characters, or 36 with hyphens.
    const int v = HexValue(text[pos++]);
    if (v < 0) return std::nullopt;
    // The even digit fills the high half of the byte: "1f" gives 0x10, then 0x1f.
    bytes[static_cast<size_t>(i / 2)] |= static_cast<uint8_t>(i % 2 == 0 ? v << 4 : v);
  }
  return Guid(bytes);
}

}  // namespace

Guid Guid::NewGuid() {
  GuidSource& source = Source();
  uint64_t a, b;
  {
    // Both words are drawn under one lock, so another thread cannot reseed or draw between them
    // and a seeded sequence keeps its pairs.
    std::lock_guard lock(source.mutex);
    a = source.Next();
    b = source.Next();
  }
  std::array<uint8_t, 16> bytes;
  for (int i = 0; i < 8; ++i) {
    // Lowest byte first, by shifts, so a seed gives the same GUID whatever the machine's byte
    // order.
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(a >> (8 * i));
    bytes[static_cast<size_t>(i + 8)] = static_cast<uint8_t>(b >> (8 * i));
  }
  // Only the upper bits are replaced: 0xAB here becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Guid(bytes);
}

void Guid::SeedNewGuid(std::optional<uint64_t> seed) {
  GuidSource& source = Source();
  std::lock_guard lock(source.mutex);
  source.state =
      seed ? *seed : (std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}());
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  const size_t b = text.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return std::nullopt;
  text = text.substr(b, text.find_last_not_of(kSpace) - b + 1);
  switch (text.size()) {
    case 32:
      return ParseDigits(text, false);
    case 36:
      return ParseDigits(text, true);
    case 38:
      // The brackets must match each other; "{...)" is refused.
      if ((text.front() == '{' && text.back() == '}') ||
          (text.front() == '(' && text.back() == ')'))
        return ParseDigits(text.substr(1, 36), true);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::string Guid::ToString(char format) const {
  static constexpr char kDigits[] = "0123456789abcdef";
  const bool plain = format == 'N' || format == 'n';
  std::string out;
  // 38 is the longest form: 32 digits, four hyphens and two brackets.
  out.reserve(38);
  if (format == 'B' || format == 'b') out += '{';
  if (format == 'P' || format == 'p') out += '(';
  for (size_t i = 0; i < 16; ++i) {
    if (!plain && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
    out += kDigits[bytes_[i] >> 4];
    out += kDigits[bytes_[i] & 15];
  }
  if (format == 'B' || format == 'b') out += '}';
  if (format == 'P' || format == 'p') out += ')';
  return out;
}

}  // namespace engine
