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
};

}  // namespace Quorvanta::UI::ResourceUI
