#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The report's view of the scene's conversation: its chat window, the cards walked with
// the learner's replies, score, percent complete, the canvas's alpha and whether it has
// finished; null when no conversation window was drawn.
class ConversationReport {
 public:
  using Json = nlohmann::ordered_json;

  static Json Conversation();
  // "Conversation:" lines for the text report.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
