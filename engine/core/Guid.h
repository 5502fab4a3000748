#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier, its 16 bytes held in text order ("00112233-4455-..." has byte 0
// 0x00, byte 1 0x11 ...), so that ordering compares as the text does.
class Guid {
 public:
  constexpr Guid() = default;
  explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

  static const Guid Empty;

  // A random version-4 GUID from the process-wide GUID source.
  static Guid NewGuid();
  // Makes NewGuid repeat: the same seed gives the same GUIDs. nullopt returns to a
  // non-deterministic source (the default). Separate from engine::Random, so that making
  // GUIDs never shifts other random sequences.
  static void SeedNewGuid(std::optional<uint64_t> seed);

  // Reads "N" (32 hex digits), "D" (8-4-4-4-12 with hyphens), "B" ("{D}") and "P" ("(D)"),
  // hex digits in either case, surrounding white space ignored. nullopt for other text.
  static std::optional<Guid> Parse(std::string_view text);

  // 'D' (the default): 36 lower-case characters 8-4-4-4-12; 'N': 32 digits; 'B' and 'P':
  // the D form in braces or parentheses. Upper- or lower-case letters select the same
  // form; any other letter gives the D form.
  std::string ToString(char format = 'D') const;

  constexpr const std::array<uint8_t, 16>& bytes() const { return bytes_; }

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
  friend constexpr std::strong_ordering operator<=>(const Guid&, const Guid&) = default;

 private:
  std::array<uint8_t, 16> bytes_{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
  size_t operator()(const engine::Guid& g) const noexcept {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (uint8_t b : g.bytes())
      h = (h ^ b) * 0x100000001b3ull;
    return static_cast<size_t>(h);
  }
};
