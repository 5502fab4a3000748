/*
 * Turns a set of component paths into a nested series/parallel resistor network. Paths are entered
 * first with Child and End; Fold then has Prepare derive path counts, earliest paths and pre-order
 * numbers, and runs an explicit stack of levels over them. EnterLevel takes out a level's common
 * components and forms its branches, each branch becomes a deeper level, and LeaveLevel undoes the
 * removals afterwards. The levels share removed_ and groupOf_, so each must leave them as it found
 * them.
 */
#include "electrical/network/ComponentTrie.h"

#include <algorithm>
#include <utility>

#include "electrical/network/ResistorNetwork.h"

namespace Quorvanta::Electrical {

namespace {

constexpr uint32_t kNoLabel = UINT32_MAX;

}  // namespace

ComponentTrie::ComponentTrie() {
  nodes_.emplace_back();
  nodes_.front().label = kNoLabel;
}

uint32_t ComponentTrie::Child(uint32_t node, uint32_t label) {
  // Packs both numbers into one key: node 2 and label 5 give 2 * 2^32 + 5. The index offered here
  // is used only when the key is new.
  const uint64_t key = (static_cast<uint64_t>(node) << 32) | label;
  const auto [it, added] = children_.emplace(key, static_cast<uint32_t>(nodes_.size()));
  if (!added) return it->second;
  const uint32_t child = it->second;
  TrieNode made;
  made.label = label;
  made.parent = node;
  made.depth = nodes_[node].depth + 1;
  nodes_.push_back(made);
  // Taken after push_back, which may move the nodes. Appending at the tail keeps siblings in the
  // order they were made.
  TrieNode& parent = nodes_[node];
  if (parent.firstChild == 0) {
    parent.firstChild = child;
  } else {
    nodes_[parent.lastChild].nextSibling = child;
  }
  parent.lastChild = child;
  return child;
}

void ComponentTrie::End(uint32_t node) {
  TrieNode& n = nodes_[node];
  if (n.ends++ == 0) n.firstEnd = static_cast<uint32_t>(paths_);
  ++paths_;
}

void ComponentTrie::Prepare(size_t labels) {
  // Children always come after their parents, so one pass from the back sees every
  // node's children before the node itself.
  for (TrieNode& n : nodes_) {
    n.paths = n.ends;
    n.firstPath = n.firstEnd;
    n.shortest = n.ends > 0 ? 0 : UINT32_MAX;
  }
  for (size_t v = nodes_.size(); v-- > 1;) {
    const TrieNode& n = nodes_[v];
    // Without this skip, shortest + 1 would wrap from UINT32_MAX to 0 and make the parent look
    // like the end of a path.
    if (n.paths == 0) continue;
    TrieNode& parent = nodes_[n.parent];
    // For paths 0-1 and 0-2, the node of 0 ends up with paths 2, firstPath 0 and shortest 1, and
    // the root with 2, 0 and 2.
    parent.paths += n.paths;
    parent.firstPath = std::min(parent.firstPath, n.firstPath);
    parent.shortest = std::min(parent.shortest, n.shortest + 1);
  }
  // A node's earliest path either ends there or goes on through one child; the backward order has
  // that child's firstLeaf ready.
  for (size_t v = nodes_.size(); v-- > 0;) {
    TrieNode& n = nodes_[v];
    n.firstLeaf = static_cast<uint32_t>(v);
    if (n.paths == 0 || n.firstEnd == n.firstPath) continue;
    for (uint32_t c = n.firstChild; c != 0; c = nodes_[c].nextSibling) {
      if (nodes_[c].paths > 0 && nodes_[c].firstPath == n.firstPath) {
        n.firstLeaf = nodes_[c].firstLeaf;
        break;
      }
    }
  }
  occurrences_.assign(labels, {});
  occurrencePaths_.assign(labels, {});
  removed_.assign(labels, 0);
  groupOf_.assign(labels, 0);
  // Pre-order numbers over the nodes that carry paths.
  uint32_t counter = 0;
  std::vector<std::pair<uint32_t, bool>> stack{{kRoot, false}};
  while (!stack.empty()) {
    auto [v, done] = stack.back();
    stack.pop_back();
    TrieNode& n = nodes_[v];
    if (done) {
      // All path-carrying nodes below v are numbered by now, so [pre, last] covers exactly its
      // subtree.
      n.last = counter - 1;
      continue;
    }
    n.pre = counter++;
    if (n.label != kNoLabel && n.label < labels) {
      occurrences_[n.label].push_back(v);
      const uint64_t before =
          occurrencePaths_[n.label].empty() ? 0 : occurrencePaths_[n.label].back();
      occurrencePaths_[n.label].push_back(before + n.paths);
    }
    stack.emplace_back(v, true);
    // Children in reverse, so that the first child is numbered first.
    const size_t mark = stack.size();
    for (uint32_t c = n.firstChild; c != 0; c = nodes_[c].nextSibling) {
      if (nodes_[c].paths > 0) stack.emplace_back(c, false);
    }
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
  }
}

// Counts by two binary searches and a difference of running sums. With occurrences at pre 2, 5 and
// 9 carrying 1, 3 and 2 paths, the sums are 1, 4 and 6, and the range 4 to 9 gives 6 - 1 = 5. A
// component must occur at most once on a path, or nested occurrences would be counted twice.
uint64_t ComponentTrie::PathsWithin(uint32_t label, uint32_t pre, uint32_t last) const {
  const std::vector<uint32_t>& at = occurrences_[label];
  const auto lessPre = [this](uint32_t node, uint32_t value) { return nodes_[node].pre < value; };
  const auto from = std::lower_bound(at.begin(), at.end(), pre, lessPre);
  const auto to = std::lower_bound(from, at.end(), last + 1, lessPre);
  if (from == to) return 0;
  const std::vector<uint64_t>& sums = occurrencePaths_[label];
  const auto a = static_cast<size_t>(from - at.begin());
  const auto b = static_cast<size_t>(to - at.begin());
  return sums[b - 1] - (a == 0 ? 0 : sums[a - 1]);
}

uint32_t ComponentTrie::OccurrenceAbove(uint32_t label, uint32_t leaf) const {
  const std::vector<uint32_t>& at = occurrences_[label];
  const uint32_t pre = nodes_[leaf].pre;
  const auto after =
      std::upper_bound(at.begin(), at.end(), pre,
                       [this](uint32_t value, uint32_t node) { return value < nodes_[node].pre; });
  if (after == at.begin()) return 0;
  const uint32_t candidate = *(after - 1);
  // The nearest occurrence at or before the leaf lies above it only if its subtree range reaches
  // the leaf. 0 can mean none because the root has no label.
  return nodes_[candidate].last >= pre ? candidate : 0;
}

// One level of the fold on the explicit stack: the fold nests as deep as the circuit, far
// deeper than the call stack allows for a long ladder.
struct ComponentTrie::Level {
  Level(std::vector<uint32_t> group, ResistorNetwork* network, size_t depth)
      : group(std::move(group)), network(network), depth(depth) {}

