#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace Quorvanta::App {

// "quorvanta house": builds a house with the house builder from a script of builder steps,
// as an authoring host would, prints its record counts and writes its house JSON.
class HouseCommand {
 public:
  explicit HouseCommand(CLI::App& app);
  bool selected() const;
  // 0 when built; 2 for a script or house file that cannot be used (nothing written).
  int Run();

 private:
  CLI::App* command_ = nullptr;
  std::string script_;
  std::string house_;
  std::string out_;
  std::string report_ = "text";
};

}  // namespace Quorvanta::App
