#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class DiagramTerminal;
class WireDiagram;
class WireEditor;

// The pointer target of one terminal marker while the diagram edits wires: a press starts a
// wire, the drag moves its loose end, entering and leaving another marker snaps and frees
// that end, and a drop on a marker completes the wire. The icons block no pointer input in
// wire mode, so the targets sit in a layer of their own over the marker's grid square.
class DiagramTerminalTarget : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler,
                              public engine::IDragHandler,
                              public engine::IDropHandler {
 public:
  QV_CLONEABLE(DiagramTerminalTarget)

  // A transparent target of the marker's size under `layer`.
  static DiagramTerminalTarget* Create(DiagramTerminal& marker, WireEditor& editor,
                                       WireDiagram& diagram, engine::Transform* layer);
  // Centres the target on the marker's square of a grid of `grid` squares.
  void Place(engine::Vector2 grid);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;

  DiagramTerminal* marker = nullptr;
  WireEditor* editor = nullptr;
  WireDiagram* diagram = nullptr;

 private:
  // The marker, while its icon still has it on the diagram.
  DiagramTerminal* Marker() const;
};

}  // namespace Quorvanta::UI::ResourceUI