  std::vector<uint32_t> group;
  ResistorNetwork* network = nullptr;
  size_t depth = 0;
  std::vector<uint32_t> common;
  std::vector<std::vector<uint32_t>> branches;
  std::vector<size_t> order;
  size_t next = 0;
  bool folded = true;
};

std::optional<ResistorNetwork> ComponentTrie::Fold(
    const std::vector<std::shared_ptr<ElectricalComponent>>& components, const Source* source,
    size_t maxDepth) {
  Prepare(components.size());
  ResistorNetwork network;
  if (maxDepth < 1) return std::nullopt;
  std::vector<Level> stack;
  stack.emplace_back(std::vector<uint32_t>{kRoot}, &network, 1);
  EnterLevel(stack.back(), components);
  bool folded = true;
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.folded && level.next < level.order.size()) {
      const size_t i = level.next++;
      // With maxDepth 2, a branch found at depth 2 would need a level at depth 3, and the whole
      // fold fails.
      if (level.depth + 1 > maxDepth) {
        level.folded = false;
        continue;
      }
      Level child(std::move(level.branches[level.order[i]]), &level.network->networks[i],
                  level.depth + 1);
      stack.push_back(std::move(child));  // `level` is not used past here
      EnterLevel(stack.back(), components);
      continue;
    }
    LeaveLevel(level, source);
    const bool result = level.folded;
    stack.pop_back();
    if (stack.empty()) {
      folded = result;
    } else {
      stack.back().folded = result;
    }
  }
  if (!folded) return std::nullopt;
  return network;
}

