#pragma once

#include <memory>
#include <string_view>

#include "electrical/ElectricalEnums.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

// Glyphs of the wiring-diagram icon font for markers and component icons.
class WiringDiagramIconHelper {
 public:
  static constexpr const char* fontPath = "Fonts & Materials/Wiring Diagram Icons SDF";
  static constexpr const char* iconSetPath = "Fonts & Materials/IconSets/WiringDiagramIcons SDF";

  // The member's name ("_4WAYSWITCH_NORMAL"), empty for a number outside the 48 icons.
  static std::string_view Name(Quorvanta::WiringDiagramIconEnum icon);
  // The glyph of the member's lower-case name; none when the set lacks it.
  static std::shared_ptr<ImageData> GetIcon(Quorvanta::WiringDiagramIconEnum icon);
  // One leading "_" dropped, matched ignoring case; none when the set lacks the name.
  static std::shared_ptr<ImageData> GetIcon(std::string_view name);
  // The glyph's character as UTF-8, empty without an icon.
  static std::string GlyphText(const std::shared_ptr<ImageData>& image);
};

}  // namespace Quorvanta::UI::ResourceUI
