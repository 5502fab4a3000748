#pragma once

#include <optional>
#include <string>

namespace Quorvanta::InteractionSystem {

// One answer of an assessment: what was answered for an item and whether it was right
// (no value: not answered yet).
struct AnswerAttempt {
  std::string id;
  std::string answer;
  std::optional<bool> answerStatus;
};

}  // namespace Quorvanta::InteractionSystem
