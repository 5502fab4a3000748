/*
 * Positions pop-up parts through their anchors and offsets and keeps no state of its own.
 * FrameScroll uses SpanTop for both the header and the scroll content, and LayOutColumns spreads
 * tiles over the width. Heights are left to the caller: apart from the scroll view's bottom edge,
 * the vertical offsets are written back as they were read or not touched.
 */
#include "resource_ui/bar/TileGridPanel.h"

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::ResourceUI {

using engine::RectTransform;
using engine::Vector2;

RectTransform* TileGridPanel::RectPart(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? dynamic_cast<RectTransform*>(found) : nullptr;
}

RectTransform* TileGridPanel::RectOf(const engine::Component* component) {
  return component != nullptr ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}

void TileGridPanel::SpanTop(RectTransform* rect, float left, float right) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  rect->offsetMin(Vector2(left, rect->offsetMin().y));
  rect->offsetMax(Vector2(-right, rect->offsetMax().y));
}

void TileGridPanel::FrameScroll(engine::ScrollRect* scroll, RectTransform* header,
                                float contentInset) {
  SpanTop(header, 0.0f, 0.0f);
  if (scroll == nullptr) return;
  auto* view = static_cast<RectTransform*>(scroll->transform());
  view->anchorMin(Vector2(0.0f, 0.0f));
  view->anchorMax(Vector2(1.0f, 1.0f));
  // offsetMax is left alone, so the view's top and right offsets stay as they were set before.
  view->offsetMin(Vector2(0.0f, 0.0f));
  if (RectTransform* content = scroll->content()) SpanTop(content, contentInset, contentInset);
}

void TileGridPanel::LayOutColumns(const std::vector<engine::Component*>& tiles, int columns,
                                  int lineLength, float gap) {
  float start = 0.0f;
  // `columns` and `lineLength` must both be above zero, as they are divisors here and below. Four
  // columns give a share of 0.25, so the tiles of a line start at 0, 0.25, 0.5 and 0.75.
  const float share = 1.0f / static_cast<float>(columns);
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i] == nullptr) continue;
    RectTransform* rect = RectOf(tiles[i]);
    const bool lineEnd = (static_cast<int>(i) + 1) % lineLength == 0;
    if (rect != nullptr) {
      rect->anchorMin(Vector2(start, 1.0f));
      rect->anchorMax(Vector2(start + share, 1.0f));
      rect->pivot(Vector2(0.0f, 1.0f));
      rect->offsetMin(Vector2(0.0f, rect->offsetMin().y));
      rect->offsetMax(Vector2(lineEnd ? 0.0f : -gap, rect->offsetMax().y));
    }
    start = lineEnd ? 0.0f : start + share;
  }
}

}  // namespace Quorvanta::UI::ResourceUI
