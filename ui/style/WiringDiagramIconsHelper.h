#pragma once

#include <memory>
#include <string_view>

#include "ui/style/IconLookup.h"
#include "ui/style/ImageData.h"
#include "ui/style/icons/WiringDiagramIconsEnum.h"

namespace engine {
class FontAsset;
}

namespace Quorvanta::UI {

// Icons of the "WiringDiagramIcons SDF" icon font by name or by enumeration member.
class WiringDiagramIconsHelper {
 public:
  static constexpr const char* fontName = "WiringDiagramIcons SDF";
  // The font file's name in the fonts folder.
  static constexpr const char* fontFile = "Wiring Diagram Icons SDF";
  // The resource folder of the icon sets; a set is stored under its font's name.
  static constexpr const char* iconSetsFolder = "Fonts & Materials/IconSets/";

  // The icon of the member's name in lower case.
  static std::shared_ptr<ImageData> GetIcon(WiringDiagramIconsEnum icon);
  // The first glyph of the icon set whose lower-cased name equals the lower-cased name
  // (a leading "_" removed), as an icon-font image; none when the set has no such glyph.
  static std::shared_ptr<ImageData> GetIcon(std::string_view name);
  static std::shared_ptr<ImageData> GetRandomIcon();

  // The loaded font (null when it is not shipped) and icon set (null when unreadable).
  static std::shared_ptr<engine::FontAsset> font();
  static std::shared_ptr<VectorImageSet> iconSet();
};

}  // namespace Quorvanta::UI
