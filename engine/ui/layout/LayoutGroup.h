#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class RectTransform;

// Base of the layout groups: lays out the active children that do not ignore layout,
// inside `padding`, placing leftover space by `childAlignment`. It reports its totals
// as a layout element. Children are placed with both anchors at the group's top-left.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Collects the children to lay out; the horizontal calculation of the subclasses
  // starts with it.
  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_.x; }
  float preferredWidth() const override { return totalPreferred_.x; }
  float flexibleWidth() const override { return totalFlexible_.x; }
  float minHeight() const override { return totalMin_.y; }
  float preferredHeight() const override { return totalPreferred_.y; }
  float flexibleHeight() const override { return totalFlexible_.y; }
  int32_t layoutPriority() const override { return 0; }

  // The children laid out by the last pass.
  std::vector<RectTransform*> rectChildren() const;
  // Marks the group's layout for a rebuild in the next canvas update (only when asked:
  // changing a setting does not).
  void SetDirty();

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other);

  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content `requiredSpaceWithoutPadding` long starts along the axis, from the
  // group's leading edge (left, or top), after alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1 along the axis (y counted from the top).
  float GetAlignmentOnAxis(int axis) const;
  // Places a child `pos` from the leading edge (left, or top), keeping its size, or
  // sizing it to `size`; `scaleFactor` is the child's scale along the axis.
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
  void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
  void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                  float scaleFactor);
  const std::vector<Ref<RectTransform>>& children() const { return children_; }
  Rect groupRect() const;

 private:
  Vector2 totalMin_;
  Vector2 totalPreferred_;
  Vector2 totalFlexible_;
  std::vector<Ref<RectTransform>> children_;
};

}  // namespace engine
