/*
 * Appends one row per failed scenario to a CSV file under the data folder. The row takes its scene
 * and scenario from ActivityController at the moment of the call, so it must be logged while the
 * failing scenario is still current.
 */
#include "automation/BotHandsErrorLogger.h"

#include <fstream>
#include <system_error>

#include "core/ActivityController.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/LearningResource.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsErrorLogger) {
  engine::RegisterClass<BotHandsErrorLogger>("Quorvanta.BotHands.BotHandsErrorLogger",
                                             kSystemModule, registry);
}

namespace {
// "/" becomes "-" and ":" goes; "---" for an empty text.
std::string ScenarioColumn(const std::string& text) {
  // Slashes turn into dashes and colons vanish, so "lab/room:2" gives "lab-room2".
  if (text.empty()) return "---";
  std::string column;
  for (char c : text) {
    if (c == ':') continue;
    column += c == '/' ? '-' : c;
  }
  return column;
}
}  // namespace

std::filesystem::path BotHandsErrorLogger::logPath() {
  return engine::Host::dataPath() / "botHandsBugLog.csv";
}

bool BotHandsErrorLogger::LogBuggedScenario(const std::string& errorType) {
  const std::filesystem::path path = logPath();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Tested before the stream is opened, because opening for append creates the file. A failed size
  // query does not return 0, so it does not count as empty.
  const bool empty =
      !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;

  const auto& resource = ActivityController::currentLearningResource();
  const std::string scene = ScenarioColumn(ActivityController::currentSceneId());
  const std::string scenario = ScenarioColumn(resource != nullptr ? resource->name : std::string());

  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (empty) out << kHeader << '\n';
  // Five columns in the order of kHeader; the step number and the screenshot path are the two N/A.
  out << scene << ';' << scenario << ";N/A;" << errorType << ";N/A" << '\n';
  // Closing flushes the buffered row, so a write that fails only then still shows in the stream
  // state tested next.
  out.close();
  if (!out) {
    engine::Log::ErrorFormat("The bot failure log '{0}' could not be written", path.string());
    return false;
  }
  return true;
}

}  // namespace Quorvanta::BotHands
