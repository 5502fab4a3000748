#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

// Pads its layout group every late step so that a cell of `cellSize` sits at the weighted
// place of the parent (0.5 centres it).
class DynamicLayoutGroupPadding : public engine::Behaviour {
 public:
  QV_CLONEABLE(DynamicLayoutGroupPadding)

  engine::Vector2 cellSize;
  float horizontalWeight = 0.5f;
  float verticalWeight = 0.5f;
  engine::Ref<engine::LayoutGroup> layoutGroup;
  engine::Ref<engine::RectTransform> parentRect;

  void Awake() override;
  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI
