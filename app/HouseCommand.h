#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "house/builder/AuthoringHost.h"

namespace Quorvanta::App {

// "quorvanta house": builds a house with the house builder from a script of builder steps,
// as an authoring host would, prints its record counts and writes its house JSON. With
// --window the builder is drawn in a window for an author to edit with the mouse; with
// --screenshot it is drawn off the screen (a script's pointer steps need it drawn).
class HouseCommand {
 public:
  explicit HouseCommand(CLI::App& app);
  bool selected() const;
  // 0 when built; 2 for a script or house file that cannot be used (nothing written).
  int Run();

 private:
  void Report(const House::AuthoringHost::Json& counts) const;

  CLI::App* command_ = nullptr;
  std::string script_;
  std::string house_;
  std::string out_;
  std::string report_ = "text";
  std::string screenshot_;
  std::string windowMap_;
  bool window_ = false;
};

}  // namespace Quorvanta::App
