#pragma once

#include <string_view>

namespace engine {
class Object;
}

namespace Quorvanta::InteractionSystem {

// The object's registered type is, or derives from, a registered type of that bare name.
// Kinds that later subsystems register (tools, probes, steps) are recognised this way.
bool IsKindOf(const engine::Object* object, std::string_view name);

}  // namespace Quorvanta::InteractionSystem
