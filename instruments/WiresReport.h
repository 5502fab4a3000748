#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::Instruments {

// What the play report says of the scene's 3D wires: per wire its object path, wire type,
// region, control points, mesh size and insulation colour.
class WiresReport {
 public:
  using Json = nlohmann::ordered_json;

  WiresReport() = delete;
  // [{path, type, region, controlPoints, vertices, triangles, colour}], in scene order.
  static Json Gather();
  static void WriteText(const Json& wires, std::ostream& out);
};

}  // namespace Quorvanta::Instruments
