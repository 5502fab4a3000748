#pragma once

#include <CLI/CLI.hpp>

namespace Quorvanta::App {

// Adds "bundle pack <folder> <file>": writes the folder as an asset bundle.
void AddBundleCommands(CLI::App& app);

}  // namespace Quorvanta::App
