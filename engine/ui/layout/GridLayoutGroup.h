#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled from a start corner along a start axis. The
// number of columns (or rows) is fixed by the constraint or, when flexible, as many as
// fit the group's size; the block of cells is placed by the alignment.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  QV_CLONEABLE(GridLayoutGroup)

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int32_t constraintCount = 2;  // at least 1

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);
};

}  // namespace engine
