#include "diagrams/WiringDiagramIconHelper.h"

#include <array>
#include <string>

#include "ui/style/WiringDiagramIconsHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
constexpr std::array<std::string_view, 48> kNames = {"BURNER_NORMAL",
                                                     "CAPACITOR_NORMAL",
                                                     "CHANGEOVERSWITCH_ACTIVE",
                                                     "CHANGEOVERSWITCH_NORMAL",
                                                     "CLOSEDSWITCH",
                                                     "COOLINGTHERMOSTAT_CLOSED",
                                                     "COOLINGTHERMOSTAT_OPEN",
                                                     "FLAMESENSOR_NORMAL",
                                                     "FUSE_NORMAL",
                                                     "HEATINGTHERMOSTAT_CLOSED",
                                                     "HPCO_ACTIVE",
                                                     "HPCO_NORMAL",
                                                     "LIGHTDEPENDENTRESISTOR_NORMAL",
                                                     "LIQUIDLEVELSWITCH_ACTIVE",
                                                     "LIQUIDLEVELSWITCH_NORMAL",
                                                     "LPCO_ACTIVE",
                                                     "LPCO_NORMAL",
                                                     "MOTOR_NORMAL",
                                                     "OPENSWITCH",
                                                     "RELAYCONTACTS_CLOSED",
                                                     "RELAYCONTACTS_OPEN",
                                                     "RESISTIVEHEATER_NORMAL",
                                                     "RESISTIVELOAD_NORMAL",
                                                     "SCREWTERMINAL_NORMAL",
                                                     "TERMINAL_NORMAL",
                                                     "THERMALCUTOUT_ACTIVE",
                                                     "THERMALOVERLOAD_NORMAL",
                                                     "THERMISTOR_NORMAL",
                                                     "THREEPHASEMOTOR_NORMAL",
                                                     "TRANSFORMER_NORMAL",
                                                     "TWOPHASEMOTOR_NORMAL",
                                                     "EXHAUST",
                                                     "INTAKE",
                                                     "DOOR_CLOSED",
                                                     "DOOR_OPEN",
                                                     "_4WAYSWITCH_ACTIVE",
                                                     "_4WAYSWITCH_NORMAL",
                                                     "SINGLEPOLEBREAKER_ACTIVE",
                                                     "SINGLEPOLEBREAKER_NORMAL",
                                                     "DOUBLEPOLEBREAKER_ACTIVE",
                                                     "DOUBLEPOLEBREAKER_NORMAL",
                                                     "LIGHTBULB",
                                                     "SINGLERECEPTACLE",
                                                     "GFCISENSOR",
                                                     "GFCITESTSWITCH_NORMAL",
                                                     "GFCITESTSWITCH_ACTIVE",
                                                     "DIMMER",
                                                     "GROUND"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

std::string_view WiringDiagramIconHelper::Name(Quorvanta::WiringDiagramIconEnum icon) {
  const auto index = static_cast<int32_t>(icon);
  if (index < 0 || index >= static_cast<int32_t>(kNames.size())) return {};
  return kNames[static_cast<size_t>(index)];
}

std::shared_ptr<ImageData> WiringDiagramIconHelper::GetIcon(Quorvanta::WiringDiagramIconEnum icon) {
  const std::string_view name = Name(icon);
  if (name.empty()) return nullptr;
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
