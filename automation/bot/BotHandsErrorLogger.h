#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/math/Vector3.h"

namespace Quorvanta {
class CameraCopier;
}

namespace Quorvanta::BotHands {

// The failure log of bot runs: a semicolon-separated file under the data folder that
// keeps the rows of every run, its header written whenever the file is empty. Field
// values are made safe for the format: ";" becomes "," and line breaks a blank, so a
// row always has its five columns.
class BotHandsErrorLogger : public SingletonComponent<BotHandsErrorLogger> {
 public:
  QV_CLONEABLE(BotHandsErrorLogger)

  static constexpr const char* kHeader = "Scene;Scenario;Step #;Error Msg;Screenshot Path";

  // "<data folder>/SyncedFiles/botHandsBugLog.csv" in the development environment.
  static std::filesystem::path logPathEditor();
  // "<data folder>/botHandsBugLog.csv" otherwise.
  static std::filesystem::path logPathBuild();
  // The one of the two in use.
  static std::filesystem::path logPath();

  // Writes the header line (appends it to the log).
  static bool CreateHeaderColumn();
  // Appends the step row: scene ("/" as "-"), the learning resource's name, the guide's
  // step number, the error text and the screenshot path; starts the error snapshot with
  // the tried positions marked on the given copier (none without one).
  static bool LogBuggedStep(const std::string& errorText, CameraCopier* copier,
                            const std::vector<engine::Vector3>* attemptedPositions);
  // Appends the scenario row: scene id ("/" as "-", ":" removed; "---" without one),
  // ";", the current learning resource's name (the same replacements; "---" without
  // one), ";N/A;", the error text and ";N/A". False, with the reason logged, when the
  // file cannot be written.
  static bool LogBuggedScenario(const std::string& errorType);

  // "<data folder>/Screenshots/<resource name>_<step number>.png", the name cleaned.
  static std::filesystem::path StepScreenshotPath();
  // The step number of the guide's current card: how many cards have been made current.
  static int32_t CurrentStepNumber();
  // A field value made safe for the log: ";" as ",", CR and LF as a blank.
  static std::string Field(const std::string& text);
  // A file name part from platform data: "/" as "-", ":" removed, then every character
  // outside [A-Za-z0-9 _.-] as "-", leading dots dropped, at most 100 characters.
  static std::string FileNamePart(const std::string& text);
};

}  // namespace Quorvanta::BotHands
