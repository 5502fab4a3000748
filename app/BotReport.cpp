/*
 * Measures a run by difference: what the failure log and the screenshots folder hold afterwards,
 * less what they held before. Watch takes the baseline, Run drives the frames and keeps the exit
 * code, and Gather reads the disk again, compares it with the baseline and adds the bot's own
 * records. The three share the object's fields, so they belong on one object in that order;
 * without Watch, Gather would list old rows and pictures as new. Reason and WriteText are static
 * and work from Gather's JSON alone.
 */
#include "app/BotReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "automation/bot/BotHandsEmulator.h"
#include "automation/bot/BotHandsErrorLogger.h"
#include "automation/bot/BotHandsRecorder.h"
#include "engine/host/Host.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"

namespace Quorvanta::App {

namespace {
// The rows of the failure log, header left out.
std::vector<std::string> LogRows() {
  std::vector<std::string> rows;
  // A log that does not exist leaves the stream unopened, so the loop reads nothing and the result
  // is empty, the same as a log without failures.
  std::ifstream in(BotHands::BotHandsErrorLogger::logPath(), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Each line equal to the header is dropped, wherever it stands, so counts taken before and
    // after a run compare data rows with data rows.
    if (line != BotHands::BotHandsErrorLogger::kHeader) rows.push_back(line);
  }
  return rows;
}

// The pictures of the screenshots folder, sorted by name, with their write times.
std::map<std::string, std::filesystem::file_time_type> Pictures() {
  std::map<std::string, std::filesystem::file_time_type> pictures;
  std::error_code ec;
  const std::filesystem::path folder = engine::Host::dataPath() / "Screenshots";
  // With the error code passed in, a missing folder gives an empty range instead of an exception,
  // and the map stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".png")
      pictures[entry.path().string()] = entry.last_write_time(ec);
  }
  return pictures;
}
}  // namespace

void BotReport::Watch() {
  rowsBefore_ = LogRows().size();
  picturesBefore_ = Pictures();
  exitCode_ = -1;
}

int BotReport::Run(const std::function<void()>& step, std::chrono::seconds limit,
                   const std::function<bool()>& stopped) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The conditions are tested between steps, so a long step can overrun the limit; with a limit of
  // zero no step runs.
  while (!engine::Application::quitRequested() && !stopped() &&
         std::chrono::steady_clock::now() < end)
    step();
  // The quit request is asked again because the loop has three ways to end. A quit made in the
  // last step before the deadline still yields its exit code.
  exitCode_ = engine::Application::quitRequested() ? engine::Application::exitCode() : -1;
  return exitCode_;
}

BotReport::Json BotReport::Gather(const std::string& mode) const {
  Json files = Json::array();
  for (const auto& [name, written] : Pictures()) {
    const auto before = picturesBefore_.find(name);
    // The write time catches a picture overwritten under its old name, which a comparison of names
    // would miss.
    if (before == picturesBefore_.end() || before->second != written) files.push_back(name);
  }
  Json rows = Json::array();
  const std::vector<std::string> all = LogRows();
  // Rows are appended, so the new ones start at the old count: with 5 before and 7 now, indexes 5
  // and 6 are reported. The min covers a log that has become shorter: with 5 before and 3 now, the
  // loop starts at 3 and adds nothing.
  for (size_t i = std::min(rowsBefore_, all.size()); i < all.size(); ++i)
    rows.push_back(all[i]);
  // A mode named by the caller gets the picture list and no steps, events or error; WriteText
  // tells the two shapes apart by the keys present.
  if (!mode.empty())
    return {{"mode", mode}, {"exit_code", exitCode_}, {"files", files}, {"failure_rows", rows}};
  // A play or playback run: the bot's steps and its recorded or replayed events.
  const auto bots = engine::FindObjectsOfType<BotHands::BotHandsEmulator>(true);
  const BotHands::BotHandsEmulator* bot = bots.empty() ? nullptr : bots.front();
  Json steps = Json::array();
  int32_t events = 0;
  if (bot != nullptr) {
    for (const BotHands::BotStepRecord& step : bot->steps) {
      steps.push_back({{"step", step.step},
                       {"question", step.question},
                       {"states", step.states},
                       {"action", step.action},
                       {"target", step.target},
                       {"clicks", step.clicks},
                       {"seconds", step.seconds}});
    }
    // A playback counts the events it has replayed, other modes the events the recorder holds.
    events = bot->mode == "playback"
                 ? bot->eventsReplayed
                 : static_cast<int32_t>(BotHands::BotHandsRecorder::emulationEvents().size());
  }
  Json result = {{"mode", bot ? bot->mode : std::string("play")},
                 {"exit_code", exitCode_},
                 {"steps", steps},
                 {"events", events},
                 {"failure_rows", rows}};
  // The key is left out when there is no text, and Reason then falls back to an empty string.
  if (bot != nullptr && !bot->errorMsg.empty()) result["error"] = bot->errorMsg;
  return result;
}

std::string BotReport::Reason(const Json& bot) {
  const Json rows = bot.value("failure_rows", Json::array());
  if (!rows.empty() && rows.back().is_string()) {
    // Scene;Scenario;Step #;Error Msg;Screenshot Path
    const std::string row = rows.back().get<std::string>();
    size_t from = 0;
    // Skips three separators to reach the fourth field. For "Lab;Intro;2;Timeout;a.png" from ends
    // on the T and the substr below gives "Timeout". A row with fewer than three separators leaves
    // from at npos, and the bot's error text is used instead. If no separator follows the field,
    // the rest of the row is taken.
    for (int field = 0; field < 3 && from != std::string::npos; ++field) {
      from = row.find(';', from);
      if (from != std::string::npos) ++from;
    }
    if (from != std::string::npos) return row.substr(from, row.find(';', from) - from);
  }
  return bot.value("error", std::string());
}

void BotReport::WriteText(const Json& bot, std::ostream& out) {
  out << "Bot: " << bot.value("mode", "") << ", exit code " << bot.value("exit_code", -1) << "\n";
  if (bot.contains("files")) {
    for (const auto& file : bot["files"])
      out << "  picture " << file.get<std::string>() << "\n";
  }
  if (bot.contains("steps")) {
    for (const auto& step : bot["steps"]) {
      out << "  step " << step.value("step", 0) << " \"" << step.value("question", "")
          << "\": " << step.value("action", "") << " " << step.value("target", "") << ", "
          << step.value("clicks", 0) << " clicks, " << step.value("seconds", 0.0) << " s\n";
    }
    out << "  events " << bot.value("events", 0) << "\n";
  }
  for (const auto& row : bot["failure_rows"])
    out << "  failure " << row.get<std::string>() << "\n";
}

}  // namespace Quorvanta::App
