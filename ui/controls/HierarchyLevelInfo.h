#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphics/VectorImage.h"

namespace Quorvanta::UI {

// One level of a hierarchy shown by a nested list: the row's label and an icon (carried,
// not drawn by the list). Derive from it to carry more.
class HierarchyLevelInfo {
 public:
  HierarchyLevelInfo() = default;
  explicit HierarchyLevelInfo(std::string nameValue) : name(std::move(nameValue)) {}
  virtual ~HierarchyLevelInfo() = default;

  std::string name;
  std::shared_ptr<engine::VectorImageData> icon;
};

// A node of the hierarchy as the list keeps it: the caller's node info (kept alive with
// its tree) and the child nodes.
struct ListNode {
  std::shared_ptr<const HierarchyLevelInfo> info;
  std::vector<std::shared_ptr<ListNode>> children;
};

}  // namespace Quorvanta::UI
