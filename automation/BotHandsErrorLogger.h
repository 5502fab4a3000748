#pragma once

#include <filesystem>
#include <string>

#include "core/SingletonComponent.h"

namespace Quorvanta::BotHands {

// The failure log of bot runs: a semicolon-separated file under the data folder that
// keeps the rows of every run, its header written whenever the file is empty.
class BotHandsErrorLogger : public SingletonComponent<BotHandsErrorLogger> {
 public:
  QV_CLONEABLE(BotHandsErrorLogger)

  static constexpr const char* kHeader = "Scene;Scenario;Step #;Error Msg;Screenshot Path";

  // "<data folder>/botHandsBugLog.csv".
  static std::filesystem::path logPath();

  // Appends the scenario row: scene id ("/" as "-", ":" removed; "---" without one),
  // ";", the current learning resource's name (the same replacements; "---" without
  // one), ";N/A;", the error text and ";N/A". False, with the reason logged, when the
  // file cannot be written.
  static bool LogBuggedScenario(const std::string& errorType);
};

}  // namespace Quorvanta::BotHands
