#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The report's view of the running procedure guide and of the attempt last sent.
class GuideReport {
 public:
  using Json = nlohmann::ordered_json;

  // The running guide: its window's label, target, correct path, the cards walked (step,
  // label, question, answers, status), the current card, whether it has ended, the top bar (shown,
  // hidden or none), score and percent complete; null when no guide runs.
  static Json Guide();
  // The guide window view: open or not, its footer and the learner's column of cards.
  static Json View();
  // The editor tree of the guide window (cards and the lines between them).
  static void EditorTree(Json& tree, Json& lines);
  // The learning resource's stored attempt (percent complete and score), or null.
  static Json Attempt();
  // "Guide:" lines for the text report.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
