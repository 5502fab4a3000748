#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/OneArgEvent.h"
#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/EngineEvent.h"

namespace Quorvanta::Utilities {

// The bus of named events that is reset when a scenario is left: parameterless events and
// events with one object, each table two parallel lists (events and their names). A name
// occurs at most once per table; names keep the order in which they were first added.
class EventController : public AutoGenerateSingleton<EventController> {
 public:
  std::vector<std::shared_ptr<engine::EngineEvent<>>> zeroArgEvents;
  std::vector<std::string> zeroArgEventNames;
  std::vector<std::shared_ptr<OneArgEvent>> oneArgEvents;
  std::vector<std::string> oneArgEventNames;

  // Adds the listener under the name, creating the named event when it is new.
  void Subscribe(std::string_view eventName, engine::Delegate<> listener);
  void Subscribe(std::string_view eventName, engine::Delegate<std::any> listener);
  // Removes every registration of the listener; the name stays. Unknown names do nothing.
  void Unsubscribe(std::string_view eventName, const engine::Delegate<>& listener);
  void Unsubscribe(std::string_view eventName, const engine::Delegate<std::any>& listener);
  // Drops the named event with its listeners: the parameterless one when the name is
  // there, else the one-object one.
  void UnsubscribeAll(std::string_view eventName);
  void Dispatch(std::string_view eventName);
  void Dispatch(std::string_view eventName, const std::any& arg);
  // Creates an empty named event: `args` 0 in the parameterless table, 1 in the
  // one-object table. False when the name is already there or `args` is another value.
  bool AddEvent(std::string_view name, int32_t args);
  // Drops the event at `index` of the table chosen by `args` (0 or 1; other values do
  // nothing). An index outside the table throws std::out_of_range; nothing changes.
  void DeleteEvent(int32_t index, int32_t args);
  // The parameterless names in table order, then the one-object names.
  std::vector<std::string> GetEvents() const;
  // Forgets every named event. Listeners stay on the forgotten events.
  void Reset();

 protected:
  // The singleton hook; then, when more than one controller exists in the loaded scenes,
  // this one deactivates its own scene object.
  void Awake() override;

 private:
  int32_t IndexOf(std::string_view evnt, int32_t args) const;
};

}  // namespace Quorvanta::Utilities
