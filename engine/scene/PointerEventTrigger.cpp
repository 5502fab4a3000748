/*
 * Forwards each pointer callback to the matching event and registers the class with those events
 * as named fields. The pointer data is dropped on the way, so bound calls learn that something
 * happened but not where or with which pointer.
 */
#include "engine/scene/PointerEventTrigger.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void PointerEventTrigger::OnPointerDown(PointerEventData&) {
  pointerDown.Invoke();
}

void PointerEventTrigger::OnDrag(PointerEventData&) {
  drag.Invoke();
}

void PointerEventTrigger::OnPointerUp(PointerEventData&) {
  pointerUp.Invoke();
}

}  // namespace engine

QV_REGISTER_TYPES(EnginePointerEventTrigger) {
  engine::RegisterClass<engine::PointerEventTrigger>("engine.PointerEventTrigger", "engine",
                                                     registry)
      .Base<engine::Behaviour>()
      .Field("pointerDown", &engine::PointerEventTrigger::pointerDown)
      .Field("drag", &engine::PointerEventTrigger::drag)
      .Field("pointerUp", &engine::PointerEventTrigger::pointerUp);
}
