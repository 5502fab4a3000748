#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleManifest.h"

namespace engine {

// A bundle as data: its manifest and the bytes of every file it lists. Reads and
// writes the zip form (libzip, in memory); see docs/bundle-format.md. A damaged or
// incomplete archive gives an error, never a crash.
class BundleArchive {
 public:
  // Archives larger than this, unpacked, are refused.
  static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{1} << 30;

  static std::optional<BundleArchive> Read(std::span<const std::uint8_t> bytes,
                                           std::string* error = nullptr);
  // The zip form; empty on failure.
  std::vector<std::uint8_t> Write(std::string* error = nullptr) const;

  // Builds a bundle from a folder. With a "manifest.json" in it, that manifest is used
  // (its files must exist); otherwise one is made: "scenes/**.json" are scenes, other
  // ".json" files templates, ".png"/".jpg"/".jpeg" textures, ".wav"/".aif"/".aiff"/
  // ".ogg"/".mp3" audio, in path order; other files are skipped and named in `skipped`.
  static std::optional<BundleArchive> FromFolder(const std::filesystem::path& folder,
                                                 std::string* error = nullptr,
                                                 std::vector<std::string>* skipped = nullptr);
  // FromFolder, then Write to `file`.
  static bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& file,
                         std::string* error = nullptr, std::vector<std::string>* skipped = nullptr);

  const BundleManifest& manifest() const { return manifest_; }
  BundleManifest& manifest() { return manifest_; }

  // The bytes of a file, or null.
  const std::vector<std::uint8_t>* Find(std::string_view path) const;
  std::string Text(std::string_view path) const;
  // Adds or replaces a file (not listed in the manifest by this).
  void Put(std::string path, std::vector<std::uint8_t> bytes);
  void Put(std::string path, std::string_view text);
  const std::map<std::string, std::vector<std::uint8_t>, std::less<>>& files() const {
    return files_;
  }

 private:
  BundleManifest manifest_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
};

}  // namespace engine
