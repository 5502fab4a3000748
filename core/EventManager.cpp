/*
 * Routes named triggers to listeners through two hash tables, one for events without a parameter
 * and one for events with a text. Each operation first fetches the singleton's tables and gives up
 * quietly when there is no instance. StartListening creates missing events, while triggering or
 * stopping an unknown name creates nothing. A trigger reaches only the table of its own overload.
 */
#include "core/EventManager.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(EventManager) {
  engine::RegisterClass<EventManager>("EventManager", kSystemModule, registry)
      .SceneSaverObjectIgnore();
}

// The singleton hook runs first so that Instance() can be asked afterwards. If the instance
// already has its parameterless table, this component makes none of its own, since operations
// would not use them.
void EventManager::Awake() {
  AutoGenerateSingleton<EventManager>::Awake();
  EventManager* current = Instance();
  if (current == nullptr || !current->eventDictionary) {
    eventDictionary.emplace();
    eventArgDictionary.emplace();
  }
}

EventManager* EventManager::Tables() {
  return Instance();
}

void EventManager::StartListening(std::string_view eventName, engine::Delegate<> listener) {
  EventManager* tables = Tables();
  if (!tables) return;
  // Making the table on demand means listening does not depend on Awake having run.
  if (!tables->eventDictionary) tables->eventDictionary.emplace();
  auto& table = *tables->eventDictionary;
  auto found = table.find(std::string(eventName));
  if (found != table.end()) {
    found->second->AddListener(std::move(listener));
    return;
  }
  auto event = std::make_shared<engine::EngineEvent<>>();
  event->AddListener(std::move(listener));
  // The key is copied into a string of its own, so the caller's name need not outlive the call.
  table.emplace(std::string(eventName), std::move(event));
}

void EventManager::StartListening(std::string_view eventName,
                                  engine::Delegate<std::string> listener) {
  EventManager* tables = Tables();
  if (!tables) return;
  if (!tables->eventArgDictionary) tables->eventArgDictionary.emplace();
  auto& table = *tables->eventArgDictionary;
  auto found = table.find(std::string(eventName));
  if (found != table.end()) {
    found->second->AddListener(std::move(listener));
    return;
  }
  auto event = std::make_shared<UIEvent>();
  event->AddListener(std::move(listener));
  table.emplace(std::string(eventName), std::move(event));
}

void EventManager::StopListening(std::string_view eventName, const engine::Delegate<>& listener) {
  EventManager* tables = Tables();
  if (!tables || !tables->eventDictionary || listener.empty()) return;
  auto found = tables->eventDictionary->find(std::string(eventName));
  if (found != tables->eventDictionary->end()) found->second->RemoveListener(listener);
}

void EventManager::StopListening(std::string_view eventName,
                                 const engine::Delegate<std::string>& listener) {
  EventManager* tables = Tables();
  if (!tables || !tables->eventArgDictionary) return;
  auto found = tables->eventArgDictionary->find(std::string(eventName));
  if (found != tables->eventArgDictionary->end()) found->second->RemoveListener(listener);
}

// Only the parameterless table is touched; a text event of the same name stays. A trigger already
// running finishes on its own reference to the event.
void EventManager::RemoveEvent(std::string_view eventName) {
  EventManager* tables = Tables();
  if (tables && tables->eventDictionary) tables->eventDictionary->erase(std::string(eventName));
}

void EventManager::TriggerEvent(std::string_view eventName) {
  EventManager* tables = Tables();
  if (!tables || !tables->eventDictionary) return;
  auto found = tables->eventDictionary->find(std::string(eventName));
  if (found == tables->eventDictionary->end()) return;
  // Keep the event: a listener may remove it from the table while it runs.
  const std::shared_ptr<engine::EngineEvent<>> event = found->second;
  event->Invoke();
}

void EventManager::TriggerEvent(std::string_view eventName, const std::string& parameter) {
  EventManager* tables = Tables();
  if (!tables || !tables->eventArgDictionary) return;
  auto found = tables->eventArgDictionary->find(std::string(eventName));
  if (found == tables->eventArgDictionary->end()) return;
  // The shared pointer is copied because a listener may add a new name during Invoke, and
  // inserting into the table can invalidate `found`.
  const std::shared_ptr<UIEvent> event = found->second;
  event->Invoke(parameter);
}

}  // namespace Quorvanta
