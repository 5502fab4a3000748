#pragma once

namespace engine {
class Registry;
}

namespace Quorvanta::Electrical {

// Registers the component catalogue's node classes ("Quorvanta.Electrical.<Class>"), so
// that definitions can name them.
void RegisterCatalogueTypes(engine::Registry& registry);

}  // namespace Quorvanta::Electrical
