#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class RawImage;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class IOverlayElement;
class OverlayLayer;

// The grid laid over an image element's picture, the overlays registered on it, the one
// overlay being edited and the named layers the overlays are drawn in. Positions and sizes
// of overlays are in grid squares from the bottom-left of the picture.
class OverlayContainer {
 public:
  // Grid sides are kept within this range: they divide positions and the aspect ratio,
  // and a stored record must not make millions of squares.
  static constexpr float kMinGridSide = 1.0f;
  static constexpr float kMaxGridSide = 1024.0f;
  static constexpr const char* kGridName = "Grid";
  // Alpha of the grid picture.
  static constexpr float kGridAlpha = 0.1f;

  OverlayContainer() = default;
  OverlayContainer(const OverlayContainer&) = delete;
  OverlayContainer& operator=(const OverlayContainer&) = delete;
  ~OverlayContainer();

  // Each side within [1, 1024] (a side that is no number reads 1); logs when it changed
  // one.
  static engine::Vector2 ClampGridSize(engine::Vector2 size);

  // The rectangle the grid covers; set by ShowGrid.
  engine::Ref<engine::RectTransform> contentParent;
  // The grid picture, made by the first ShowGrid.
  engine::Ref<engine::RawImage> grid;
  // Grid dimensions in squares.
  engine::Vector2 size{30.0f, 30.0f};
  // One square as a fraction of the covered rectangle.
  engine::Vector2 gridSquareSize() const { return {1.0f / size.x, 1.0f / size.y}; }

  // Lays the grid over `content` with `gridSize` squares (clamped), re-places every
  // registered overlay and shows the grid.
  void ShowGrid(engine::RectTransform* content, engine::Vector2 gridSize);
  // Deactivates the grid picture when it exists.
  void HideGrid();

  const std::vector<IOverlayElement*>& childOverlayElements() const { return children_; }
  // Appends the overlay unless it is registered already.
  void RegisterChildOverlayElement(IOverlayElement* overlay);
  void DeregisterChildOverlayElement(IOverlayElement* overlay);

  IOverlayElement* draggingElement() const { return dragging_; }
  // The previous overlay leaves the editing state, the new one enters it.
  void draggingElement(IOverlayElement* overlay);

  // The layers in the order they were made.
  std::vector<OverlayLayer*> layers() const;
  // The first layer named exactly `name` (order ignored then), else a new one under the
  // content parent with that order; layers are re-sorted after a new one.
  OverlayLayer* AddLayer(const std::string& name, int order);
  // The transform of AddLayer(name, order).
  engine::Transform* GetOverlayLayer(const std::string& name, int order);
  // The layer named exactly `name`, or null; makes none.
  OverlayLayer* FindLayer(const std::string& name) const;
  // Draws the layers in ascending order (creation order among equals), all above the grid.
  void SortLayers();

 private:
  std::vector<IOverlayElement*> children_;
  IOverlayElement* dragging_ = nullptr;
  std::vector<engine::Ref<OverlayLayer>> layers_;
};

}  // namespace Quorvanta::UI::ResourceUI
