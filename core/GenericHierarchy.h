#pragma once

#include <memory>
#include <vector>

namespace Quorvanta {

// A tree node: a payload and the child nodes, created empty with the node.
template <class T>
class GenericHierarchy {
 public:
  GenericHierarchy() = default;
  explicit GenericHierarchy(T value) : info(std::move(value)) {}

  T info{};
  std::vector<std::shared_ptr<GenericHierarchy<T>>> children;
};

}  // namespace Quorvanta
