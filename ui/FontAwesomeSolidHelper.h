#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/ImageData.h"

namespace Quorvanta::UI {

// Icons of the solid icon font by name. The enumeration holds the icons the system
// calls by value; its members are used only in code.
enum class FontAwesomeSolidEnum : int32_t {
  EXCLAMATION_TRIANGLE,
};

class FontAwesomeSolidHelper {
 public:
  static constexpr const char* fontName = "FontAwesomeSolid SDF";
  // The resource folder of the icon sets; a set is stored under its font's name.
  static constexpr const char* iconSetsFolder = "Fonts & Materials/IconSets/";

  // The icon of the member's name in lower case.
  static std::shared_ptr<ImageData> GetIcon(FontAwesomeSolidEnum icon);
  // The first glyph of the icon set whose lower-cased name equals the lower-cased name
  // (a leading "_" removed), as an icon-font image; none when the set has no such glyph.
  static std::shared_ptr<ImageData> GetIcon(std::string_view name);
};

}  // namespace Quorvanta::UI
