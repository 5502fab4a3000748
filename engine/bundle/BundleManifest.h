#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class BundleAssetType { Template, Texture, Audio };

std::string_view ToString(BundleAssetType type);

struct BundleAssetEntry {
  std::string path;  // inside the archive, "/"-separated
  BundleAssetType type = BundleAssetType::Template;
  std::string name;  // the asset's name; the file name without extension by default

  bool operator==(const BundleAssetEntry&) const = default;
};

// The "manifest.json" of a bundle: what it holds, in load order. See
// docs/bundle-format.md.
struct BundleManifest {
  static constexpr std::string_view kFormat = "quorvanta-bundle";
  static constexpr int kVersion = 1;
  static constexpr std::string_view kFileName = "manifest.json";

  std::string name;
  int version = kVersion;
  std::vector<BundleAssetEntry> assets;
  std::vector<std::string> scenes;  // scene file paths, in order

  std::string ToJson() const;
  static std::optional<BundleManifest> Parse(std::string_view json, std::string* error = nullptr);

  // A path inside a bundle: relative, "/"-separated, no empty, "." or ".." parts.
  static bool IsValidPath(std::string_view path);
  // The file name without folder and extension: "scenes/Kitchen.json" -> "Kitchen".
  static std::string StemOf(std::string_view path);

  bool operator==(const BundleManifest&) const = default;
};

}  // namespace engine
