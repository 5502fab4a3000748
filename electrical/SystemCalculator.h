#pragma once

namespace Quorvanta::Electrical {

class Locale;
class Terminal;

// The readings taken from the solved circuit. Stateless: it reads the controller's node
// potentials and the nodes' properties.
class SystemCalculator {
 public:
  // The smallest resistance the circuit is solved with; smaller ones count as this.
  static constexpr float kMinimumResistance = 0.0001f;

  // The potential of the terminal's circuit node; 0 before the first solve, for a node
  // number outside the solved list, or without a terminal.
  static float GetPotentialAtTerminal(const Terminal* terminal);
  // A source: its pd property. A node with fewer than two terminals: 0. Otherwise the
  // absolute difference of the potentials of its first two terminals.
  static float GetPdForComponent(Locale* component);
  // A source: its current property. Otherwise its pd over its resistance, the resistance
  // taken no smaller than kMinimumResistance as the solve does.
  static float GetCurrentThroughComponent(Locale* component);
};

}  // namespace Quorvanta::Electrical
