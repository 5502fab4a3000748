#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/rect/RectTransform.h"

// Small placement helpers shared by the dialog kinds and their rows.
namespace Quorvanta::UI::DialogLayout {

// Below the minimum gives the minimum; otherwise above the maximum gives the maximum (so
// a maximum under the minimum still yields the minimum for small values).
inline float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

inline engine::SceneObject* Child(const engine::SceneObject* parent, std::string_view path) {
  if (parent == nullptr) return nullptr;
  engine::Transform* found = parent->transform()->Find(path);
  return found ? found->sceneObject() : nullptr;
}

inline engine::RectTransform* Rect(const engine::SceneObject* object) {
  return object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
}

inline void Anchor(engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max,
                   engine::Vector2 pivot) {
  rect.anchorMin(min);
  rect.anchorMax(max);
  rect.pivot(pivot);
}

// Anchors 0,1 to 1,1, pivot 0.5,1, all offsets 0: spans the top of its parent.
inline void SpanTop(engine::RectTransform& rect) {
  Anchor(rect, {0, 1}, {1, 1}, {0.5f, 1});
  rect.offsetMin(engine::Vector2(0, 0));
  rect.offsetMax(engine::Vector2(0, 0));
}

// Stretched over the parent (anchors 0,0 to 1,1, pivot centre) with these offsets.
inline void Stretch(engine::RectTransform& rect, float left, float bottom, float right, float top) {
  Anchor(rect, {0, 0}, {1, 1}, {0.5f, 0.5f});
  rect.offsetMin(engine::Vector2(left, bottom));
  rect.offsetMax(engine::Vector2(right, top));
}

}  // namespace Quorvanta::UI::DialogLayout
