/*
 * Adds the house subcommand and carries it out along one of two paths. Run() first reads and
 * checks the script and house texts; with a window or a screenshot it hands them to HouseSceneRun,
 * otherwise it drives an AuthoringHost directly: open, run the script, count, write. Both paths
 * end in Report(), which prints the counts. A failure on either path gives one message on standard
 * error and exit code 2.
 */
#include "app/HouseCommand.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/HouseSceneRun.h"
#include "engine/core/Log.h"
#include "house/builder/AuthoringHost.h"

namespace Quorvanta::App {

namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

// The options are bound to the members by reference, so this object must stay alive and in place
// until the command line is parsed.
HouseCommand::HouseCommand(CLI::App& app) {
  command_ = app.add_subcommand("house", "Build a house with the house builder from a script");
  command_->add_option("script", script_,
                       "The script of builder steps (JSON); with --window it may be left out");
  command_->add_option("--house", house_, "House JSON to start from (else a new house)");
  command_->add_option("--out", out_, "Where to write the house JSON");
  command_->add_option("--report", report_, "The report's form")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  command_->add_flag("--window", window_,
                     "Edit the house in a window with the mouse (needs a display); the house "
                     "JSON is written to --out by the panel's Save and when the window closes");
  command_->add_option("--screenshot", screenshot_,
                       "Draw the builder (the house, its guides, handles and panel) and write the "
                       "screen as a PNG file after the script");
  command_->add_option("--window-map", windowMap_,
                       "With --window: write the screen places of the panel's buttons, the "
                       "corners and the handles (JSON) to this file while the window shows");
}

bool HouseCommand::selected() const {
  return command_->parsed();
}

int HouseCommand::Run() {
  const auto fail = [](const std::string& message) {
    std::cerr << "quorvanta house: " << message << "\n";
    return 2;
  };
  if (script_.empty() && !window_) return fail("a script is needed without --window");
  std::string scriptText;
  if (!script_.empty() && !ReadText(script_, scriptText))
    return fail("the script " + script_ + " does not read");
  // Parsed without exceptions: bad text gives a discarded value. With no script the empty text is
  // discarded too, which is why the next test looks at script_ first.
  const auto script = House::AuthoringHost::Json::parse(scriptText, nullptr, false);
  if (!script_.empty() && script.is_discarded())
    return fail("the script " + script_ + " is not JSON");
  std::string houseText;
  if (!house_.empty() && !ReadText(house_, houseText))
    return fail("the house file " + house_ + " does not read");
  if (window_ || !screenshot_.empty()) {
    HouseSceneRun run;
    // Left unset without a script, so that the scene run skips its script step instead of getting
    // the discarded value.
    if (!script_.empty()) run.script = script;
    run.houseText = houseText;
    run.out = out_;
    run.screenshot = screenshot_;
    run.windowMap = windowMap_;
    run.window = window_;
    House::AuthoringHost::Json counts;
    std::string error;
    if (const int code = run.Run(counts, error); code != 0) return fail(error);
    Report(counts);
    return 0;
  }

  // Reached with neither a window nor a screenshot, so a script is certain here: the first test in
  // Run() has turned an absent one away.
  House::AuthoringHost host;
  std::string error;
  if (!host.Open(houseText, &error)) return fail("the house file " + house_ + ": " + error);
  if (!host.RunScript(script, &error)) return fail(script_ + ": " + error);
  const auto counts = host.Counts();
  // Made even without --out, so a house that cannot be written still fails the command. It comes
  // before the output file is opened, because opening empties an existing file.
  const std::optional<std::string> written = host.WriteHouseJson(&error);
  if (!written) return fail("the house JSON was not written: " + error);
  if (!out_.empty()) {
    std::ofstream out(out_, std::ios::binary);
    out << *written;
    if (!out) return fail("cannot write " + out_);
  }
  Report(counts);
  return 0;
}

void HouseCommand::Report(const House::AuthoringHost::Json& counts) const {
  if (report_ == "json") {
    std::cout << counts.dump(2) << "\n";
    return;
  }
  // dump() prints each value as JSON, so text values keep their quotes and nested ones stay on one
  // line.
  for (const auto& [key, value] : counts.items())
    std::cout << key << ": " << value.dump() << "\n";
  if (!out_.empty()) std::cout << "wrote " << out_ << "\n";
  if (!screenshot_.empty()) std::cout << "screenshot " << screenshot_ << "\n";
}

}  // namespace Quorvanta::App
