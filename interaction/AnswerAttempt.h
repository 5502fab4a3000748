#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorvanta::InteractionSystem {

// One answer of an assessment: what was answered for an item and whether it was right
// (no value: not answered yet). `submitted` says the learner has committed the answer; it
// lives only in memory and is never written.
//
// JSON form: {"id": ..., "answer": ..., "answerStatus": true | false | null}, in that order.
struct AnswerAttempt {
  AnswerAttempt() = default;
  // An empty answer, no status, not submitted.
  explicit AnswerAttempt(std::string id_) : id(std::move(id_)) {}
  AnswerAttempt(std::string id_, std::string answer_, std::optional<bool> answerStatus_)
      : id(std::move(id_)), answer(std::move(answer_)), answerStatus(answerStatus_) {}

  // Overwrites the answer, its status and the submitted flag.
  void UpdateAnswer(std::string answer_, std::optional<bool> answerStatus_, bool submitted_) {
    answer = std::move(answer_);
    answerStatus = answerStatus_;
    submitted = submitted_;
  }

  // The attempt's JSON object text.
  std::string ToJson() const;

  std::string id;
  std::string answer;
  std::optional<bool> answerStatus;
  bool submitted = false;
};

// A JSON array of attempts.
std::string AnswerAttemptsToJson(const std::vector<AnswerAttempt>& attempts);

// The stored wrapper of a list of attempts: {"answerAttempts": [...]}.
struct AnswerAttemptList {
  std::vector<AnswerAttempt> answerAttempts;

  std::string ToJson() const;
  // Reads the wrapper object; nullopt when the text is no such object. Members other than
  // "id", "answer" and "answerStatus" of an attempt are ignored ("submitted" stays false);
  // a missing text member reads as empty, a missing status as none.
  static std::optional<AnswerAttemptList> FromJson(std::string_view json);
  // Reads a bare array text by wrapping it into the object form first.
  static std::optional<AnswerAttemptList> FromArrayJson(std::string_view arrayJson);
};

}  // namespace Quorvanta::InteractionSystem
