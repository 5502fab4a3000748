#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

class UIData;

// A record that holds a current answer (question inputs): answer-dependent elements test
// it. No value while the question has no current answer.
class IAnswerHolder {
 public:
  virtual ~IAnswerHolder() = default;
  virtual std::optional<std::string> CurrentAnswer() const = 0;
};

// Makes a record depend on the answer to one question: `key` is the question's answer id,
// `answers` the accepted answers; the record is hidden or locked until one is given.
class AnswerDependentPropertyData : public PropertyData {
 public:
  enum class Mode : int32_t { Hidden = 0, Locked = 1 };

  AnswerDependentPropertyData() = default;
  // Keeps that very list.
  AnswerDependentPropertyData(std::string key_, std::shared_ptr<std::vector<std::string>> answers_,
                              Mode mode_ = Mode::Hidden)
      : PropertyData(std::move(key_)), answers(std::move(answers_)), mode(mode_) {}
  // A list holding that one answer.
  AnswerDependentPropertyData(std::string key_, const std::string& answer)
      : PropertyData(std::move(key_)),
        answers(std::make_shared<std::vector<std::string>>(1, answer)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<AnswerDependentPropertyData>(
        key, answers ? std::make_shared<std::vector<std::string>>(*answers) : nullptr, mode);
  }

  bool IsCorrectAnswer(const std::string& answer) const {
    return answers && std::find(answers->begin(), answers->end(), answer) != answers->end();
  }
  // The same test on the current answer of the question `key`; a question that is gone,
  // holds no answers or has none yet is tested with the empty text.
  bool IsCorrectAnswer() const;
  // The scene record whose id is `key`, or null.
  std::shared_ptr<UIData> answerDependentParentUIData() const;
  // The stored mode, where any value but Locked reads as Hidden.
  Mode EffectiveMode() const;

  // Empty, never null, for an entry made without answers.
  std::shared_ptr<std::vector<std::string>> answers = std::make_shared<std::vector<std::string>>();
  Mode mode = Mode::Hidden;
};

}  // namespace Quorvanta::UI::ResourceUI
