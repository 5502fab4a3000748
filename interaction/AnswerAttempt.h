#pragma once

#include <optional>
#include <string>

namespace Quorvanta::InteractionSystem {

// One answer of an assessment: what was answered for an item and whether it was right
// (no value: not answered yet), and whether the learner has submitted it. `submitted`
// is not part of the attempt's JSON form.
struct AnswerAttempt {
  std::string id;
  std::string answer;
  std::optional<bool> answerStatus;
  bool submitted = false;
};

}  // namespace Quorvanta::InteractionSystem
