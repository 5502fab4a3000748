#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/style/ImageData.h"

namespace engine {
class FontAsset;
}

namespace Quorvanta::UI {

// The icon fonts and icon sets shipped as resources.
class FontIconManager {
 public:
  FontIconManager() = delete;

  static constexpr const char* fontsFolder = "Fonts & Materials/";
  static constexpr const char* iconSetsFolder = "Fonts & Materials/IconSets/";

  // The names of all icon sets.
  static std::vector<std::string> GetAllIconSetNames();
  // The icon set of that name; null (with the reason in `error`) when it is missing or
  // does not read as an icon set.
  static std::shared_ptr<VectorImageSet> GetIconSet(std::string_view name,
                                                    std::string* error = nullptr);
  // The icon font asset of that name, or null.
  static std::shared_ptr<engine::FontAsset> GetIconFontAsset(std::string_view name);
  // The plain font for editing tools ("Fonts & Materials/Editor/" and the name without
  // " SDF"), or null.
  static std::shared_ptr<engine::FontAsset> GetFont(std::string_view name);
};

}  // namespace Quorvanta::UI
