#pragma once

#include <string>

#include "engine/core/EngineEvent.h"

namespace Quorvanta {

// An engine event whose listeners take one text; the named-event bus keeps one per name
// for the listeners of its one-text events.
class UIEvent : public engine::EngineEvent<std::string> {};

}  // namespace Quorvanta
