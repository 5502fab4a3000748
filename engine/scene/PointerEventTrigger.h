#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

// Scene events for the pointer on its object: a press, each step of a drag that started on
// it, and the release. A scene binds component methods to them as stored calls (target
// object and method name, found through the type registry when the event runs), so a
// component can take pointer input on a scene object without code that calls it. The event
// system delivers these only to an object its raycasters meet (a physics raycaster on the
// camera for scene objects).
class PointerEventTrigger final : public Behaviour,
                                  public IPointerDownHandler,
                                  public IDragHandler,
                                  public IPointerUpHandler {
 public:
  QV_CLONEABLE(PointerEventTrigger)

  PointerEventTrigger() = default;
  PointerEventTrigger(const PointerEventTrigger& other) = default;

  EngineEvent<> pointerDown;
  EngineEvent<> drag;
  EngineEvent<> pointerUp;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
};

}  // namespace engine
