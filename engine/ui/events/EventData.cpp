/*
 * Resolves the references an event carries when they are asked for: the event system for the
 * selected object, the hit's ray caster for the camera. A null reference on the way gives null.
 */
#include "engine/ui/events/EventData.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/events/BaseRaycaster.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

// Reads the system's present selection, so the answer can change while one event is being handled.
SceneObject* BaseEventData::selectedObject() const {
  const EventSystem* system = eventSystem_.get();
  return system ? system->currentSelectedGameObject() : nullptr;
}

const Camera* PointerEventData::enterEventCamera() const {
  const BaseRaycaster* m = pointerCurrentRaycast.module.get();
  return m ? m->eventCamera() : nullptr;
}

const Camera* PointerEventData::pressEventCamera() const {
  const BaseRaycaster* m = pointerPressRaycast.module.get();
  return m ? m->eventCamera() : nullptr;
}

}  // namespace engine
