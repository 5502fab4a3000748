#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
class Component;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The tile grid of the bar's pop-up panels (the toolbox and the teleport menu): their
// parts found by route, the pop-up's frame (a header across the top over a scroll view
// that fills the window) and the tiles laid out in columns of equal share.
class TileGridPanel {
 public:
  TileGridPanel() = delete;

  // The component of the part at `path` below `root`, or null.
  template <class T>
  static T* Part(const engine::SceneObject& root, const char* path) {
    engine::Transform* found = root.transform()->Find(path);
    return found ? found->sceneObject()->GetComponent<T>() : nullptr;
  }
  static engine::RectTransform* RectPart(const engine::SceneObject& root, const char* path);
  static engine::RectTransform* RectOf(const engine::Component* component);

  // Stretches the rectangle across the top of its parent, `left` and `right` in from its
  // sides; null is ignored.
  static void SpanTop(engine::RectTransform* rect, float left, float right);
  // The header across the top, the scroll view filling the window and its content across
  // the top, `contentInset` in from each side.
  static void FrameScroll(engine::ScrollRect* scroll, engine::RectTransform* header,
                          float contentInset);
  // Lays the tiles across `columns` equal shares of the content's width, left to right; a
  // line ends after every `lineLength` tiles, and a tile that ends one keeps no gap to its
  // right (the others keep `gap`). A null entry is skipped but still counts for the ends.
  static void LayOutColumns(const std::vector<engine::Component*>& tiles, int columns,
                            int lineLength, float gap);
};

}  // namespace Quorvanta::UI::ResourceUI
