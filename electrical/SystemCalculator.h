#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "electrical/model/Locale.h"
#include "electrical/network/ResistorNetwork.h"

namespace Quorvanta::Electrical {

class Switch;
class Terminal;

// The readings an instrument takes from the solved circuit. Stateless: it reads the
// controller's node potentials and the nodes' properties; the resistance and capacitance
// readings sense paths through the live model (they must not run inside another trace).
// A sensing that hits the controller's trace limits is logged once per build: the
// ohmmeter then reads the nodal resistance between the probes' circuit nodes (sources
// open, switches as wired), the capacitance meter the shortest capacitor path found.
class SystemCalculator {
 public:
  // The smallest resistance the circuit is solved with; smaller ones count as this.
  static constexpr float kMinimumResistance = 0.0001f;
  // The ohmmeter's reading of an open circuit.
  static constexpr float kOpenCircuit = 1e9f;

  // The potential of the terminal's circuit node; 0 before the first solve, for a node
  // number outside the solved list, or without a terminal; NaN for a node of a part that
  // could not be solved.
  static float GetPotentialAtTerminal(const Terminal* terminal);
  // A source: its pd property. A node with fewer than two terminals: 0. Otherwise the
  // absolute difference of the potentials of its first two terminals.
  static float GetPdForComponent(Locale* component);
  // A source: its current property. Otherwise its pd over its resistance, the resistance
  // taken no smaller than kMinimumResistance as the solve does.
  static float GetCurrentThroughComponent(Locale* component);

  // The voltmeter between probes t0 and t1 (their potential and phase properties): with
  // both phases 0 the signed V1 - V0 (positive when the second probe is higher); on one
  // phase (or an undefined phase difference) |V1 - V0|; across phases the larger |V|.
  static float GetPdAcrossTerminals(const Locale* t0, const Locale* t1);
  // The voltmeter across two phases: |V1 - V0| on one phase, else
  // |(V0 + V1) sin(|P1 - P0| degrees) / sqrt(3)|. A node without a potential or a phase
  // property is logged and counts as 0 V at phase 0.
  static float GetPdAcrossTerminalsMultiphase(const Locale* t0, const Locale* t1);
  // The ohmmeter: 0 for the same terminal; across one component its resistance (a switch:
  // 0 closed, kOpenCircuit open); otherwise the series/parallel folding of every path
  // between the probes that passes no source (a bare wire reads 0, no path kOpenCircuit).
  static float GetResistance(Locale* t1, Locale* t2);
  // The capacitance on the shortest path between the probes that holds a capacitor, its
  // capacitors taken in series; +infinity when no path holds one; none without a path.
  static std::optional<float> GetCapacitanceAcrossTerminals(Locale* t1, Locale* t2);
  // Two terminals of one component: its current property, negated when t1 is the higher
  // potential; 0 for terminals of different components.
  static float GetCurrentThroughComponentTerminals(const Locale* t1, const Locale* t2);
  // As above, unsigned.
  static float GetACThroughComponentTerminals(const Locale* t1, const Locale* t2);
  // The frequency property of the component both nodes belong to; 0 otherwise.
  static float GetFrequency(const Locale* l1, const Locale* l2);
  // The current through a closed switch's contacts from the nodal solve: what the
  // elements on its first terminal's side of the node draw (0 when the contacts are apart
  // or the sides are joined another way too, where the split is not determined).
  static float GetCurrentThroughSwitch(const Switch& s);
  // The resistance between two circuit nodes from a nodal solve of the resistive
  // components (sources open); kOpenCircuit when no component joins them.
  static float GetNodalResistance(int32_t a, int32_t b);
  // The folding of component paths (no switch dependencies are set).
  static ResistorNetwork GetResistancesOfNetwork(
      const std::vector<ResistorNetwork::ComponentPath>& paths);
  static ResistorNetwork::ComponentPath IntersectBranches(
      const std::vector<ResistorNetwork::ComponentPath>& paths);
  // Appends a sensed path to the controller's `paths`.
  static void ReturnResistanceSense(const Locale::Path& path);
};

}  // namespace Quorvanta::Electrical
