#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The program's command-line arguments (without the program name).
class CommandLine {
 public:
  void Set(int argc, const char* const* argv);
  void Set(std::vector<std::string> args) { args_ = std::move(args); }

  const std::vector<std::string>& args() const { return args_; }
  // Whether an argument equals `name` exactly.
  bool Has(std::string_view name) const;
  // The argument after the first occurrence of `name` that has one.
  std::optional<std::string> GetArg(std::string_view name) const;

 private:
  std::vector<std::string> args_;
};

}  // namespace engine
