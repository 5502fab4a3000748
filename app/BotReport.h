#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace Quorvanta::App {

// The bot's part of a play: runs the frames after the load until the bot ends the
// process (or the time limit passes), then tells what it left: its mode, the exit code,
// the pictures under "<data folder>/Screenshots" and the failure-log rows it added.
class BotReport {
 public:
  using Json = nlohmann::ordered_json;

  // Notes what exists before the bot starts, so the report lists only this run's work.
  // Called before the load: a load error and a replay without its recording write their
  // rows while the load ends.
  void Watch();
  // Runs `step` until the process is asked to end, `stopped` answers true or `limit`
  // passes; the exit code, or -1 when the bot did not end the process.
  int Run(const std::function<void()>& step, std::chrono::seconds limit,
          const std::function<bool()>& stopped);
  Json Gather(const std::string& mode) const;
  // Why a run that did not finish (exit code other than 99) ended: the error text of the
  // last failure row it wrote, else the bot's own error text; empty when there is none.
  static std::string Reason(const Json& bot);
  static void WriteText(const Json& bot, std::ostream& out);

 private:
  size_t rowsBefore_ = 0;
  // Pictures that existed before, with their write times.
  std::map<std::string, std::filesystem::file_time_type> picturesBefore_;
  int exitCode_ = -1;
};

}  // namespace Quorvanta::App
