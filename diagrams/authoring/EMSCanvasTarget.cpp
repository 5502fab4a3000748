/*
 * Forwards pointer events from a drawn shape to the editor object behind it, as long as the views
 * it was drawn from still stand. The handlers compare the target's generation with the editor's
 * before they follow the raw object pointer, so events on an outdated shape are dropped. Clicks
 * and drags then sync the canvas, which shows their effect without waiting for the next
 * LateUpdate.
 */
#include "diagrams/authoring/EMSCanvasTarget.h"

#include "core/SystemModule.h"
#include "diagrams/authoring/EMSEditorCanvas.h"
#include "diagrams/authoring/EMSWebEditor.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/events/EventData.h"

namespace Quorvanta::Electrical {

QV_REGISTER_TYPES(EMSCanvasTarget) {
  engine::RegisterClass<EMSCanvasTarget>("Quorvanta.Electrical.EMSCanvasTarget", kSystemModule,
                                         registry);
}

bool EMSCanvasTarget::Current() const {
  if (host == nullptr || host->editor == nullptr) return false;
  // The background stands for no view: it stays valid across rebuilds.
  return object == nullptr || host->editor->generation() == generation;
}

EMSCanvasObject* EMSCanvasTarget::Live() const {
  return Current() ? object : nullptr;
}

void EMSCanvasTarget::OnPointerEnter(engine::PointerEventData&) {
  if (EMSCanvasObject* target = Live()) target->OnPointerEnter();
}

void EMSCanvasTarget::OnPointerExit(engine::PointerEventData&) {
  if (EMSCanvasObject* target = Live()) target->OnPointerExit();
}

void EMSCanvasTarget::OnPointerClick(engine::PointerEventData& eventData) {
  EMSCanvasObject* target = Live();
  if (target == nullptr) return;
  target->OnPointerClick(eventData.button == engine::PointerEventData::InputButton::Left);
  // A click may rebuild the views (the panels' edits do): the layer follows at once.
  if (host) host->Sync();
}

void EMSCanvasTarget::OnBeginDrag(engine::PointerEventData&) {}

void EMSCanvasTarget::OnDrag(engine::PointerEventData& eventData) {
  // Tests Current rather than Live, because Live is null both for an outdated target and for the
  // background, and of these two only the background may pan the graph.
  if (!Current()) return;
  if (object == nullptr) {
    host->editor->DragCanvas(eventData.delta);
  } else if (auto* node = dynamic_cast<EMSLocaleNodeView*>(object)) {
    node->OnDrag(eventData.delta);
  }
  host->Sync();
}

void EMSCanvasTarget::OnEndDrag(engine::PointerEventData&) {
  if (auto* node = dynamic_cast<EMSLocaleNodeView*>(Live())) node->OnEndDrag();
}

}  // namespace Quorvanta::Electrical
