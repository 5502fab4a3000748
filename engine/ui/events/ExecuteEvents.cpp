/*
 * Adapts the common BaseEventData to the data type each handler interface expects.
 * ExecuteEvents::Execute calls the given function once per living handler on the target. The
 * functions for pointer and move events downcast first and skip the handler when the type does not
 * fit, while the rest pass the data straight on.
 */
#include "engine/ui/events/ExecuteEvents.h"

#include "engine/core/Log.h"

namespace engine::ExecuteEvents {

namespace {
template <class D>
D* As(BaseEventData& data, const char* event) {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a wrong type
  // ends in a log line and no handler call.
  auto* typed = dynamic_cast<D*>(&data);
  if (!typed) Log::ErrorFormat("The {0} event was sent with the wrong kind of event data", event);
  return typed;
}
}  // namespace

void pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "pointer enter")) h.OnPointerEnter(*d);
}
void pointerExitHandler(IPointerExitHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "pointer exit")) h.OnPointerExit(*d);
}
void pointerDownHandler(IPointerDownHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "pointer down")) h.OnPointerDown(*d);
}
void pointerUpHandler(IPointerUpHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "pointer up")) h.OnPointerUp(*d);
}
void pointerClickHandler(IPointerClickHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "pointer click")) h.OnPointerClick(*d);
}
void initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "initialize potential drag")) {
    h.OnInitializePotentialDrag(*d);
  }
}
void beginDragHandler(IBeginDragHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "begin drag")) h.OnBeginDrag(*d);
}
void dragHandler(IDragHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "drag")) h.OnDrag(*d);
}
void endDragHandler(IEndDragHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "end drag")) h.OnEndDrag(*d);
}
void dropHandler(IDropHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "drop")) h.OnDrop(*d);
}
void scrollHandler(IScrollHandler& h, BaseEventData& data) {
  if (auto* d = As<PointerEventData>(data, "scroll")) h.OnScroll(*d);
}
// The handlers on a target share one data object, so a call to Use in one of them is still seen by
// the sender afterwards.
void updateSelectedHandler(IUpdateSelectedHandler& h, BaseEventData& data) {
  h.OnUpdateSelected(data);
}
void selectHandler(ISelectHandler& h, BaseEventData& data) {
  h.OnSelect(data);
}
// Takes the base type because the data varies: a press that clears the selection sends its pointer
// data here, other selection changes may send plain base data.
void deselectHandler(IDeselectHandler& h, BaseEventData& data) {
  h.OnDeselect(data);
}
void moveHandler(IMoveHandler& h, BaseEventData& data) {
  if (auto* d = As<AxisEventData>(data, "move")) h.OnMove(*d);
}
void submitHandler(ISubmitHandler& h, BaseEventData& data) {
  h.OnSubmit(data);
}
void cancelHandler(ICancelHandler& h, BaseEventData& data) {
  h.OnCancel(data);
}

}  // namespace engine::ExecuteEvents
