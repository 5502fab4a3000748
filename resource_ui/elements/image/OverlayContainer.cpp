/*
 * Keeps the grid picture, the overlays registered on it and the layers they are drawn in, and
 * holds which overlay is being edited. ShowGrid stores the clamped size first and then asks the
 * registered overlays to place themselves, because they divide their positions by that size.
 * Overlays are kept as raw pointers, so they must deregister before they are destroyed. Drawing
 * order comes from sibling order: the grid is put first, and SortLayers moves the layers behind it
 * in the sibling list.
 */
#include "resource_ui/elements/image/OverlayContainer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/image/IOverlayElement.h"
#include "resource_ui/elements/image/OverlayLayer.h"
#include "resource_ui/elements/image/WireAnimationGrid.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
using engine::Vector2;

float ClampSide(float side) {
  // NaN has to be caught before std::clamp, whose comparisons are both false for it and would hand
  // it back. Of the infinities, the positive one gives 1024 and the negative one 1.
  if (!std::isfinite(side))
    return std::isnan(side)
               ? OverlayContainer::kMinGridSide
               : (side > 0 ? OverlayContainer::kMaxGridSide : OverlayContainer::kMinGridSide);
  return std::clamp(side, OverlayContainer::kMinGridSide, OverlayContainer::kMaxGridSide);
}

void Stretch(engine::RectTransform* rect) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 0.5f));
  rect->offsetMin(Vector2(0.0f, 0.0f));
  rect->offsetMax(Vector2(0.0f, 0.0f));
}
}  // namespace

OverlayContainer::~OverlayContainer() = default;

Vector2 OverlayContainer::ClampGridSize(Vector2 value) {
  const Vector2 clamped(ClampSide(value.x), ClampSide(value.y));
  // A NaN side is unequal to its replacement 1, so it is logged as well.
  if (!(clamped.x == value.x && clamped.y == value.y)) {
    engine::Log::Warning("Overlay grid size (" + std::to_string(value.x) + ", " +
                         std::to_string(value.y) + ") taken as (" + std::to_string(clamped.x) +
                         ", " + std::to_string(clamped.y) + ")");
  }
  return clamped;
}

void OverlayContainer::ShowGrid(engine::RectTransform* content, Vector2 gridSize) {
  contentParent = content;
  size = ClampGridSize(gridSize);
  // The picture is made once and reused. With null content and no grid yet, none is made, but the
  // size is still stored and the overlays are still placed.
  if (!grid && content != nullptr) {
    engine::RawImage* made = engine::UIFactory::CreateRawImage(content, kGridName);
    made->texture(WireAnimationGrid::Get());
    made->color(engine::Color(1.0f, 1.0f, 1.0f, kGridAlpha));
    made->raycastTarget = false;
    made->transform()->localScale(engine::Vector3::one);
    Stretch(made->rectTransform());
    made->transform()->SetAsFirstSibling();
    grid = made;
  }
  // The texture repeats once per 2 x 2 squares.
  if (engine::RawImage* picture = grid.get())
    picture->uvRect = engine::Rect(0.0f, 0.0f, size.x / 2.0f, size.y / 2.0f);
  // Placing may register or deregister overlays: walk a copy.
  const std::vector<IOverlayElement*> overlays = children_;
  for (IOverlayElement* overlay : overlays) {
    // An overlay that left while an earlier one was being placed is skipped, since its pointer in
    // the copy may no longer be valid.
    if (std::find(children_.begin(), children_.end(), overlay) != children_.end())
      overlay->SetOverlayPosition();
  }
  if (engine::RawImage* picture = grid.get()) picture->sceneObject()->SetActive(true);
}

void OverlayContainer::HideGrid() {
  if (engine::RawImage* picture = grid.get()) picture->sceneObject()->SetActive(false);
}

void OverlayContainer::RegisterChildOverlayElement(IOverlayElement* overlay) {
  if (overlay == nullptr) return;
  if (std::find(children_.begin(), children_.end(), overlay) == children_.end())
    children_.push_back(overlay);
}

void OverlayContainer::DeregisterChildOverlayElement(IOverlayElement* overlay) {
  children_.erase(std::remove(children_.begin(), children_.end(), overlay), children_.end());
  // Cleared directly and not through draggingElement(nullptr), so that no Edit call goes back to
  // an overlay that is leaving, perhaps from its OnDestroy.
  if (dragging_ == overlay) dragging_ = nullptr;
}

void OverlayContainer::draggingElement(IOverlayElement* overlay) {
  IOverlayElement* previous = dragging_;
  // Switched before the Edit calls, so an overlay that asks during Edit already sees the new
  // state. Null just ends the editing; passing the current overlay again only repeats Edit(true).
  dragging_ = overlay;
  if (previous != nullptr && previous != overlay) previous->Edit(false);
  if (overlay != nullptr) overlay->Edit(true);
}

std::vector<OverlayLayer*> OverlayContainer::layers() const {
  std::vector<OverlayLayer*> result;
  for (const auto& layer : layers_) {
    // A reference that no longer holds a layer is skipped, not erased.
    if (layer) result.push_back(layer.get());
  }
  return result;
}

OverlayLayer* OverlayContainer::FindLayer(const std::string& name) const {
  for (const auto& layer : layers_) {
    if (layer && layer->sceneObject()->name() == name) return layer.get();
  }
  return nullptr;
}

OverlayLayer* OverlayContainer::AddLayer(const std::string& name, int order) {
  if (OverlayLayer* found = FindLayer(name)) return found;
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, contentParent.get());
  object->layer(engine::Layers::NameToLayer("UI"));
  object->transform()->localScale(engine::Vector3::one);
  auto* layer = object->AddComponent<OverlayLayer>();
  layer->Init(order);
  layers_.emplace_back(layer);
  SortLayers();
  return layer;
}

engine::Transform* OverlayContainer::GetOverlayLayer(const std::string& name, int order) {
  OverlayLayer* layer = AddLayer(name, order);
  return layer ? layer->transform() : nullptr;
}

void OverlayContainer::SortLayers() {
  std::vector<OverlayLayer*> sorted = layers();
  std::stable_sort(sorted.begin(), sorted.end(), [](const OverlayLayer* a, const OverlayLayer* b) {
    return a->layerOrder < b->layerOrder;
  });
  // Each layer moves to the end in turn, so the last one ends on top: orders 2, -1, 2 are drawn as
  // -1, the first 2, the second 2.
  for (OverlayLayer* layer : sorted)
    layer->transform()->SetAsLastSibling();
}

}  // namespace Quorvanta::UI::ResourceUI
