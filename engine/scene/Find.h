#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/FastCast.h"

namespace engine {

namespace detail {
// Visits scene objects of the loaded scenes (the keep-across-loads scene first, then in
// load order), each scene's roots in order, depth first; only objects active in the
// hierarchy unless `includeInactive`. Stops when `visit` returns false.
void VisitSceneObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);
}  // namespace detail

// The first component of type T (or derived) on an active object of the loaded scenes,
// in search order; with `includeInactive`, on any object. T may also be SceneObject.
// The searches visit every component of the scenes, so the casts are remembered per
// class (FastCast) instead of being made again for each component.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::VisitSceneObjects(includeInactive, [&](SceneObject& o) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      found = &o;
    } else {
      for (Component* c : o.components()) {
        if ((found = detail::FastCast<T>(c)) != nullptr) break;
      }
    }
    return found == nullptr;
  });
  return found;
}

// Every such component (or object), in search order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> result;
  detail::VisitSceneObjects(includeInactive, [&](SceneObject& o) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      result.push_back(&o);
    } else {
      for (Component* c : o.components()) {
        if (T* t = detail::FastCast<T>(c)) result.push_back(t);
      }
    }
    return true;
  });
  return result;
}

}  // namespace engine
