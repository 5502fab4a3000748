/*
 * Recomputes a layout group's padding in each LateUpdate, so that it keeps up with a parent that
 * changes size. The room left beside one cell is shared between opposite sides by a weight. The
 * group and the parent are looked up once in Awake, so moving the object under another parent
 * later is not noticed.
 */
#include "ui/shell/DynamicLayoutGroupPadding.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DynamicLayoutGroupPadding) {
  engine::RegisterClass<DynamicLayoutGroupPadding>("Quorvanta.UI.DynamicLayoutGroupPadding",
                                                   kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("cellSize", &DynamicLayoutGroupPadding::cellSize)
      .Field("horizontalWeight", &DynamicLayoutGroupPadding::horizontalWeight)
      .Field("verticalWeight", &DynamicLayoutGroupPadding::verticalWeight);
}

void DynamicLayoutGroupPadding::Awake() {
  layoutGroup = GetComponent<engine::LayoutGroup>();
  parentRect = dynamic_cast<engine::RectTransform*>(transform()->parent());
}

void DynamicLayoutGroupPadding::LateUpdate() {
  engine::LayoutGroup* group = layoutGroup.get();
  if (group == nullptr) return;
  const engine::Vector2 parent = RectTransformExtension::GetProperSize(parentRect.get());
  const bool grid = dynamic_cast<engine::GridLayoutGroup*>(group) != nullptr;
  // A grid takes both blocks, a horizontal group this one and a vertical group the next; sides
  // that are not computed keep their padding.
  if (grid || dynamic_cast<engine::HorizontalLayoutGroup*>(group) != nullptr) {
    // With a parent 500 wide, a cell 100 wide and a weight of 0.25, room is 400, left 100 and
    // right 300. The casts drop fractions, and a cell wider than the parent makes room negative.
    const float room = parent.x - cellSize.x;
    group->padding.left = static_cast<int>(horizontalWeight * room);
    group->padding.right = static_cast<int>((1.0f - horizontalWeight) * room);
  }
  if (grid || dynamic_cast<engine::VerticalLayoutGroup*>(group) != nullptr) {
    const float room = parent.y - cellSize.y;
    group->padding.top = static_cast<int>(verticalWeight * room);
    group->padding.bottom = static_cast<int>((1.0f - verticalWeight) * room);
  }
}

void DynamicLayoutGroupPadding::RemapRefs(const engine::RefRemap& remap) {
  remap(layoutGroup);
  remap(parentRect);
}

}  // namespace Quorvanta::UI
