#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvanta::UI::ResourceUI {

class UIData;

// Checks of the record tree as a whole, run once a load has read its documents.
class UIRecordTree {
 public:
  // Removes every child id that names the record itself or one of its ancestors, with a log
  // line naming both ids; the rest of the tree is kept. The walk keeps its own stack, so a
  // chain of any length is checked. Returns the number of links refused.
  static size_t RefuseCycles(const std::vector<std::shared_ptr<UIData>>& records);
  // Counts the ends of the outermost record lookup scopes (layout passes): parent searches
  // that found nothing are remembered until the next one ends.
  static uint64_t& scopesEnded();
};

}  // namespace Quorvanta::UI::ResourceUI
