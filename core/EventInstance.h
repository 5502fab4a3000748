#pragma once

#include <string>

#include "engine/core/EngineEvent.h"

namespace Quorvanta {

// A timed event of the interaction system's trigger loop: `myEvent` runs
// `TimeToExcecute` seconds into a pass.
struct EventInstance {
  std::string helpText;
  float TimeToExcecute = 0.0f;
  engine::EngineEvent<> myEvent;
};

}  // namespace Quorvanta
