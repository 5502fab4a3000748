/*
 * Turns a bot failure into one semicolon-separated row at the end of a log file. The step and
 * scenario loggers build their rows from the application's current state and hand them to
 * AppendRows, which adds the header when needed and reports a failed write. Nothing is kept
 * between calls: scene, resource and step are read at the moment of logging, so a failure has to
 * be logged before the bot moves on.
 */
#include "automation/bot/BotHandsErrorLogger.h"

#include <fstream>
#include <system_error>

#include "automation/GuideStepNumber.h"
#include "automation/bot/CameraCopier.h"
#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "core/format/SerializeDeserialize.h"
#include "engine/core/FileReplace.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "platform/LearningResource.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsErrorLogger) {
  engine::RegisterClass<BotHandsErrorLogger>("Quorvanta.BotHands.BotHandsErrorLogger",
                                             kSystemModule, registry);
}

namespace {
// "/" becomes "-" and, when `dropColons`, ":" goes.
std::string Slashes(const std::string& text, bool dropColons) {
  std::string out;
  for (char c : text) {
    // "A/B:1" gives "A-B1" with `dropColons` and "A-B:1" without.
    if (dropColons && c == ':') continue;
    out += c == '/' ? '-' : c;
  }
  return out;
}

// The scenario row's replacements; "---" for an empty text.
std::string ScenarioColumn(const std::string& text) {
  if (text.empty()) return "---";
  return BotHandsErrorLogger::Field(Slashes(text, true));
}

// Without a current resource the name is empty: the step row then has an empty second column,
// while ScenarioColumn turns it into "---".
std::string ResourceName() {
  const auto& resource = ActivityContext::currentLearningResource();
  return resource != nullptr ? resource->name : std::string();
}

// Appends the rows to the log, the header first when the file is new or empty.
bool AppendRows(const std::string& rows) {
  const std::filesystem::path path = BotHandsErrorLogger::logPath();
  std::error_code ec;
  // The error code form keeps a failure here from throwing; the result that counts is the append's
  // below.
  std::filesystem::create_directories(path.parent_path(), ec);
  // A log that is not a file of its own (a planted link) is started afresh.
  const bool empty =
      !engine::FileReplace::IsOwnFile(path) || std::filesystem::file_size(path, ec) == 0;
  std::string error;
  // A size that cannot be read comes back as the largest value, not 0, so no header is added then.
  const std::string text = empty ? BotHandsErrorLogger::kHeader + std::string("\n") + rows : rows;
  if (!engine::FileReplace::Append(path, text, &error)) {
    engine::Log::ErrorFormat("The bot failure log was not written: {0}", error);
    return false;
  }
  return true;
}
}  // namespace

std::filesystem::path BotHandsErrorLogger::logPathEditor() {
  return engine::Host::dataPath() / "SyncedFiles" / "botHandsBugLog.csv";
}

std::filesystem::path BotHandsErrorLogger::logPathBuild() {
  return engine::Host::dataPath() / "botHandsBugLog.csv";
}

std::filesystem::path BotHandsErrorLogger::logPath() {
  return engine::Application::isDevelopmentEnvironment() ? logPathEditor() : logPathBuild();
}

std::string BotHandsErrorLogger::Field(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == ';') c = ',';
    // One blank for each character: "a;b\r\n" becomes "a,b" and two blanks.
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

std::string BotHandsErrorLogger::FileNamePart(const std::string& text) {
  std::string out;
  for (char c : Slashes(text, true)) {
    // Works on single bytes, so a UTF-8 letter of two bytes becomes two dashes.
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == ' ' || c == '_' || c == '.' || c == '-';
    out += kept ? c : '-';
  }
  // Runs before the cut, so leading dots do not use up the 100 characters: "..a/b" ends as "a-b".
  // A text of dots alone ends empty.
  out.erase(
      0, out.find_first_not_of('.') == std::string::npos ? out.size() : out.find_first_not_of('.'));
  if (out.size() > 100) out.resize(100);
  return out;
}

int32_t BotHandsErrorLogger::CurrentStepNumber() {
  return Automation::CurrentGuideStepNumber();
}

std::filesystem::path BotHandsErrorLogger::StepScreenshotPath() {
  return engine::Host::dataPath() / "Screenshots" /
         (FileNamePart(ResourceName()) + "_" + FileNamePart(std::to_string(CurrentStepNumber())) +
          ".png");
}

bool BotHandsErrorLogger::CreateHeaderColumn() {
  // AppendRows heads an empty log by itself, so the row loggers need no call to this first.
  return engine::FileReplace::Append(logPath(), kHeader + std::string("\n"));
}

bool BotHandsErrorLogger::LogBuggedStep(const std::string& errorText, CameraCopier* copier,
                                        const std::vector<engine::Vector3>* attemptedPositions) {
  // Taken once, so the snapshot and the row's last column name the same file.
  const std::filesystem::path screenshot = StepScreenshotPath();
  // Without a copier no snapshot is asked for, but the row is still written and names the path.
  if (copier != nullptr) copier->BotHandsErrorSnapshot(screenshot, attemptedPositions);
  // The Scene column names the scene record the loaded scene was read from (its document's
  // name); the current scene id is not set in every play, which left the column empty.
  return AppendRows(Field(Slashes(SerializeDeserialize::CurrentScene(), false)) + ";" +
                    Field(ResourceName()) + ";" + std::to_string(CurrentStepNumber()) + ";" +
                    Field(errorText) + ";" + Field(screenshot.string()) + "\n");
}

bool BotHandsErrorLogger::LogBuggedScenario(const std::string& errorType) {
  return AppendRows(ScenarioColumn(ActivityContext::currentSceneId()) + ";" +
                    ScenarioColumn(ResourceName()) + ";N/A;" + Field(errorType) + ";N/A\n");
}

}  // namespace Quorvanta::BotHands
