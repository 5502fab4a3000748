#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "electrical/network/SparseSystem.h"

namespace Quorvanta::Electrical {

class ElectricalComponent;
class Locale;
class PhysicalProperty;
class SystemController;

// The circuit solve of the controller's model by modified nodal analysis: the numbering
// of the circuit nodes from the wiring and one sparse solve of the node potentials and
// source currents. The solve keeps the matrix pattern, its analysis and its pivots while
// only values change (a frame that changed a resistance refactorises on them and
// allocates nothing); a singular system is eliminated again with partial pivoting to
// find the part that fails. It works on the controller's lists and solver fields and
// keeps only scratch storage of its own, reused from solve to solve; a solve that would
// pass the controller's memory limit stops with an error.
//
// The circuit falls into parts: nodes joined by conductances or sources. A part without
// a source carries no current and reads 0 (its nodes are listed in ignoreNodes); a part
// with a source that does not reach the ground node is solved against its first
// source's second node. A controlled source whose master lies in a part without drive
// gives 0 V. A part that cannot be solved (a shorted source, a loop of sources, or a
// controlled source following such a part) is logged once per model with its reason; its
// potentials and source currents read NaN (not solved) and every other part solves.
class NetworkAnalysis {
 public:
  // Renumbers every circuit node from scratch: the ground terminal's node is 0, the
  // others follow in the order of their first terminal in allTerminals. Without sources
  // the numbering stays as it is.
  void MakeGraph(SystemController& controller);
  // One solve of every part; true when every part was solved. Potentials and source
  // currents are written in any case (NaN for what could not be solved).
  bool AnalyzeNetwork(SystemController& controller);

 private:
  // A solve past the memory limit: nothing is solved (every potential and source current
  // NaN), logged once.
  static void RefuseSolve(SystemController& controller, size_t variables, size_t budget);
  // The analysed components that are conductances (not switches), in order; their
  // resistances and circuit nodes are cached beside them.
  const std::vector<const ElectricalComponent*>& Conductances(const SystemController& controller);
  // The circuit nodes of every conductance, numbered again when the numbering changed.
  void CacheConductanceNodes();
  // The resistance of conductance i as its property computes it.
  float ResistanceOf(size_t i) const;
  // Joins the nodes into parts and finds each part's drive and reference node.
  void FindParts(SystemController& controller);
  // Marks every part whose controlled source follows a part that is not solved.
  void SpreadUnsolved(SystemController& controller);
  // Logs once per model why a part cannot be solved.
  void ReportUnsolved(SystemController& controller, int32_t part, const std::string& why);
  // After the fast solve found the system singular: elimination with partial pivoting
  // finds the column without pivot and its part (none: it solved, into locator_). False
  // when that passed the memory limit (the solve is refused).
  bool Locate(SystemController& controller, size_t potentials, size_t budget, int32_t& failedPart,
              bool& sourceColumn);
  int32_t RowOf(int32_t node) const;
  int32_t PartOf(int32_t node) const;

  // By node number: the row of its potential (-1: none) and its part.
  std::vector<int32_t> rowOfNode_;
  std::vector<int32_t> partOfNode_;
  // By part: its reference node, its first source (-1: none, the part is dead) and
  // whether it cannot be solved.
  std::vector<int32_t> reference_;
  std::vector<int32_t> firstSource_;
  std::vector<char> unsolved_;
  std::vector<int32_t> nodeCount_;
  SparseSystem locator_;
  // By source: its column (-1: none).
  std::vector<int32_t> columnOfSource_;
  // Scratch of the part search.
  std::vector<int32_t> parent_;
  // The conductance of each entry of conductances_ (0: none, it joins nothing).
  std::vector<float> conductance_;
  // The model and component list the conductances were sorted from.
  uint64_t sortedGeneration_ = UINT64_MAX;
  std::vector<const Locale*> sortedFrom_;
  std::vector<const ElectricalComponent*> conductances_;
  // By entry of conductances_: its resistance property (null: none), whether that property
  // reads its stored value, and its two circuit nodes (2i and 2i+1) as last numbered.
  std::vector<std::shared_ptr<PhysicalProperty>> resistances_;
  std::vector<char> storedResistance_;
  std::vector<int32_t> conductanceNodes_;
  uint64_t nodesNumbering_ = UINT64_MAX;
  // What the last part search joined: which conductances, and each source's two nodes.
  // While these, the node count and the numbering stay, the parts stay as they were.
  std::vector<char> joined_;
  std::vector<int32_t> sourceNodes_;
  std::vector<int32_t> joinedSourceNodes_;
  std::vector<const Locale*> joinedSources_;
  size_t joinedNodeCount_ = SIZE_MAX;
  uint64_t joinedNumbering_ = UINT64_MAX;
  // The failures logged for the present model.
  uint64_t reportedGeneration_ = UINT64_MAX;
  std::unordered_set<std::string> reported_;
};

}  // namespace Quorvanta::Electrical
