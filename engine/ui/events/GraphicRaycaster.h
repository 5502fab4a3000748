#pragma once

#include "engine/ui/events/BaseRaycaster.h"

namespace engine {

class Canvas;

// The ray caster of a canvas: hits every graphic whose nearest canvas is this one, whose
// `raycastTarget` is on, whose canvas groups block ray casts, whose masks and other ray
// cast filters let the point through, and whose rectangle holds the point; with
// `ignoreReversedGraphics`, graphics facing away are skipped. Hits come out on top first
// (draw depth). Masks above a canvas that overrides the sorting do not clip it.
class GraphicRaycaster final : public BaseRaycaster {
 public:
  QV_CLONEABLE(GraphicRaycaster)

  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;
  int32_t sortOrderPriority() const override;
  int32_t renderOrderPriority() const override;
  const Object* sortingGroup() const override;

  Canvas* canvas() const;
};

}  // namespace engine
