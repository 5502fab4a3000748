#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/network/ResistorNetwork.h"

namespace Quorvanta::Electrical {

// An ideal voltage source between "T0" (positive) and "T1": the solve holds
// potential(T0) - potential(T1) at its pd and writes the current it delivers. Besides the
// solve, each build traces the circuit the source drives into a series/parallel network
// (the voltage-divider shares of its components).
// A trace that hits the controller's trace limits (a circuit too meshed to fold) is
// logged once and leaves no network: the source's shares then come from the nodal
// solve (pd and current from the solved potentials, a switch's current through its
// contacts).
//
// A faulted source is a 0.01 V source, not an open one; back in normal it takes its
// former voltage again (unless that was 0).
class Switch;

class Source : public ElectricalComponent {
 public:
  // The pd a faulted source drops to.
  static constexpr float kFaultedPd = 0.01f;

  // A source named `name` holding `voltage`.
  static std::shared_ptr<Source> WithVoltage(std::string name, float voltage);

  // The series/parallel network of the last trace that found a path.
  ResistorNetwork network;
  // False: "T0" is the positive terminal.
  bool polarity = false;
  // The pd before the source was faulted.
  float cachedPd = 0.0f;

  bool isSource() const override { return true; }

  // Senses every path from "T0" to "T1" (passing no other source), folds those that do
  // not run through the source itself into `network`, and shares the pd out over it.
  // Returns the number of paths sensed. A trace that finds no path keeps the old network.
  int32_t TraceNetwork();
  // Shares the present pd out over the network again (the network's resistances are
  // read live), as a fresh trace of unchanged wiring would.
  void RedistributePd();
  // False after a trace that hit the trace limits: the shares come from the nodal solve.
  bool folded() const { return folded_; }
  // True when a trace ran and no wire was made or cut since.
  bool TraceIsCurrent() const;
  // For a source that did not fold: true when `component` lies in its circuit.
  bool InMeshedCircuit(const Locale* component) const;
  // When the phase is above 0, "T0" passes it on through the circuit.
  void SetPhases();
  // The share the network holds for `component`; 0 when it is not in it.
  float GetPdForComponent(const Locale* component) const;
  // The network's current for the source itself, else the current of the level that
  // holds `component` (for a switch, the current through its contacts from the nodal
  // solution); 0 when it is not in it.
  float GetCurrentThroughComponent(const Locale* component) const;

 protected:
  // Plain pd, current and phase, resistance 0, the fault behaviour, normal -> active while
  // pd > 0 (and back), the phase start when the model is ready, and registration with
  // the controller.
  void Setup() override;

 private:
  // A trace that hit the limits: remembers the circuit and logs once.
  void UseNodalShares(const class PathWalker& walker);

  bool folded_ = true;
  bool traced_ = false;
  bool capReported_ = false;
  uint64_t tracedWiring_ = 0;
  std::unordered_set<const Locale*> meshedMembers_;
};

}  // namespace Quorvanta::Electrical
