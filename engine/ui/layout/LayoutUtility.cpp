/*
 * Resolves layout sizes in two steps: the elements on a rectangle's object are collected once,
 * then one selection pass per value picks the winner. The per-axis and per-dimension getters all
 * go through GetSizes, while GetLayoutProperty runs the same selection on a caller's own property.
 * Nothing is kept between calls, so each call reads the elements afresh.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <climits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/SmallList.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::LayoutUtility {

namespace {

// The running layout elements on the rectangle's object, in component order.
using Elements = detail::SmallList<const ILayoutElement*>;

// Leaves the list empty for a null rectangle or one without an object, so every size then reads 0.
void Collect(const RectTransform* rect, Elements& out) {
  out.clear();
  if (!rect || !rect->sceneObject()) return;
  const std::vector<Component*>& components = rect->sceneObject()->components();
  for (size_t i = 1; i < components.size(); ++i) {  // [0] is the transform
    const Component* c = components[i];
    const auto* element = detail::FastCast<ILayoutElement>(c);
    if (!element) continue;
    // Only a Behaviour can be switched off; an element of another component kind always counts.
    if (const auto* b = detail::FastCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
    out.push_back(element);
  }
}

// Keeps the best priority seen so far and lets a later element replace the value only with a
// higher priority, or with a larger value at the same one. On a full tie the earlier component
// stays the source.
template <class F>
float Winner(const Elements& elements, F&& property, float defaultValue,
             const ILayoutElement** source) {
  if (source) *source = nullptr;
  float value = defaultValue;
  int32_t best = INT32_MIN;
  for (const ILayoutElement* element : elements) {
    const int32_t priority = element->layoutPriority();
    if (priority < best) continue;
    const float v = property(*element);
    // Skipped before `best` is raised, so an element that leaves the value unset does not block
    // lower priorities: with -1 at priority 2, then 30 and 50 at priority 1, the result is 50.
    if (v < 0.0f) continue;
    if (priority > best) {
      value = v;
      best = priority;
      if (source) *source = element;
    } else if (v > value) {
      value = v;
      if (source) *source = element;
    }
  }
  return value;
}

Sizes SizesOf(const Elements& e, int axis) {
  Sizes s;
  if (axis == 0) {
    s.min = Winner(
        e, [](const ILayoutElement& x) { return x.minWidth(); }, 0.0f, nullptr);
    // The minimum counts at two levels. Inside the property, an element that sets only a minimum
    // still competes. Outside, the overall minimum may come from another element: preferred 20 at
    // priority 1 and minimum 50 at priority 0 give 50, not 20.
    s.preferred = Mathf::Max(
        s.min,
        Winner(
            e, [](const ILayoutElement& x) { return Mathf::Max(x.minWidth(), x.preferredWidth()); },
            0.0f, nullptr));
    s.flexible = Winner(
        e, [](const ILayoutElement& x) { return x.flexibleWidth(); }, 0.0f, nullptr);
  } else {
    s.min = Winner(
        e, [](const ILayoutElement& x) { return x.minHeight(); }, 0.0f, nullptr);
    s.preferred = Mathf::Max(s.min, Winner(
                                        e,
                                        [](const ILayoutElement& x) {
                                          return Mathf::Max(x.minHeight(), x.preferredHeight());
                                        },
                                        0.0f, nullptr));
    s.flexible = Winner(
        e, [](const ILayoutElement& x) { return x.flexibleHeight(); }, 0.0f, nullptr);
  }
  return s;
}

}  // namespace

float GetLayoutProperty(const RectTransform* rect,
                        const std::function<float(const ILayoutElement&)>& property,
                        float defaultValue, const ILayoutElement** source) {
  if (source) *source = nullptr;
  // Without an object the result is 0, whatever `defaultValue` is.
  if (!rect || !rect->sceneObject()) return 0.0f;
  Elements elements;
  Collect(rect, elements);
  return Winner(elements, property, defaultValue, source);
}

Sizes GetSizes(const RectTransform* rect, int axis) {
  Elements elements;
  Collect(rect, elements);
  return SizesOf(elements, axis);
}

// Works out all three sizes and drops two; call GetSizes when more than one is needed.
float GetMinSize(const RectTransform* rect, int axis) {
  return GetSizes(rect, axis).min;
}
float GetPreferredSize(const RectTransform* rect, int axis) {
  return GetSizes(rect, axis).preferred;
}
float GetFlexibleSize(const RectTransform* rect, int axis) {
  return GetSizes(rect, axis).flexible;
}
float GetMinWidth(const RectTransform* rect) {
  return GetSizes(rect, 0).min;
}
float GetPreferredWidth(const RectTransform* rect) {
  return GetSizes(rect, 0).preferred;
}
float GetFlexibleWidth(const RectTransform* rect) {
  return GetSizes(rect, 0).flexible;
}
float GetMinHeight(const RectTransform* rect) {
  return GetSizes(rect, 1).min;
}
float GetPreferredHeight(const RectTransform* rect) {
  return GetSizes(rect, 1).preferred;
}
float GetFlexibleHeight(const RectTransform* rect) {
  return GetSizes(rect, 1).flexible;
}

}  // namespace engine::LayoutUtility
