#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorvanta::Electrical {

class ElectricalComponent;
class Locale;
class SystemController;

// The circuit solve of the controller's model by modified nodal analysis: the numbering
// of the circuit nodes from the wiring and one sparse solve of the node potentials and
// source currents (time and memory follow the matrix entries, not the square of its
// size; a solve that would pass the controller's memory limit stops with an error). It works on the
// controller's lists and solver fields and keeps only scratch storage of its own, reused from solve
// to solve.
class NetworkAnalysis {
 public:
  // Renumbers every circuit node from scratch: the ground terminal's node is 0, the
  // others follow in the order of their first terminal in allTerminals. Without sources
  // the numbering stays as it is.
  void MakeGraph(SystemController& controller);
  // One solve; true when the potentials and source currents were written. A node found
  // floating is added to ignoreNodes and the run fails (singularMatrix counts the failed
  // runs), so that a rerun leaves it out; a source that cannot be solved fails for good
  // (singularMatrix maxRuns + 1, every potential 0).
  bool AnalyzeNetwork(SystemController& controller);

 private:
  // A solve past the memory limit: fails for good, every potential 0, logged once.
  static void RefuseSolve(SystemController& controller, size_t variables, size_t budget);
  // The analysed components that are conductances (not switches), in order.
  const std::vector<const ElectricalComponent*>& Conductances(const SystemController& controller);
  int32_t RowOf(int32_t node) const;
  bool Ignored(int32_t node) const;

  // By node number: the row of its potential (-1: none), whether it is left out.
  std::vector<int32_t> rowOfNode_;
  std::vector<char> ignored_;
  // The model and component list the conductances were sorted from.
  uint64_t sortedGeneration_ = UINT64_MAX;
  std::vector<const Locale*> sortedFrom_;
  std::vector<const ElectricalComponent*> conductances_;
};

}  // namespace Quorvanta::Electrical
