#pragma once

namespace Quorvanta {

// The module name under which the system's own types are registered ("Ns.Type, Quorvanta"
// in documents).
inline constexpr const char* kSystemModule = "Quorvanta";

}  // namespace Quorvanta
