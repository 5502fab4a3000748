#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The report's view of the wiring diagrams: per diagram element its window, grid, icons,
// wires and raster.
class DiagramsReport {
 public:
  using Json = nlohmann::ordered_json;

  // One entry per drawn diagram element, in load order.
  static Json Diagrams();
  // "Diagrams:" with each diagram's icons, wires and raster rows.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
