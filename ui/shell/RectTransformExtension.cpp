/*
 * Helpers that measure, locate and place canvas rectangles. The getters work out a size, a centre
 * or a canvas, and the single-axis setters write the other axis back as they read it. Only
 * GetProperSize and the two canvas searches accept a null rectangle; the rest dereference it at
 * once.
 */
#include "ui/shell/RectTransformExtension.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::RectTransformExtension {

engine::Vector2 GetProperSize(const engine::RectTransform* rect) {
  if (rect == nullptr) return {};
  engine::Vector2 size(rect->rect().width, rect->rect().height);
  // The next source is tried only when both sides are 0, so a 200 x 0 rectangle is returned as it
  // is.
  if (size.x != 0.0f || size.y != 0.0f) return size;
  const engine::SceneObject* object = rect->sceneObject();
  if (const auto* element = object->GetComponent<engine::LayoutElement>()) {
    size = {element->preferredWidth(), element->preferredHeight()};
    if (size.x != 0.0f || size.y != 0.0f) return size;
  }
  if (const auto* group = object->GetComponent<engine::LayoutGroup>()) {
    size = {group->preferredWidth(), group->preferredHeight()};
    if (size.x != 0.0f || size.y != 0.0f) return size;
  }
  return {engine::LayoutUtility::GetPreferredWidth(rect),
          engine::LayoutUtility::GetPreferredHeight(rect)};
}

engine::Vector3 GetPositionRegardlessOfPivot(const engine::RectTransform* rect) {
  // Corners 0 and 2 are diagonal, so their mean is the centre wherever the pivot lies: (0, 0) and
  // (4, 2) give (2, 1).
  const auto corners = rect->GetWorldCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

engine::Vector3 GetLocalPositionRegardlessOfPivot(const engine::RectTransform* rect) {
  const auto corners = rect->GetLocalCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

engine::Canvas* GetRootCanvas(const engine::RectTransform* rect) {
  // Starts at the rectangle itself, so a root canvas on it counts; nested canvases on the way up
  // are passed over.
  for (const engine::Transform* at = rect; at != nullptr; at = at->parent()) {
    auto* canvas = at->sceneObject()->GetComponent<engine::Canvas>();
    if (canvas != nullptr && canvas->isRootCanvas()) return canvas;
  }
  return nullptr;
}

engine::Canvas* GetParentCanvas(const engine::RectTransform* rect) {
  // Starts one level up, so a canvas on the rectangle itself is not returned; a nested canvas is
  // accepted as well as a root one.
  for (const engine::Transform* at = rect ? rect->parent() : nullptr; at != nullptr;
       at = at->parent()) {
    if (auto* canvas = at->sceneObject()->GetComponent<engine::Canvas>()) return canvas;
  }
  return nullptr;
}

// With anchors (0, 0) to (1, 1), a call with 0.25 and 0.75 gives (0.25, 0) to (0.75, 1).
void SetAnchorX(engine::RectTransform* rect, float min, float max) {
  rect->anchorMin({min, rect->anchorMin().y});
  rect->anchorMax({max, rect->anchorMax().y});
}

void SetAnchorY(engine::RectTransform* rect, float min, float max) {
  rect->anchorMin({rect->anchorMin().x, min});
  rect->anchorMax({rect->anchorMax().x, max});
}

void SetOffsetMinX(engine::RectTransform* rect, float value) {
  rect->offsetMin({value, rect->offsetMin().y});
}
void SetOffsetMinY(engine::RectTransform* rect, float value) {
  rect->offsetMin({rect->offsetMin().x, value});
}
void SetOffsetMaxX(engine::RectTransform* rect, float value) {
  rect->offsetMax({value, rect->offsetMax().y});
}
void SetOffsetMaxY(engine::RectTransform* rect, float value) {
  rect->offsetMax({rect->offsetMax().x, value});
}

void FillParent(engine::RectTransform* rect, float anchorMinX, float anchorMinY, float anchorMaxX,
                float anchorMaxY, float pivotX, float pivotY, float offsetMinX, float offsetMinY,
                float offsetMaxX, float offsetMaxY) {
  rect->anchorMin({anchorMinX, anchorMinY});
  rect->anchorMax({anchorMaxX, anchorMaxY});
  rect->pivot({pivotX, pivotY});
  // Offsets are written last, once anchors and pivot are final. With the default anchors, offsets
  // of 0 put the edges on those of the parent.
  rect->offsetMin({offsetMinX, offsetMinY});
  rect->offsetMax({offsetMaxX, offsetMaxY});
}

}  // namespace Quorvanta::UI::RectTransformExtension
