/*
 * Turns pointer events over a terminal marker into calls on the WireEditor, which holds the state
 * of the wire being drawn. Create builds an invisible image that receives the events, and Place
 * centres it on the marker's grid square. Each event method first asks Marker, which returns the
 * pointer only while the diagram still lists it, so an event for a removed marker has no effect.
 */
#include "diagrams/editing/DiagramTerminalTarget.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/editing/WireEditor.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DiagramTerminalTarget) {
  engine::RegisterClass<DiagramTerminalTarget>("Quorvanta.UI.ResourceUI.DiagramTerminalTarget",
                                               kSystemModule, registry);
}

DiagramTerminalTarget* DiagramTerminalTarget::Create(DiagramTerminal& marker, WireEditor& editor,
                                                     WireDiagram& diagram,
                                                     engine::Transform* layer) {
  engine::SceneObject* made = engine::UIFactory::CreateUIObject("Terminal " + marker.name, layer);
  auto* image = made->AddComponent<engine::Image>();
  // Alpha 0 keeps the image unseen, while raycastTarget lets it take pointer events.
  image->color(engine::Color(1, 1, 1, 0));
  image->raycastTarget = true;
  if (auto* rect = image->rectTransform()) {
    rect->pivot({0.5f, 0.5f});
    rect->anchoredPosition({0, 0});
    rect->sizeDelta(marker.iconSize);
  }
  auto* target = made->AddComponent<DiagramTerminalTarget>();
  target->marker = &marker;
  target->editor = &editor;
  target->diagram = &diagram;
  return target;
}

void DiagramTerminalTarget::Place(engine::Vector2 grid) {
  DiagramTerminal* m = Marker();
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  // A grid without squares would mean a division by zero below, so the target keeps its earlier
  // place.
  if (!m || !rect || grid.x <= 0 || grid.y <= 0) return;
  const engine::Vector2 square = m->DiagramNormalizedPosition();
  // Half a square is added to reach the centre: column 3 of a grid 10 wide gives (3 + 0.5) / 10 =
  // 0.35. Equal minimum and maximum anchors form a point, so the size stays the sizeDelta set in
  // Create.
  const engine::Vector2 anchor{(square.x + 0.5f) / grid.x, (square.y + 0.5f) / grid.y};
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->anchoredPosition({0, 0});
}

DiagramTerminal* DiagramTerminalTarget::Marker() const {
  if (!marker || !editor || !diagram) return nullptr;
  const auto& list = diagram->terminals;
  // The stored pointer is only compared with the list here, not dereferenced, so a marker that has
  // left the diagram is not touched.
  return std::find(list.begin(), list.end(), marker) != list.end() ? marker : nullptr;
}

void DiagramTerminalTarget::OnPointerDown(engine::PointerEventData& eventData) {
  DiagramTerminal* m = Marker();
  if (!m) return;
  editor->SetPointer(eventData.position);
  editor->TerminalPressed(*m);
}

void DiagramTerminalTarget::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (DiagramTerminal* m = Marker()) editor->TerminalReleased(*m);
}

void DiagramTerminalTarget::OnPointerEnter(engine::PointerEventData& /*eventData*/) {
  if (DiagramTerminal* m = Marker()) editor->TerminalEntered(*m);
}

void DiagramTerminalTarget::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  if (DiagramTerminal* m = Marker()) editor->TerminalExited(*m);
}

void DiagramTerminalTarget::OnDrag(engine::PointerEventData& eventData) {
  // The marker itself is not passed on: the editor finds the wire to move through the currentWire
  // of the diagram's terminals.
  if (Marker()) editor->Dragged(eventData.position);
}

void DiagramTerminalTarget::OnDrop(engine::PointerEventData& /*eventData*/) {
  if (DiagramTerminal* m = Marker()) editor->TerminalDropped(*m);
}

}  // namespace Quorvanta::UI::ResourceUI
