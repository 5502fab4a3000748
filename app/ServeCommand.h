#pragma once

#include <CLI/CLI.hpp>

namespace Quorvanta::App {

// Adds "serve <folder> [--port N]": the local learning platform over the store folder,
// on 127.0.0.1, until the process is interrupted.
void AddServeCommand(CLI::App& app);

}  // namespace Quorvanta::App
