#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::Instruments {

// What the play report says of the loaded tools: per tool its name, whether it is open,
// its mode and display, and where each probe sits.
class InstrumentsReport {
 public:
  using Json = nlohmann::ordered_json;

  InstrumentsReport() = delete;
  // [{tool, open, mode, display, probes: [{name, state, point, node}]}], in registration
  // order.
  static Json Gather();
  static void WriteText(const Json& instruments, std::ostream& out);
  // The display text of a tool: the multimeter's screen, a probe tool's reading label.
  static std::string Display(const class Tool* tool);
};

}  // namespace Quorvanta::Instruments
