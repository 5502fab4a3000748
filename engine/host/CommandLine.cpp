/*
 * Keeps the arguments as owned strings and answers exact-match lookups by scanning them in order.
 */
#include "engine/host/CommandLine.h"

namespace engine {

void CommandLine::Set(int argc, const char* const* argv) {
  args_.clear();
  for (int i = 1; i < argc; ++i)
    args_.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

bool CommandLine::Has(std::string_view name) const {
  for (const auto& a : args_) {
    if (a == name) return true;
  }
  return false;
}

std::optional<std::string> CommandLine::GetArg(std::string_view name) const {
  // Stopping one short keeps i + 1 in range, so a name given last yields no value.
  for (std::size_t i = 0; i + 1 < args_.size(); ++i) {
    if (args_[i] == name) return args_[i + 1];
  }
  return std::nullopt;
}

}  // namespace engine
