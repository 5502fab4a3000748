#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvanta::Electrical {

class Terminal;

// A node that owns circuit terminals and records the circuit node of each.
class ITerminals {
 public:
  virtual ~ITerminals() = default;
  virtual std::vector<std::shared_ptr<Terminal>> allTerminals() = 0;
  // Drawing position of each terminal in the node's diagram box; a new array per read.
  virtual std::vector<std::array<float, 2>> terminalPos() = 0;
  // Records that `terminal` lies on circuit node `node`.
  virtual void TerminalHasNode(const std::shared_ptr<Terminal>& terminal, int32_t node) = 0;
};

}  // namespace Quorvanta::Electrical
