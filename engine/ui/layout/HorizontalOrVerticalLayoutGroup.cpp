/*
 * Stacks children along one axis and lines them up on the other, with the same routines serving
 * rows and columns. CalcAlongAxis combines child sizes into the group's totals, and
 * SetChildrenAlongAxis reads those totals back to share out the actual size, so an axis has to be
 * calculated before it is set. Both take child sizes from GetChildSizes, which keeps reported and
 * assigned sizes in step. The two final classes pass in the axis and their direction.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include "engine/math/Mathf.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

// An uncontrolled child gives its current sizeDelta as both minimum and preferred, leaving nothing
// to interpolate. forceExpand still gives it a weight of at least 1, which widens its slot rather
// than the child.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform* child, int axis, bool controlSize, bool forceExpand) const {
  ChildSizes s;
  if (!controlSize) {
    s.min = child->sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0.0f;
  } else {
    const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(child, axis);
    s.min = sizes.min;
    s.preferred = sizes.preferred;
    s.flexible = sizes.flexible;
  }
  if (forceExpand) s.flexible = Mathf::Max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding =
      static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when the axis runs across the stacking direction: axis 1 for a row (isVertical false),
  // axis 0 for a column.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const std::vector<RectTransform*> kids = rectChildren();
  for (RectTransform* child : kids) {
    ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
    // The flexible weight is scaled as well because SetChildrenAlongAxis multiplies the grown size
    // by the scale; otherwise the shares would not add up to the surplus.
    if (useScale) {
      const float scale = child->localScale()[axis];
      s.min *= scale;
      s.preferred *= scale;
      s.flexible *= scale;
    }
    if (alongOtherAxis) {
      // Across the stack the largest child decides the totals, so nothing is summed.
      totalMin = Mathf::Max(s.min + combinedPadding, totalMin);
      totalPreferred = Mathf::Max(s.preferred + combinedPadding, totalPreferred);
      totalFlexible = Mathf::Max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop added one spacing too many: padding 20, three children of 30 and spacing 5 give 20 +
  // 105 - 5 = 120. An empty group added none.
  if (!alongOtherAxis && !kids.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps the range that minMaxLerp divides by from going negative.
  totalPreferred = Mathf::Max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = groupRect().size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const std::vector<RectTransform*> kids = rectChildren();
  const int32_t count = static_cast<int32_t>(kids.size());
  auto childAt = [&](int32_t i) {
    return kids[static_cast<size_t>(reverseArrangement ? count - 1 - i : i)];
  };

  if (alongOtherAxis) {
    const float innerSize =
        size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (int32_t i = 0; i < count; ++i) {
      RectTransform* child = childAt(i);
      const ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
      const float scale = useScale ? child->localScale()[axis] : 1.0f;
      // With innerSize 80, minimum 20 and preferred 50, a child without flexible weight gets 50
      // and a flexible one 80.
      const float required = Mathf::Clamp(innerSize, s.min, s.flexible > 0.0f ? size : s.preferred);
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxisWithScale(child, axis, start, required, scale);
      } else {
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.0f) {
    if (GetTotalFlexibleSize(axis) == 0.0f) {
      pos = GetStartOffset(
          axis, GetTotalPreferredSize(axis) -
                    static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
    } else if (GetTotalFlexibleSize(axis) > 0.0f) {
      // Surplus per unit of weight: 100 spare over weights 1 and 3 gives 25, so the children grow
      // by 25 and 75.
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0.0f;
  // Equal totals would divide by zero. Size 300 between totals of 200 and 400 gives 0.5, so a
  // child with minimum 50 and preferred 150 gets 100.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  }
  for (int32_t i = 0; i < count; ++i) {
    RectTransform* child = childAt(i);
    const ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
    const float scale = useScale ? child->localScale()[axis] : 1.0f;
    float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp);
    childSize += s.flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
    }
    // Steps by the slot's scaled size, even where an uncontrolled child fills less of it.
    pos += childSize * scale + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Has to come first: it collects the children that CalcAlongAxis and the later passes read.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
  // Works on the children collected by the horizontal calculation.
  CalcAlongAxis(1, false);
}

void HorizontalLayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(0, false);
}

void HorizontalLayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
  CalcAlongAxis(1, true);
}

void VerticalLayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(0, true);
}

void VerticalLayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(1, true);
}

}  // namespace engine
