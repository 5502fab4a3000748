#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class EngineEventBase;

// Maps objects of an original tree to their copies, for Instantiate: a copied component
// hands every stored handle to it, and handles into the original tree are pointed into
// the copy; handles to anything else stay as they are.
class RefRemap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  // The copy of `original`, or null when it is not part of the copied tree.
  Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

  template <class T>
  void operator()(Ref<T>& ref) const {
    if (Object* copy = Find(ref.object())) {
      if (T* typed = dynamic_cast<T*>(copy)) ref = Ref<T>(typed);
    }
  }
  template <class T>
  void operator()(std::vector<Ref<T>>& refs) const {
    for (Ref<T>& ref : refs)
      (*this)(ref);
  }
  // The targets and object arguments of an event's stored calls.
  void operator()(EngineEventBase& event) const;

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