void ComponentTrie::EnterLevel(
    Level& level, const std::vector<std::shared_ptr<ElectricalComponent>>& components) {
  const std::vector<uint32_t>& group = level.group;
  ResistorNetwork& network = *level.network;
  std::vector<uint32_t>& common = level.common;
  std::vector<std::vector<uint32_t>>& branches = level.branches;
  std::vector<size_t>& order = level.order;
  uint64_t total = 0;
  uint32_t shortestRoot = group.front();
  uint32_t firstRoot = group.front();
  for (const uint32_t g : group) {
    total += nodes_[g].paths;
    if (nodes_[g].shortest < nodes_[shortestRoot].shortest) shortestRoot = g;
    if (nodes_[g].firstPath < nodes_[firstRoot].firstPath) firstRoot = g;
  }
  if (total > 0) {
    // A component in every path is on the shortest one: only those are tried.
    for (uint32_t u = shortestRoot;;) {
      const uint32_t label = nodes_[u].label;
      if (label != kNoLabel && !removed_[label]) {
        uint64_t count = 0;
        for (const uint32_t g : group)
          count += PathsWithin(label, nodes_[g].pre, nodes_[g].last);
        // The group's subtrees do not overlap, so reaching the total means that every path has the
        // component.
        if (count == total) common.push_back(label);
      }
      if (nodes_[u].shortest == 0) break;
      uint32_t next = 0;
      for (uint32_t c = nodes_[u].firstChild; c != 0; c = nodes_[c].nextSibling) {
        if (nodes_[c].paths > 0 && nodes_[c].shortest + 1 == nodes_[u].shortest) {
          next = c;
          break;
        }
      }
      if (next == 0) break;
      u = next;
    }
    // In series in the order of the level's first path.
    const uint32_t firstLeaf = nodes_[firstRoot].firstLeaf;
    // Depth on the first path gives the series order: label 7 at depth 4 and label 2 at depth 3
    // come out as 2, 7.
    std::vector<std::pair<uint32_t, uint32_t>>& placed = scratchPlaced_;
    placed.clear();
    for (const uint32_t label : common)
      placed.emplace_back(nodes_[OccurrenceAbove(label, firstLeaf)].depth, label);
    std::sort(placed.begin(), placed.end());
    common.clear();
    for (const auto& [position, label] : placed) {
      common.push_back(label);
      removed_[label] = 1;
      network.seriesResistors.push_back(components[label]);
    }
  }

  // The branches: each path's first component left, in order of first appearance.
  std::vector<uint32_t>& branchFirst = scratchFirst_;
  std::vector<uint32_t>& branchLabels = scratchLabels_;
  std::vector<uint32_t>& stack = scratchStack_;
  branchFirst.clear();
  branchLabels.clear();
  stack.clear();
  // Descends past removed nodes to the first component left on each path. For paths 0-1-3 and
  // 0-2-3, 0 and 3 are in series, and 1 and 2 start two branches; a path with nothing left adds
  // none.
  for (const uint32_t g : group) {
    stack.push_back(g);
    while (!stack.empty()) {
      const uint32_t u = stack.back();
      stack.pop_back();
      const uint32_t label = nodes_[u].label;
      if (label == kNoLabel || removed_[label]) {
        for (uint32_t c = nodes_[u].firstChild; c != 0; c = nodes_[c].nextSibling) {
          if (nodes_[c].paths > 0) stack.push_back(c);
        }
        continue;
      }
      uint32_t& slot = groupOf_[label];
      if (slot == 0) {
        branches.emplace_back();
        branchFirst.push_back(UINT32_MAX);
        branchLabels.push_back(label);
        slot = static_cast<uint32_t>(branches.size());
      }
      branches[slot - 1].push_back(u);
      branchFirst[slot - 1] = std::min(branchFirst[slot - 1], nodes_[u].firstPath);
    }
  }
  // Group numbers hold for this level only; the next EnterLevel expects zeros.
  for (const uint32_t label : branchLabels)
    groupOf_[label] = 0;
  order.resize(branches.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Children leave the stack last first, so groups can arise out of path order; sorting by each
  // one's earliest path restores it.
  std::sort(order.begin(), order.end(),
            [&branchFirst](size_t a, size_t b) { return branchFirst[a] < branchFirst[b]; });
  // Sized once, before deeper levels take pointers to its elements; a later resize could move
  // them.
  network.networks.resize(branches.size());
}

void ComponentTrie::LeaveLevel(Level& level, const Source* source) {
  // A component in series in one branch may also occur in a sibling branch, which must find it not
  // removed.
  for (const uint32_t label : level.common)
    removed_[label] = 0;
  if (source != nullptr) level.network->SetSwitchDependencies(*source);
}

}  // namespace Quorvanta::Electrical
