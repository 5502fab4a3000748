#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvanta::Electrical {

class Locale;

// How far one trace may go: the paths it reports and the nodes it enters.
struct TraceLimits {
  static constexpr size_t kDefaultPaths = 20000;
  static constexpr size_t kDefaultSteps = 200000;

  size_t paths = kDefaultPaths;
  size_t steps = kDefaultSteps;
  // The controller's settings (maxTracePaths, maxTraceSteps), or the defaults without one.
  static TraceLimits Current();
};

// Enumerates the simple paths of a trace over a snapshot of the model, depth first and
// without recursion: the path walked so far is the walker's stack, shared by every path
// that continues it, and "already on the path" is a flag per node.
//
// The rules are those of a trace: from the start node the walk goes to every connected
// node except the start's siblings; from every later node to each connected node except
// one already on the path, the node it came from, a sibling, and (without the sources
// flag) anything at all beyond a source's terminal. A node may accept arrivals only from
// one neighbour (a diode's cathode from its anode), and a node may end every trace that
// reaches it. Reaching a node whose senseOut is set reports the path; the end node is not
// part of it.
//
// A walk stops after `maxPaths` reported paths or `maxSteps` nodes entered, whichever
// comes first (capped() then tells); the visitor may also stop it.
class PathWalker {
 public:
  // What a visitor sees of a node.
  struct Node {
    Locale* locale = nullptr;
    const Locale* parent = nullptr;
    // Arrivals only from this node (null: from any).
    const Locale* entry = nullptr;
    uint32_t firstEdge = 0;
    uint32_t lastEdge = 0;
    bool senseOut = false;
    bool endsHere = false;
    bool childOfSource = false;
    bool isSource = false;
    // An electrical component (terminals and containers are not).
    bool isComponent = false;
  };

  class Visitor {
   public:
    virtual ~Visitor() = default;
    // The walk entered node `index` / left it again.
    virtual void Push(uint32_t index) = 0;
    virtual void Pop(uint32_t index) = 0;
    // The walk reached `end`, whose senseOut is set; the path is the stack. False stops
    // the walk.
    virtual bool Reached(uint32_t end) = 0;
  };

  // Snapshots every node reachable from `start` (and the nodes of `prefix`).
  explicit PathWalker(Locale& start, const std::vector<std::shared_ptr<Locale>>& prefix = {});

  // Walks from the start node. With a prefix, the prefix is the path already walked
  // and the start node is arriving at the end of it (the continuing form of a trace).
  void Walk(Visitor& visitor, bool includeSources, size_t maxPaths, size_t maxSteps);

  const Node& node(uint32_t index) const { return nodes_[index]; }
  size_t size() const { return nodes_.size(); }
  uint32_t startIndex() const { return 0; }
  // The node's index, or -1 when it is not in the snapshot.
  int64_t IndexOf(const Locale* locale) const;
  bool capped() const { return capped_; }
  size_t pathsReached() const { return paths_; }
  // The stack as the visitor sees it, start first.
  const std::vector<uint32_t>& stack() const { return stack_; }

 private:
  struct Frame {
    uint32_t node;
    uint32_t edge;
  };
  bool Arrive(Visitor& visitor, uint32_t from, uint32_t to, std::vector<Frame>& frames,
              size_t maxPaths, size_t maxSteps, bool& stop);

  std::vector<Node> nodes_;
  std::vector<uint32_t> edges_;
  std::vector<uint32_t> prefix_;
  std::vector<char> onPath_;
  std::vector<uint32_t> stack_;
  size_t paths_ = 0;
  size_t steps_ = 0;
  bool capped_ = false;
};

}  // namespace Quorvanta::Electrical
