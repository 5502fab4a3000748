/*
 * Arranges children in equal cells in two stages. The calculation methods turn the child count and
 * the constraint into sizes reported for the group; the set methods then size the children in the
 * horizontal pass and place them on both axes in the vertical one. Horizontal has to run before
 * vertical: its calculation collects the children, and a flexible grid derives its row count from
 * the width the group has by then.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {
// Division rounded up, so a part-filled line counts as a whole one: 7 children at 3 per line give
// 2 + 1 = 3 lines.
int32_t CeilDiv(int32_t count, int32_t per) {
  return per <= 0 ? count : count / per + (count % per > 0 ? 1 : 0);
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  // Without the base call, rectChildren would still return the previous pass's children.
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int32_t count = static_cast<int32_t>(rectChildren().size());
  const int32_t fixed = Mathf::Max(1, constraintCount);
  int32_t minColumns = 0;
  int32_t preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = fixed;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, fixed);
  } else {
    minColumns = 1;
    // Prefers a roughly square block: 10 children give ceil(3.16) = 4 columns, while the minimum
    // stays at one.
    preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float pad = static_cast<float>(padding.horizontal());
  // A line of n cells has n - 1 gaps, hence the one spacing taken off. The flexible size of -1
  // means "not set".
  SetLayoutInputForAxis(
      pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
      pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int32_t count = static_cast<int32_t>(rectChildren().size());
  const int32_t fixed = Mathf::Max(1, constraintCount);
  int32_t minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, fixed);
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = fixed;
  } else {
    const float width = groupRect().width;
    // The added spacing stands for the gap the last cell lacks, and 0.001 absorbs rounding: width
    // 320 without padding, cells of 100 and spacing 10 give 330.001 / 110, floored to 3.
    const int32_t cellCountX = Mathf::Max(
        1,
        Mathf::FloorToInt((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                          (cellSize.x + spacing.x)));
    minRows = CeilDiv(count, cellCountX);
  }
  const float minSpace = static_cast<float>(padding.vertical()) +
                         (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
  SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const std::vector<RectTransform*> kids = rectChildren();
  const int32_t count = static_cast<int32_t>(kids.size());
  if (axis == 0) {
    // Sizes only; positions follow in the vertical pass, when both are known.
    for (RectTransform* child : kids) {
      RectTransform::Placement p = child->placement();
      p.anchorMin = Vector2::up;
      p.anchorMax = Vector2::up;
      p.sizeDelta = cellSize;
      child->placement(p);
    }
    return;
  }
  const Rect r = groupRect();
  const int32_t fixed = Mathf::Max(1, constraintCount);
  int32_t cellCountX = 1;
  int32_t cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = fixed;
    if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = fixed;
    if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
  } else {
    auto fit = [](float space, float pad, float cell, float gap) {
      // Without a positive step any number of cells fits; the clamps below cut this down to what
      // the children use.
      if (cell + gap <= 0.0f) return INT32_MAX;
      return Mathf::Max(1, Mathf::FloorToInt((space - pad + gap + 0.001f) / (cell + gap)));
    };
    cellCountX = fit(r.width, static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
    cellCountY = fit(r.height, static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
  }
  // The corner's value encodes right as the remainder and lower as the quotient: LowerLeft = 2
  // gives cornerX 0 and cornerY 1.
  const int32_t cornerX = static_cast<int32_t>(startCorner) % 2;
  const int32_t cornerY = static_cast<int32_t>(startCorner) / 2;
  int32_t cellsPerMainAxis = 0;
  int32_t actualX = 0;
  int32_t actualY = 0;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Counts the columns and rows in use, so that alignment ignores empty ones: 2 children in 5
    // columns give actualX = 2.
    actualX = Mathf::Clamp(cellCountX, 1, Mathf::Max(1, count));
    actualY = Mathf::Clamp(cellCountY, 1, Mathf::Max(1, CeilDiv(count, cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = Mathf::Clamp(cellCountY, 1, Mathf::Max(1, count));
    actualX = Mathf::Clamp(cellCountX, 1, Mathf::Max(1, CeilDiv(count, cellsPerMainAxis)));
  }
  const Vector2 required(
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int32_t i = 0; i < count; ++i) {
    int32_t posX = 0;
    int32_t posY = 0;
    if (startAxis == Axis::Horizontal) {
      posX = i % cellsPerMainAxis;
      posY = i / cellsPerMainAxis;
    } else {
      posX = i / cellsPerMainAxis;
      posY = i % cellsPerMainAxis;
    }
    // Mirrors the index within the used block: column 0 of 3 becomes column 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    RectTransform* child = kids[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(posX),
                      cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(posY),
                      cellSize.y);
  }
}

}  // namespace engine
