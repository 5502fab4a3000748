// Runs "quorvanta house ARGUMENTS" in the test's process, its output held back; the command's
// exit code, and what it wrote to the error stream in `errors` when given.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HouseCommand.h"

namespace qv::test {

inline int RunHouseCommand(std::vector<std::string> arguments, std::string* errors = nullptr) {
  arguments.insert(arguments.begin(), "house");
  CLI::App app;
  Quorvanta::App::HouseCommand command(app);
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  app.parse(reversed);
  std::ostringstream captured, capturedErrors;
  std::streambuf* original = std::cout.rdbuf(captured.rdbuf());
  std::streambuf* originalErrors = std::cerr.rdbuf(capturedErrors.rdbuf());
  const int code = command.Run();
  std::cout.rdbuf(original);
  std::cerr.rdbuf(originalErrors);
  if (errors) *errors = capturedErrors.str();
  return code;
}

}  // namespace qv::test
