#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvanta {

// The channels of the development logger. `None` is the default channel of every logging
// operation; `Other` is what an unrecognised channel text maps to.
enum class Keys : int32_t {
  ActionObject = 0,
  EMS = 1,
  Interactions = 2,
  MeshCombine = 3,
  WireMesh = 4,
  WebView = 5,
  Occlusion = 6,
  Test = 7,
  Web = 8,
  House = 9,
  UI = 10,
  Engine = 11,
  AssetBundle = 12,
  Inspector = 13,
  Lighting = 14,
  Tools = 15,
  Toast = 16,
  S3Texture = 17,
  Events = 18,
  PG = 19,
  Tweens = 20,
  JSON = 21,
  None = 22,
  Other = 23,
};

inline constexpr int32_t kKeyCount = 24;

// The key's name as declared ("EMS"); empty for a value outside the enumeration.
std::string_view KeyName(Keys key);
// The key named exactly by the text, or given by its decimal number; none otherwise.
std::optional<Keys> ParseKey(std::string_view text);

}  // namespace Quorvanta
