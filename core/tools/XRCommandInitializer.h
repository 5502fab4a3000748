#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quorvanta::Tools {

// The command-line argument lookup.
class XRCommandInitializer {
 public:
  XRCommandInitializer() = delete;

  // The argument that follows the first occurrence of `name` that has a successor, or
  // none.
  static std::optional<std::string> GetArg(std::string_view name);
};

}  // namespace Quorvanta::Tools
