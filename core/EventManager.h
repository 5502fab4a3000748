#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/SingletonComponent.h"
#include "core/UIEvent.h"
#include "engine/core/Delegate.h"
#include "engine/core/EngineEvent.h"

namespace Quorvanta {

// The process-wide bus of named events: parameterless events and events with one text,
// in two independent tables keyed by the exact name. The tables are made with the
// component and never cleared. Every operation works on the tables of the singleton
// instance, whichever instance it is called on.
class EventManager : public AutoGenerateSingleton<EventManager> {
 public:
  using ParameterlessTable = tsl::ordered_map<std::string, std::shared_ptr<engine::EngineEvent<>>>;
  using TextTable = tsl::ordered_map<std::string, std::shared_ptr<UIEvent>>;

  // The parameterless table; other parts may test it for a name.
  std::optional<ParameterlessTable> eventDictionary;
  // The one-text table.
  std::optional<TextTable> eventArgDictionary;

  void StartListening(std::string_view eventName, engine::Delegate<> listener);
  void StartListening(std::string_view eventName, engine::Delegate<std::string> listener);
  // Removes every registration of the listener from the named event of its kind; the
  // name stays known. A missing listener or an unknown name does nothing.
  void StopListening(std::string_view eventName, const engine::Delegate<>& listener);
  void StopListening(std::string_view eventName, const engine::Delegate<std::string>& listener);
  // Drops the named parameterless event with all its listeners.
  void RemoveEvent(std::string_view eventName);
  void TriggerEvent(std::string_view eventName);
  void TriggerEvent(std::string_view eventName, const std::string& parameter);

 protected:
  // The singleton hook, then empty tables unless the instance already has them.
  void Awake() override;

 private:
  // The instance whose tables every operation uses (null only if it cannot be made).
  static EventManager* Tables();
};

}  // namespace Quorvanta
