#pragma once

namespace engine {

class Registry;

// Registers the engine's own value types (the math types) in a new registry, so that the
// codecs can read and write members of those types by their fields.
void RegisterBuiltinTypes(Registry& registry);

}  // namespace engine
