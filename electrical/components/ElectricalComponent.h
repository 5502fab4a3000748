#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class Terminal;

// A two-terminal component: the solve sees it as a resistor between the circuit nodes of
// its terminals "T0" and "T1". It holds a resistance (240 ohm after set-up), a pd and a
// current refreshed from every values solve, and the states normal, active and faulted;
// what the states do is up to the component type.
class ElectricalComponent : public Locale, public ITerminals {
 public:
  static constexpr float kDefaultResistance = 240.0f;

  // The connection points, "T0" and "T1" first; kinds may add more.
  std::vector<std::shared_ptr<Terminal>> terminals;
  // The circuit node of each terminal, by terminal position (kept by TerminalHasNode;
  // the solve reads the first two).
  std::vector<int32_t> nodes;

  std::vector<std::shared_ptr<Terminal>> allTerminals() override;
  std::vector<std::array<float, 2>> terminalPos() override;
  // Records the node of one of this component's terminals; any other terminal is ignored.
  void TerminalHasNode(const std::shared_ptr<Terminal>& terminal, int32_t nodeIndex) override;

  // The node of terminal `position`; 0 before the first numbering.
  int32_t nodeOf(size_t position) const { return position < nodes.size() ? nodes[position] : 0; }
  // The terminal at `position`, or null.
  std::shared_ptr<Terminal> terminal(size_t position) const;

  // Sends every terminal to isolated (cutting its wires out of the component) / back to
  // normal (restoring them).
  void Isolate();
  void Reconnect();
  // Carries a phase that reached terminal `from` on to the other terminals.
  void PropagatePhase(const std::shared_ptr<Locale>& from,
                      const std::shared_ptr<PhysicalProperty>& phase) override;

 protected:
  // Resistance 240, pd, current, the terminals "T0" and "T1", the states active and faulted.
  void Setup() override;
  // Adds a terminal child named "T<n>" at the end of `terminals`.
  std::shared_ptr<Terminal> AddTerminal();
};

}  // namespace Quorvanta::Electrical
