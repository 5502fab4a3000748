#pragma once

#include <any>
#include <memory>
#include <string>

#include "core/EngineEventData.h"
#include "engine/core/EngineEvent.h"

namespace Quorvanta {

// An engine event read from a scene in play, with the calls to bind to it later.
// `thisEvent` is the event the calls are bound to; the event member that was read
// forwards every invocation to it, so binding later reaches the member wherever the
// reader has put it.
class EngineEventPost {
 public:
  std::shared_ptr<engine::EngineEvent<>> thisEvent;
  std::shared_ptr<EngineEventData> EventData;

  // Adds one live listener per call below Count: mode 1 calls the target's method without
  // argument; 2 with the object argument (unless `objectCallsAreLive`: the reader has
  // bound those already); 3 to 6 with the integer, float, text or boolean argument
  // (integers and floats also from their text). Other modes, dead targets and methods that
  // cannot be found are passed over (logged in development builds).
  void PostProcess(bool objectCallsAreLive = false);

  // Adds to `event` a listener calling `methodName` on `target` with `argument` (empty for
  // none); false, with the reason, when the target's registered type has no such method
  // for that argument.
  static bool CreateGenericDelegate(const std::any& argument, engine::Object* target,
                                    const std::string& methodName, engine::EngineEvent<>& event,
                                    std::string* error = nullptr);
};

}  // namespace Quorvanta
