#pragma once

#include <string>
#include <vector>

#include "core/Language.h"
#include "engine/math/Color.h"
#include "instruments/WireProfile.h"

namespace Quorvanta::Instruments {

// The insulation colours of the wiring codes of the supported regions, looked up by wire
// type and region: a profile for the 3D wires, a colour list for the wiring diagrams.
class GlobalWireUtility {
 public:
  static inline const std::string Copper = "#bd752b";
  static inline const std::string Yellow = "#ebe709";
  static inline const std::string Black = "#000000";
  static inline const std::string White = "#ffffff";
  static inline const std::string Green = "#2FD200";
  static inline const std::string Brown = "#2b1702";
  static inline const std::string Blue = "#1044e0";
  static inline const std::string Red = "#ff0000";

  // The shared profile of a colour type; `User_Set` has none (std::out_of_range).
  static const WireProfile& GetWireProfile(WireType type, Globalization::Region region);
  // The colours of the type in the region, in order along a diagram wire; a piece that does
  // not parse gives transparent black. `User_Set` has none (std::out_of_range).
  static std::vector<engine::Color> GetColor(WireType type, Globalization::Region region);
  // The stored colour text of a type: ":us:<list>  :za:<list>".
  static const std::string& ColorText(WireType type);

  // "us" or "za".
  static std::string RegionKey(Globalization::Region region);
  static std::string TypeName(WireType type);
};

}  // namespace Quorvanta::Instruments
