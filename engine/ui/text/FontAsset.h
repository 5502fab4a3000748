#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A font asset found by resource path ("Fonts & Materials/FontAwesomeSolid SDF"): a handle
// naming the shipped font file. Texts refer to fonts by this path.
class FontAsset {
 public:
  std::string path;
  std::filesystem::path file;

  // The font of that resource path, or null (with the reason in `error`) when no file of
  // that path is shipped.
  static std::shared_ptr<FontAsset> Load(std::string_view path, std::string* error = nullptr);
};

}  // namespace engine
