#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "electrical/network/PathWalker.h"
#include "electrical/network/ResistorNetwork.h"

namespace Quorvanta::Electrical {

class Source;

// One trace folded into a series/parallel network: the walk collects the component
// sequence of every path straight into a prefix tree (no path is copied), skipping the
// paths that pass an excluded node, and the tree is folded.
struct TracedNetwork {
  static constexpr uint32_t kAnyEnd = UINT32_MAX;

  // Paths that reached the target, before any was skipped.
  size_t sensed = 0;
  // Paths kept.
  size_t kept = 0;
  // A kept path held no component (a bare wire between the ends).
  bool bareWire = false;
  // The walk hit the trace limits, or the levels nested too deep: no network.
  bool capped = false;
  // The folded kept paths; none when capped or nothing was kept.
  std::optional<ResistorNetwork> network;

  // Walks `walker` within `limits`; only paths that end at snapshot node `target` count.
  // `excluded` tells the snapshot nodes whose paths are
  // skipped; with `stopAtBareWire` the walk ends at the first kept bare wire (nothing is
  // folded then). A source given sets the switch dependencies of every level.
  static TracedNetwork Trace(PathWalker& walker, uint32_t target,
                             const std::function<bool(uint32_t)>& excluded, const Source* source,
                             bool stopAtBareWire, TraceLimits limits);
};

}  // namespace Quorvanta::Electrical
