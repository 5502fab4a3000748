#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Quorvanta::App {

// `quorvanta launch <record>`: starts the system with a launch-details record and runs
// the frame loop until the process asks to quit or the frame limit passes.
class LaunchCommand {
 public:
  explicit LaunchCommand(CLI::App& app);

  bool selected() const;
  // Runs the command; the result is the process exit code.
  int Run();

  // The record's text: the file at `argument` when one exists, else `argument` itself
  // when it is JSON text. None when it is neither.
  static std::optional<std::string> ReadRecord(const std::string& argument, std::string& error);

 private:
  CLI::App* command_ = nullptr;
  std::string record_;
  int frames_ = 3600;
  bool realtime_ = false;
  bool vr_ = false;
  std::vector<std::string> answers_;
};

}  // namespace Quorvanta::App
