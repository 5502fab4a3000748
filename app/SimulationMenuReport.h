#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The report's view of a scenario's side menu: the bar's width and whether it is pinned
// open, its backdrop, the nested list's rows (depth, group, on, shown) and the parts the
// list reported selected, in order; null when the scene puts no menu up.
class SimulationMenuReport {
 public:
  using Json = nlohmann::ordered_json;

  static Json Menu();
  // The "Simulation menu:" lines of the text report.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
