#pragma once

namespace Quorvanta::App {

// What the program configures in the engine before it starts: how bundles read the
// scenes and object templates they carry.
void ConfigureProject();

}  // namespace Quorvanta::App
