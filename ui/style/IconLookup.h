#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/style/ImageData.h"

namespace engine {
class FontAsset;
}

namespace Quorvanta::UI {

// The shared part of the icon-lookup classes: one icon font with its icon set (stored
// under the font's name), loaded on first use in each world.
class IconLookup {
 public:
  struct Loaded {
    bool tried = false;
    std::shared_ptr<engine::FontAsset> font;
    std::shared_ptr<VectorImageSet> iconSet;
  };

  // Loads the font and the set of `fontName` when not yet tried; a missing or unreadable
  // set is logged once and leaves every lookup empty.
  static Loaded& Load(Loaded& state, const char* fontName);
  // The first glyph whose lower-cased name equals the lower-cased name (a leading "_"
  // removed), as an icon-font image of the font; null when the set has none.
  static std::shared_ptr<ImageData> GetIcon(Loaded& state, std::string_view name);
  // A glyph of the set chosen uniformly at random; null for an empty or missing set.
  static std::shared_ptr<ImageData> GetRandomIcon(Loaded& state);
  static std::string Lower(std::string_view text);
};

}  // namespace Quorvanta::UI
