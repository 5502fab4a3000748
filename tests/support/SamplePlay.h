#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayCommand.h"

namespace qv::test {

struct PlayOutcome {
  int exitCode = 0;
  std::string output;  // what the command wrote to standard output
};

// Runs a "quorvanta play" command line as a user types it and captures what it prints.
inline PlayOutcome RunPlay(const std::vector<std::string>& line) {
  CLI::App app;
  Quorvanta::App::PlayCommand play(app);
  std::vector<std::string> reversed(line.rbegin(), line.rend());
  app.parse(reversed);
  std::ostringstream captured;
  std::streambuf* original = std::cout.rdbuf(captured.rdbuf());
  PlayOutcome outcome;
  outcome.exitCode = play.Run();
  std::cout.rdbuf(original);
  outcome.output = captured.str();
  return outcome;
}

// Runs "quorvanta play" on the sample store and launch, logged in with `login` (a file
// under scenarios/default/), with `arguments` after them, as a user types it, and captures
// what it prints.
inline PlayOutcome PlaySampleAs(const std::string& login,
                                const std::vector<std::string>& arguments) {
  const std::string source = QV_SOURCE_DIR;
  std::vector<std::string> line = {"play",
                                   "--store",
                                   source + "/scenarios/store",
                                   "--launch",
                                   source + "/scenarios/default/launch.json",
                                   "--login",
                                   source + "/scenarios/default/" + login};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return RunPlay(line);
}

// The sample played by its learner login.
inline PlayOutcome PlaySample(const std::vector<std::string>& arguments) {
  return PlaySampleAs("login.json", arguments);
}

// The sample played by its author with edit mode on, the learner file `learner` (a file
// under scenarios/default/) and the JSON report; `extra` follows on the command line.
inline PlayOutcome PlaySampleAuthor(const std::string& learner,
                                    const std::vector<std::string>& extra = {}) {
  std::vector<std::string> arguments = {
      "--admin", "--learner", std::string(QV_SOURCE_DIR) + "/scenarios/default/" + learner,
      "--report", "json"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return PlaySampleAs("author.json", arguments);
}

// Plays the sample with a scripted learner whose steps are `steps` (a JSON array), written
// to "learner.json" in `folder`, and the JSON report; `extra` follows on the command line.
inline PlayOutcome PlaySampleLearner(const std::filesystem::path& folder, const std::string& steps,
                                     const std::vector<std::string>& extra = {}) {
  const std::filesystem::path file = folder / "learner.json";
  std::ofstream(file) << R"({"steps": )" << steps << "}";
  std::vector<std::string> arguments = {"--learner", file.string(), "--report", "json"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return PlaySample(arguments);
}

}  // namespace qv::test
