/*
 * Turns the paths found by a PathWalker into a series/parallel network. The walker drives
 * TrieVisitor, which keeps the components of the current path on a stack and adds them to a prefix
 * tree when the path reaches an accepted end. Trace then copies the counters and folds the tree,
 * unless the walk was capped, kept nothing or stopped at a bare wire.
 */
#include "electrical/network/TracedNetwork.h"

#include <memory>
#include <vector>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/model/Locale.h"
#include "electrical/network/ComponentTrie.h"

namespace Quorvanta::Electrical {

namespace {

constexpr uint32_t kNoLabel = UINT32_MAX;

class TrieVisitor : public PathWalker::Visitor {
 public:
  // The exclusion test is asked once per node here, not on each visit; an empty function excludes
  // nothing.
  TrieVisitor(const PathWalker& walker, ComponentTrie& trie, uint32_t target,
              const std::function<bool(uint32_t)>& excluded, bool stopAtBareWire)
      : walker_(walker),
        target_(target),
        trie_(trie),
        excluded_(walker.size(), 0),
        labelOf_(walker.size(), kNoLabel),
        stopAtBareWire_(stopAtBareWire) {
    for (uint32_t i = 0; i < walker.size(); ++i)
      excluded_[i] = excluded && excluded(i) ? 1 : 0;
    cursor_.push_back(ComponentTrie::kRoot);
  }

  // The components on the walk's stack; their trie nodes are made only when a kept path
  // arrives, so dead ends of the walk leave nothing in the trie.
  void Push(uint32_t index) override {
    // A count rather than a flag, since several excluded nodes can lie on the path and leaving one
    // must not hide the others.
    if (excluded_[index]) ++excludedOnPath_;
    if (!walker_.node(index).isComponent) return;
    labels_.push_back(Label(index));
  }
  void Pop(uint32_t index) override {
    if (excluded_[index]) --excludedOnPath_;
    if (!walker_.node(index).isComponent) return;
    labels_.pop_back();
    // cursor_ may be shorter than the label stack but never longer than it plus the root. A node
    // is dropped only when the label it stands for has gone.
    if (cursor_.size() > labels_.size() + 1) cursor_.pop_back();
  }
  bool Reached(uint32_t end) override {
    if (target_ != TracedNetwork::kAnyEnd && end != target_) return true;
    ++sensed;
    if (excludedOnPath_ > 0) return true;
    ++kept;
    // Makes the missing nodes only. With labels A, B and just the root present, it adds A under
    // the root and then B under A; a next path A, C starts again from A.
    while (cursor_.size() <= labels_.size())
      cursor_.push_back(trie_.Child(cursor_.back(), labels_[cursor_.size() - 1]));
    trie_.End(cursor_.back());
    if (cursor_.back() == ComponentTrie::kRoot) {
      bareWire = true;
      if (stopAtBareWire_) return false;
    }
    return true;
  }

  std::vector<std::shared_ptr<ElectricalComponent>> components;
  size_t sensed = 0;
  size_t kept = 0;
  bool bareWire = false;

 private:
  // Numbers a component on its first visit, so its label is also its index in components, and
  // every path through it uses the same one.
  uint32_t Label(uint32_t index) {
    uint32_t& label = labelOf_[index];
    if (label == kNoLabel) {
      label = static_cast<uint32_t>(components.size());
      components.push_back(std::dynamic_pointer_cast<ElectricalComponent>(
          walker_.node(index).locale->shared_from_this()));
    }
    return label;
  }

  const PathWalker& walker_;
  uint32_t target_;
  ComponentTrie& trie_;
  std::vector<char> excluded_;
  std::vector<uint32_t> labelOf_;
  std::vector<uint32_t> labels_;
  // The trie nodes of the first labels_ (plus the root), as far as they are made.
  std::vector<uint32_t> cursor_;
  size_t excludedOnPath_ = 0;
  bool stopAtBareWire_;
};

}  // namespace

TracedNetwork TracedNetwork::Trace(PathWalker& walker, uint32_t target,
                                   const std::function<bool(uint32_t)>& excluded,
                                   const Source* source, bool stopAtBareWire, TraceLimits limits) {
  TracedNetwork result;
  ComponentTrie trie;
  TrieVisitor visitor(walker, trie, target, excluded, stopAtBareWire);
  walker.Walk(visitor, false, limits.paths, limits.steps);
  result.sensed = visitor.sensed;
  result.kept = visitor.kept;
  result.bareWire = visitor.bareWire;
  // A walk ended on purpose at a bare wire does not count as capped.
  result.capped = walker.capped() && !(stopAtBareWire && visitor.bareWire);
  if (result.capped || result.kept == 0 || (stopAtBareWire && result.bareWire)) return result;
  result.network = trie.Fold(visitor.components, source, ResistorNetwork::kMaxFoldDepth);
  if (!result.network) result.capped = true;
  return result;
}

}  // namespace Quorvanta::Electrical
