/*
 * Keeps attributes in insertion order and finds them by a linear scan, so the first of several
 * equal names wins.
 */
#include "engine/reflect/AttributeSet.h"

#include <utility>

namespace engine {

void AttributeSet::Add(std::string name, std::string value) {
  items_.push_back({std::move(name), std::move(value)});
}

const Attribute* AttributeSet::Find(std::string_view name) const {
  for (const Attribute& a : items_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace engine
