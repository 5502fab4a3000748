#pragma once

#include <vector>

#include "interaction/AnswerAttempt.h"

namespace Quorvanta::UI::ResourceUI {

// A record whose answer is scored (question inputs and cards). Kinds implement it.
class IAssessable {
 public:
  virtual ~IAssessable() = default;
  // The question's weight.
  virtual float points() const { return 1.0f; }
  // The question's answers.
  virtual std::vector<InteractionSystem::AnswerAttempt> AnswerAttempts() const { return {}; }
  // One flag per answer: answered right and handed in. Here every answer with a true
  // status counts; inputs that wait for a submission answer for themselves.
  virtual std::vector<bool> Result() const {
    std::vector<bool> result;
    for (const auto& attempt : AnswerAttempts())
      result.push_back(attempt.answerStatus.value_or(false));
    return result;
  }
};

}  // namespace Quorvanta::UI::ResourceUI
