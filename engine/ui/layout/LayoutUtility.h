#pragma once

#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

// Layout sizes of a rectangle from the layout elements on its object. For each value the
// element with the highest priority that sets it (not -1) wins; among equal priorities
// the largest value. Disabled elements do not count. The preferred size is at least the
// minimum; missing values read 0. Axis 0 is horizontal, 1 vertical.
namespace LayoutUtility {
struct Sizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};
// The three sizes of an axis at once (one look at the object's components).
Sizes GetSizes(const RectTransform* rect, int axis);
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
float GetMinWidth(const RectTransform* rect);
float GetPreferredWidth(const RectTransform* rect);
float GetFlexibleWidth(const RectTransform* rect);
float GetMinHeight(const RectTransform* rect);
float GetPreferredHeight(const RectTransform* rect);
float GetFlexibleHeight(const RectTransform* rect);
// The winning value of `property` (or `defaultValue` when no element sets it); `source`
// receives the element it came from (null when none).
float GetLayoutProperty(const RectTransform* rect,
                        const std::function<float(const ILayoutElement&)>& property,
                        float defaultValue, const ILayoutElement** source = nullptr);
}  // namespace LayoutUtility

}  // namespace engine
