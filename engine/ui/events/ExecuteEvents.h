#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

// Sends UI events to objects: the event system does, and so may any code (the bot and
// the recorders drive the UI this way). A handler is a component implementing the
// event's interface that is running (enabled on an active object); every handler on the
// target object receives the event. A handler that throws is logged; the rest still run.
namespace ExecuteEvents {

template <class H>
using EventFunction = void (*)(H& handler, BaseEventData& eventData);

void pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& data);
void pointerExitHandler(IPointerExitHandler& h, BaseEventData& data);
void pointerDownHandler(IPointerDownHandler& h, BaseEventData& data);
void pointerUpHandler(IPointerUpHandler& h, BaseEventData& data);
void pointerClickHandler(IPointerClickHandler& h, BaseEventData& data);
void initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& data);
void beginDragHandler(IBeginDragHandler& h, BaseEventData& data);
void dragHandler(IDragHandler& h, BaseEventData& data);
void endDragHandler(IEndDragHandler& h, BaseEventData& data);
void dropHandler(IDropHandler& h, BaseEventData& data);
void scrollHandler(IScrollHandler& h, BaseEventData& data);
void updateSelectedHandler(IUpdateSelectedHandler& h, BaseEventData& data);
void selectHandler(ISelectHandler& h, BaseEventData& data);
void deselectHandler(IDeselectHandler& h, BaseEventData& data);
void moveHandler(IMoveHandler& h, BaseEventData& data);
void submitHandler(ISubmitHandler& h, BaseEventData& data);
void cancelHandler(ICancelHandler& h, BaseEventData& data);

// The running handlers of type H on `target`, in component order, with their
// components.
template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(const SceneObject* target) {
  std::vector<std::pair<Component*, H*>> result;
  if (!target || !target->alive()) return result;
  for (Component* c : target->components()) {
    H* h = detail::FastCast<H>(c);
    if (!h) continue;
    if (auto* b = detail::FastCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
    result.emplace_back(c, h);
  }
  return result;
}

template <class H>
bool CanHandleEvent(const SceneObject* target) {
  return !HandlersOn<H>(target).empty();
}

// Sends the event to the handlers on `target`; false when it has none.
template <class H>
bool Execute(SceneObject* target, BaseEventData& eventData, EventFunction<H> function) {
  const std::vector<std::pair<Component*, H*>> handlers = HandlersOn<H>(target);
  for (const auto& [component, handler] : handlers) {
    if (!component->alive()) continue;  // destroyed by an earlier handler
    H* h = handler;
    Lifecycle::Safely(component, [&] { function(*h, eventData); });
  }
  return !handlers.empty();
}

// The nearest object from `root` up its parents that handles H, or null.
template <class H>
SceneObject* GetEventHandler(SceneObject* root) {
  for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
    if (CanHandleEvent<H>(t->sceneObject())) return t->sceneObject();
  }
  return nullptr;
}

// Sends the event to the nearest handler from `root` up; returns that object, or null.
template <class H>
SceneObject* ExecuteHierarchy(SceneObject* root, BaseEventData& eventData,
                              EventFunction<H> function) {
  SceneObject* handler = GetEventHandler<H>(root);
  if (handler) Execute(handler, eventData, function);
  return handler;
}

}  // namespace ExecuteEvents

}  // namespace engine
