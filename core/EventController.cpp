/*
 * Keeps named events in two tables and runs their listeners on Dispatch. An event and its name
 * share one index in paired lists, so additions and removals must touch both lists alike.
 * Subscribe and AddEvent create entries, and the other calls find them through IndexOf. The same
 * name may stand in both tables as two unrelated events, and the overload or `args` value picks
 * which one is meant.
 */
#include "core/EventController.h"

#include <algorithm>
#include <stdexcept>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Find.h"

namespace Quorvanta::Utilities {

QV_REGISTER_TYPES(EventController) {
  engine::RegisterClass<EventController>("Quorvanta.Utilities.EventController", kSystemModule,
                                         registry);
}

void EventController::Awake() {
  AutoGenerateSingleton<EventController>::Awake();
  // The singleton hook may leave this component no longer alive, and then its scene object must
  // not be touched.
  if (!alive()) return;
  const auto all = engine::FindObjectsOfType<EventController>();
  // Counting only living controllers keeps a dead one that the search still returns from causing
  // the remaining one to switch itself off.
  const auto living =
      std::count_if(all.begin(), all.end(), [](const EventController* c) { return c->alive(); });
  if (living > 1) sceneObject()->SetActive(false);
}

// Scans for an exact, case-sensitive match and gives -1 when there is none. Any `args` other than
// 1 selects the parameterless table, so callers check the value first where it comes from outside.
int32_t EventController::IndexOf(std::string_view evnt, int32_t args) const {
  const std::vector<std::string>& names = args == 1 ? oneArgEventNames : zeroArgEventNames;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == evnt) return static_cast<int32_t>(i);
  }
  return -1;
}

void EventController::Subscribe(std::string_view eventName, engine::Delegate<> listener) {
  int32_t index = IndexOf(eventName, 0);
  if (index < 0) {
    zeroArgEvents.push_back(std::make_shared<engine::EngineEvent<>>());
    zeroArgEventNames.emplace_back(eventName);
    // The new entry was appended to both lists, so its index is the new size less one.
    index = static_cast<int32_t>(zeroArgEvents.size()) - 1;
  }
  zeroArgEvents[static_cast<size_t>(index)]->AddListener(std::move(listener));
}

void EventController::Subscribe(std::string_view eventName, engine::Delegate<std::any> listener) {
  int32_t index = IndexOf(eventName, 1);
  if (index < 0) {
    oneArgEvents.push_back(std::make_shared<OneArgEvent>());
    oneArgEventNames.emplace_back(eventName);
    index = static_cast<int32_t>(oneArgEvents.size()) - 1;
  }
  oneArgEvents[static_cast<size_t>(index)]->AddListener(std::move(listener));
}

void EventController::Unsubscribe(std::string_view eventName, const engine::Delegate<>& listener) {
  const int32_t index = IndexOf(eventName, 0);
  if (index >= 0) zeroArgEvents[static_cast<size_t>(index)]->RemoveListener(listener);
}

void EventController::Unsubscribe(std::string_view eventName,
                                  const engine::Delegate<std::any>& listener) {
  const int32_t index = IndexOf(eventName, 1);
  if (index >= 0) oneArgEvents[static_cast<size_t>(index)]->RemoveListener(listener);
}

// Listeners are removed before the entry is erased because a running Dispatch may still hold the
// event. When both tables know the name, one call drops only the parameterless event and a second
// call drops the other.
void EventController::UnsubscribeAll(std::string_view eventName) {
  if (const int32_t index = IndexOf(eventName, 0); index >= 0) {
    zeroArgEvents[static_cast<size_t>(index)]->RemoveAllListeners();
    zeroArgEvents.erase(zeroArgEvents.begin() + index);
    zeroArgEventNames.erase(zeroArgEventNames.begin() + index);
    return;
  }
  if (const int32_t index = IndexOf(eventName, 1); index >= 0) {
    oneArgEvents[static_cast<size_t>(index)]->RemoveAllListeners();
    oneArgEvents.erase(oneArgEvents.begin() + index);
    oneArgEventNames.erase(oneArgEventNames.begin() + index);
  }
}

void EventController::Dispatch(std::string_view eventName) {
  const int32_t index = IndexOf(eventName, 0);
  if (index < 0) return;
  // Keep the event: a listener may drop it from the table while it runs.
  const std::shared_ptr<engine::EngineEvent<>> event = zeroArgEvents[static_cast<size_t>(index)];
  event->Invoke();
}

void EventController::Dispatch(std::string_view eventName, const std::any& arg) {
  const int32_t index = IndexOf(eventName, 1);
  if (index < 0) return;
  // The copied pointer also matters because a listener may subscribe to a new name, which can
  // reallocate the list during Invoke.
  const std::shared_ptr<OneArgEvent> event = oneArgEvents[static_cast<size_t>(index)];
  event->Invoke(arg);
}

bool EventController::AddEvent(std::string_view name, int32_t args) {
  if (args == 1) {
    if (IndexOf(name, 1) >= 0) return false;
    oneArgEvents.push_back(std::make_shared<OneArgEvent>());
    oneArgEventNames.emplace_back(name);
    return true;
  }
  if (args == 0) {
    if (IndexOf(name, 0) >= 0) return false;
    zeroArgEvents.push_back(std::make_shared<engine::EngineEvent<>>());
    zeroArgEventNames.emplace_back(name);
    return true;
  }
  return false;
}

// `args` is tested before the index, so index -1 with `args` 2 returns quietly, while index 3 in a
// table of three events throws. Both checks come before the first erase, which keeps the paired
// lists equal in length.
void EventController::DeleteEvent(int32_t index, int32_t args) {
  if (args != 0 && args != 1) return;
  const size_t size = args == 1 ? oneArgEvents.size() : zeroArgEvents.size();
  if (index < 0 || static_cast<size_t>(index) >= size) {
    throw std::out_of_range(
        "Index was out of range. Must be non-negative and less than the "
        "size of the collection. (Parameter 'index')");
  }
  if (args == 1) {
    oneArgEvents.erase(oneArgEvents.begin() + index);
    oneArgEventNames.erase(oneArgEventNames.begin() + index);
  } else {
    zeroArgEvents.erase(zeroArgEvents.begin() + index);
    zeroArgEventNames.erase(zeroArgEventNames.begin() + index);
  }
}

// A name present in both tables appears twice. Positions are not table indexes: with two
// parameterless names, position 3 is index 1 of the one-object table.
std::vector<std::string> EventController::GetEvents() const {
  std::vector<std::string> names = zeroArgEventNames;
  names.insert(names.end(), oneArgEventNames.begin(), oneArgEventNames.end());
  return names;
}

// All four lists are cleared together to keep events and names paired.
void EventController::Reset() {
  zeroArgEvents.clear();
  zeroArgEventNames.clear();
  oneArgEvents.clear();
  oneArgEventNames.clear();
}

}  // namespace Quorvanta::Utilities
