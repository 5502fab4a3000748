#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class BaseRaycaster;
class Canvas;
class EventSystem;
class Graphic;
class RectTransform;
class Selectable;

namespace detail {

// The canvas module's lists for one world: enabled canvases, ray casters, selectables and
// event systems (each in enable order), graphics with a running colour fade, and the
// rectangles marked for a layout rebuild. A new world (Engine::Reset) gets fresh lists.
// Reaching it hooks the module into the frame loop: fades step in the tween stage, and
// the canvas update (root rectangles, marked layouts) runs after the late step.
struct UIState {
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<BaseRaycaster>> raycasters;
  std::vector<Ref<Selectable>> selectables;
  std::vector<Ref<EventSystem>> eventSystems;
  std::vector<Ref<Graphic>> fades;
  std::vector<Ref<RectTransform>> layoutQueue;

  static UIState& Current();
};

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  for (const Ref<T>& r : list) {
    if (r.get() == item) return;
  }
  list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

// The live entries of a list, as raw pointers valid for the current call.
template <class T>
std::vector<T*> LiveEntries(const std::vector<Ref<T>>& list) {
  std::vector<T*> result;
  result.reserve(list.size());
  for (const Ref<T>& r : list) {
    if (T* p = r.get()) result.push_back(p);
  }
  return result;
}

}  // namespace detail
}  // namespace engine
