#pragma once

#include <string>

#include "guides/procedure/GuideCardElementData.h"

namespace Quorvanta::UI::ResourceUI {

// One card of a conversation: the customer's line and the learner's choice of reply. It
// starts at once, also while the scenario loads, and records the translated "Finish".
class ConversationCardElementData : public GuideCardElementData {
 public:
  ConversationCardElementData() = default;
  explicit ConversationCardElementData(const std::string& text) : GuideCardElementData(text) {}
  explicit ConversationCardElementData(const UIData& data) : GuideCardElementData(data) {}

  GuideModel& guideModel() const override;
  // The window's reply area follows the controls of the current card.
  void EnableButtons(bool enabled) override;

 protected:
  std::string finishText() const override;
  bool tellsAnswerDependents() const override { return true; }
};

}  // namespace Quorvanta::UI::ResourceUI
