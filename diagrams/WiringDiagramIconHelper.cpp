/*
 * Turns an icon's enum value into its name, looks up the glyph by that name in the icon set, and
 * gives the glyph as text.
 */
#include "diagrams/WiringDiagramIconHelper.h"

#include <array>
#include <string>

#include "electrical/WiringDiagramIconNames.h"
#include "ui/style/WiringDiagramIconsHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  // ASCII letters alone change, whatever locale the program runs in.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

std::string_view WiringDiagramIconHelper::Name(Quorvanta::WiringDiagramIconEnum icon) {
  const auto index = static_cast<int32_t>(icon);
  // Tested as a signed number before the conversion to size_t, so a negative value cannot index
  // the table.
  if (index < 0 || index >= static_cast<int32_t>(kWiringDiagramIconNames.size())) return {};
  return kWiringDiagramIconNames[static_cast<size_t>(index)];
}

std::shared_ptr<ImageData> WiringDiagramIconHelper::GetIcon(Quorvanta::WiringDiagramIconEnum icon) {
  const std::string_view name = Name(icon);
  if (name.empty()) return nullptr;
  // _4WAYSWITCH_NORMAL becomes _4wayswitch_normal here, and the overload below then looks up
  // 4wayswitch_normal.
  return GetIcon(Lower(name));
}

std::shared_ptr<ImageData> WiringDiagramIconHelper::GetIcon(std::string_view name) {
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  return WiringDiagramIconsHelper::GetIcon(name);
}

std::string WiringDiagramIconHelper::GlyphText(const std::shared_ptr<ImageData>& image) {
  if (!image || !image->fontIconImageData) return {};
  return image->fontIconImageData->GetEncodedString();
}

}  // namespace Quorvanta::UI::ResourceUI
