#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace Quorvanta::Electrical {

class EMSCanvasObject;
class EMSEditorCanvas;

// The pointer target of one drawn node, dot or the graph's background on the node editor's
// canvas: entering, leaving, clicks and drags go to the editor's object it stands for. A
// target drawn before the editor's views were rebuilt passes nothing on.
class EMSCanvasTarget : public engine::Behaviour,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  QV_CLONEABLE(EMSCanvasTarget)

  // Null for the background, whose drags pan the graph.
  EMSCanvasObject* object = nullptr;
  EMSEditorCanvas* host = nullptr;
  uint64_t generation = 0;

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  // The object while the views it was drawn from still stand; null otherwise.
  EMSCanvasObject* Live() const;
  bool Current() const;
};

}  // namespace Quorvanta::Electrical
