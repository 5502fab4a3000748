#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvanta::Electrical {

class ElectricalComponent;
class ResistorNetwork;
class Source;

// The component paths of a trace as a prefix tree: paths that begin with the same
// components share those nodes, so a trace stores each shared prefix once. Each path
// ends at a node (several equal paths may end at one) and keeps its position in the
// order the paths arrived.
//
// Fold builds the series/parallel network of the paths: at each level the components
// present in every path are in series (in the order of the level's first path), they
// leave every path, paths left empty go, and the rest are grouped by their first
// component into branches, in order of first appearance. It counts a component's paths
// through the nodes that carry it (never by scanning paths), and tries as candidates
// only the components of the level's shortest path, so a level costs about the number
// of its groups and candidates, not the length of its paths.
class ComponentTrie {
 public:
  static constexpr uint32_t kRoot = 0;

  ComponentTrie();

  // The node below `node` for the component with that label, made when new.
  uint32_t Child(uint32_t node, uint32_t label);
  // Records a path ending at `node`.
  void End(uint32_t node);
  size_t pathCount() const { return paths_; }
  size_t nodeCount() const { return nodes_.size(); }

  // The folded network; `components` maps labels to components. With a source, every
  // level made sets its switch dependencies. None when the levels nest deeper than
  // `maxDepth`.
  std::optional<ResistorNetwork> Fold(
      const std::vector<std::shared_ptr<ElectricalComponent>>& components, const Source* source,
      size_t maxDepth);

 private:
  struct TrieNode {
    uint32_t label = 0;
    uint32_t parent = 0;
    uint32_t depth = 0;
    uint32_t firstChild = 0;  // 0: none (the root is never a child)
    uint32_t lastChild = 0;
    uint32_t nextSibling = 0;
    uint32_t ends = 0;
    uint32_t firstEnd = UINT32_MAX;
    // Filled by Prepare.
    uint32_t paths = 0;               // paths through this node
    uint32_t firstPath = UINT32_MAX;  // the earliest path through it
    uint32_t shortest = UINT32_MAX;   // nodes on the shortest way to an end
    uint32_t pre = 0;
    uint32_t last = 0;       // the last pre-order number below
    uint32_t firstLeaf = 0;  // where the earliest path through it ends
  };
  struct Level;

  void Prepare(size_t labels);
  // A level's series components (marked removed) and its branches, in order.
  void EnterLevel(Level& level,
                  const std::vector<std::shared_ptr<ElectricalComponent>>& components);
  // Puts the level's series components back and sets its switch dependencies.
  void LeaveLevel(Level& level, const Source* source);
  // Paths through node of the occurrences of `label` inside [pre, last].
  uint64_t PathsWithin(uint32_t label, uint32_t pre, uint32_t last) const;
  // The occurrence of `label` on the way from the root down to `leaf`, or 0.
  uint32_t OccurrenceAbove(uint32_t label, uint32_t leaf) const;

  std::vector<TrieNode> nodes_;
  std::unordered_map<uint64_t, uint32_t> children_;
  size_t paths_ = 0;
  // By label: the nodes carrying it in pre-order, and the running sums of their paths.
  std::vector<std::vector<uint32_t>> occurrences_;
  std::vector<std::vector<uint64_t>> occurrencePaths_;
  // By label: removed at an enclosing level of the fold in progress.
  std::vector<char> removed_;
  // By label: scratch group number (+1) while a level groups its paths.
  std::vector<uint32_t> groupOf_;
  // EnterLevel's scratch, kept across the levels of one fold.
  std::vector<uint32_t> scratchFirst_;
  std::vector<uint32_t> scratchLabels_;
  std::vector<uint32_t> scratchStack_;
  std::vector<std::pair<uint32_t, uint32_t>> scratchPlaced_;
};

}  // namespace Quorvanta::Electrical
