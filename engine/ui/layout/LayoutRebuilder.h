#pragma once

#include <cstddef>

namespace engine {

class RectTransform;

// Runs layout when asked; nothing lays itself out automatically. A rebuild of a root:
// every layout element's horizontal input (children before parents), every layout
// controller's horizontal placement (parents before children, self controllers before
// groups on one object), then the same vertically. A subtree is entered only through
// objects that carry layout components.
class LayoutRebuilder {
 public:
  LayoutRebuilder() = delete;

  // Lays out `layoutRoot` and its subtree now.
  static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
  // Marks the layout of `rect` for the next canvas update (after the late step): the
  // top-most of the layout groups directly above it becomes the root; a rectangle
  // without a group above and without a controller of its own is ignored.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Rebuilds the marked roots, shallow ones first (the canvas update calls it).
  static void RebuildMarked();
  static size_t markedCount();
};

}  // namespace engine
