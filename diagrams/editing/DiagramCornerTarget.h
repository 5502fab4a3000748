#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class WireEditor;
struct DiagramWireCorner;

// The pointer target of one corner handle of the selected wire, drawn as the handle's square
// in its colour. A press makes the handle the one the arrow keys move (a second press lets it
// go); with Shift held it duplicates the corner.
class DiagramCornerTarget : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  QV_CLONEABLE(DiagramCornerTarget)

  // The target of the editor's handle at `index`, under `layer` (which spans the image).
  static DiagramCornerTarget* Create(WireEditor& editor, size_t index, engine::Transform* layer);
  // Shown, placed and coloured as its handle is.
  void Sync();
  void OnPointerDown(engine::PointerEventData& eventData) override;

  WireEditor* editor = nullptr;
  size_t index = 0;

 private:
  DiagramWireCorner* Handle() const;
};

}  // namespace Quorvanta::UI::ResourceUI
