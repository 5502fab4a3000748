#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

// Children in a row or a column. Along the axis the totals are padding + the children's
// sizes + spacing between them. Given the available size S: below the total preferred,
// each child gets lerp(min, preferred, t), t = (S - totalMin) / (totalPreferred -
// totalMin) clamped to 0..1; above it, its preferred size plus its share of the surplus
// by flexible weight (a forced expand counts a flexible of at least 1), or, with no
// flexible weight at all, the children keep their preferred sizes and the alignment
// places the leftover. Children whose size is not controlled keep their size (and are
// aligned within their slot). Across the axis a controlled child gets the available size
// when flexible or forced, else its preferred size clamped to the available, and is
// placed by the alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  ChildSizes GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                           bool forceExpand) const;
};

// Children left to right (right to left when reversed).
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  QV_CLONEABLE(HorizontalLayoutGroup)
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

// Children top to bottom (bottom to top when reversed).
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  QV_CLONEABLE(VerticalLayoutGroup)
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace engine
