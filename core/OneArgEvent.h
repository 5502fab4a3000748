#pragma once

#include <any>

#include "engine/core/EngineEvent.h"

namespace Quorvanta::Utilities {

// An engine event whose listeners take one object of any type (a number travels boxed).
class OneArgEvent : public engine::EngineEvent<std::any> {};

}  // namespace Quorvanta::Utilities
