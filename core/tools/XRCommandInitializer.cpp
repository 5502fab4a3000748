/*
 * Forwards a command-line argument lookup to the host's parsed command line.
 */
#include "core/tools/XRCommandInitializer.h"

#include "engine/host/Host.h"

namespace Quorvanta::Tools {

std::optional<std::string> XRCommandInitializer::GetArg(std::string_view name) {
  return engine::Host::commandLine().GetArg(name);
}

}  // namespace Quorvanta::Tools
