#include "electrical/network/PathWalker.h"

#include <algorithm>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/components/ElectricalComponent.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

namespace {

constexpr uint32_t kNone = 0xffffffffu;

}  // namespace

TraceLimits TraceLimits::Current() {
  TraceLimits limits;
  if (const SystemController* controller = SystemController::Instance()) {
    limits.paths = static_cast<size_t>(std::max<int64_t>(1, controller->maxTracePaths));
    limits.steps = static_cast<size_t>(std::max<int64_t>(1, controller->maxTraceSteps));
  }
  return limits;
}

PathWalker::PathWalker(Locale& start, const std::vector<std::shared_ptr<Locale>>& prefix) {
  // Each node keeps its index in this snapshot on itself, stamped with the snapshot's
  // number, so that finding a node again costs no hash lookup.
  static uint64_t lastMark = 0;
  const uint64_t mark = ++lastMark;
  std::vector<Locale*> order;
  auto add = [&](Locale* locale) {
    if (locale->walkMark != mark) {
      locale->walkMark = mark;
      locale->walkIndex = static_cast<uint32_t>(order.size());
      order.push_back(locale);
    }
    return locale->walkIndex;
  };
  add(&start);
  for (const auto& p : prefix) {
    if (p) prefix_.push_back(add(p.get()));
  }
  // Breadth first over the connections; the edges keep each node's connection order and
  // go straight into one list, node after node.
  std::vector<std::pair<uint32_t, uint32_t>> edgeRanges;
  for (size_t i = 0; i < order.size(); ++i) {
    const auto first = static_cast<uint32_t>(edges_.size());
    // connectedTo holds weak links; only the live ones count, as in connections().
    for (const auto& weak : order[i]->connectedTo) {
      if (std::shared_ptr<Locale> link = weak.lock()) edges_.push_back(add(link.get()));
    }
    edgeRanges.emplace_back(first, static_cast<uint32_t>(edges_.size()));
  }
  nodes_.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    Locale& locale = *order[i];
    Node& n = nodes_[i];
    const std::shared_ptr<Locale> parent = locale.parent.lock();
    n.locale = &locale;
    n.parent = parent.get();
    n.entry = locale.traceEntry();
    n.senseOut = locale.senseOut;
    n.endsHere = locale.traceEndsHere();
    n.childOfSource = parent && parent->isSource();
    n.isSource = locale.isSource();
    n.isComponent = dynamic_cast<const ElectricalComponent*>(&locale) != nullptr;
    n.firstEdge = edgeRanges[i].first;
    n.lastEdge = edgeRanges[i].second;
  }
  // The snapshot keeps raw pointers: the caller holds the model for the walk.
  onPath_.assign(nodes_.size(), 0);
}

int64_t PathWalker::IndexOf(const Locale* locale) const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].locale == locale) return static_cast<int64_t>(i);
  }
  return -1;
}

bool PathWalker::Arrive(Visitor& visitor, uint32_t from, uint32_t to, std::vector<Frame>& frames,
                        size_t maxPaths, size_t maxSteps, bool& stop) {
  if (onPath_[to]) return false;
  const Node& n = nodes_[to];
  if (n.entry != nullptr && (from == kNone || nodes_[from].locale != n.entry)) return false;
  if (n.senseOut) {
    ++paths_;
    if (!visitor.Reached(to)) stop = true;
    if (paths_ >= maxPaths) {
      capped_ = true;
      stop = true;
    }
    return false;
  }
  if (n.endsHere) return false;
  if (++steps_ > maxSteps) {
    capped_ = true;
    stop = true;
    return false;
  }
  onPath_[to] = 1;
  stack_.push_back(to);
  visitor.Push(to);
  frames.push_back({to, n.firstEdge});
  return true;
}

void PathWalker::Walk(Visitor& visitor, bool includeSources, size_t maxPaths, size_t maxSteps) {
  paths_ = 0;
  steps_ = 0;
  capped_ = false;
  stack_.clear();
  onPath_.assign(nodes_.size(), 0);
  std::vector<Frame> frames;
  bool stop = false;
  if (prefix_.empty()) {
    onPath_[0] = 1;
    stack_.push_back(0);
    visitor.Push(0);
    frames.push_back({0, nodes_[0].firstEdge});
  } else {
    for (const uint32_t p : prefix_) {
      onPath_[p] = 1;
      stack_.push_back(p);
      visitor.Push(p);
    }
    Arrive(visitor, prefix_.back(), 0, frames, maxPaths, maxSteps, stop);
  }
  while (!frames.empty() && !stop) {
    Frame& top = frames.back();
    const Node& here = nodes_[top.node];
    const size_t position = stack_.size() - 1;
    const bool later = position >= 1;
    if (top.edge == here.firstEdge && later && here.childOfSource && !includeSources) {
      top.edge = here.lastEdge;  // never through another source's terminals
    }
    if (top.edge >= here.lastEdge) {
      onPath_[top.node] = 0;
      visitor.Pop(top.node);
      stack_.pop_back();
      frames.pop_back();
      continue;
    }
    const uint32_t next = edges_[top.edge++];
    const uint32_t from = top.node;
    if (later && next == stack_[position - 1]) continue;  // no immediate return
    if (here.parent != nullptr && nodes_[next].parent == here.parent) continue;  // no sibling hop
    Arrive(visitor, from, next, frames, maxPaths, maxSteps, stop);
  }
  // Unwind what a stopped walk left on the stack, so that the visitor sees every Pop.
  while (!frames.empty()) {
    onPath_[frames.back().node] = 0;
    visitor.Pop(frames.back().node);
    stack_.pop_back();
    frames.pop_back();
  }
  for (size_t i = prefix_.size(); i-- > 0;) {
    visitor.Pop(prefix_[i]);
    stack_.pop_back();
  }
}

}  // namespace Quorvanta::Electrical
