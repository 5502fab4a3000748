#pragma once

namespace engine {
class Registry;
}

namespace Quorvanta::Electrical {

// Registers the electrical model's types (node classes, definition records, enums) in
// `registry`. The process registry gets them at start-up.
void RegisterElectricalTypes(engine::Registry& registry);
// Keeps the start-up registration linked in; callers that create types by name call it.
void EnsureElectricalTypes();

}  // namespace Quorvanta::Electrical
