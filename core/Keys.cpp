/*
 * Translates log channels to names and back through one table in which a name's position is its
 * enum value. The type registration, KeyName and ParseKey all read that table, so its order must
 * follow the enum exactly.
 */
#include "core/Keys.h"

#include "core/SystemModule.h"
#include "engine/math/NumberFormat.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "ActionObject", "EMS",       "Interactions", "MeshCombine", "WireMesh", "WebView",
    "Occlusion",    "Test",      "Web",          "House",       "UI",       "Engine",
    "AssetBundle",  "Inspector", "Lighting",     "Tools",       "Toast",    "S3Texture",
    "Events",       "PG",        "Tweens",       "JSON",        "None",     "Other",
};
}  // namespace

QV_REGISTER_TYPES(Keys) {
  auto keys = engine::RegisterEnum<Keys>("Quorvanta.Keys", kSystemModule, registry);
  for (int32_t i = 0; i < kKeyCount; ++i)
    keys.Value(std::string(kNames[static_cast<size_t>(i)]), static_cast<Keys>(i));
}

std::string_view KeyName(Keys key) {
  const auto index = static_cast<int32_t>(key);
  if (index < 0 || index >= kKeyCount) return {};
  return kNames[static_cast<size_t>(index)];
}

std::optional<Keys> ParseKey(std::string_view text) {
  for (int32_t i = 0; i < kKeyCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == text) return static_cast<Keys>(i);
  }
  // Tried only after no name matches. The number is not held to the declared range: "1" gives EMS,
  // while "99" gives a key for which KeyName returns an empty view.
  if (const auto number = engine::NumberFormat::ParseInt32(text)) return static_cast<Keys>(*number);
  return std::nullopt;
}

}  // namespace Quorvanta
