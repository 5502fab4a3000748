#pragma once

#include <string>

#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceWindowView;

// The record of a docked window of the authored UI, which scores the questions inside it.
class ResourceWindowData : public UIData, public IUIDataGroup {
 public:
  ResourceWindowData() = default;
  explicit ResourceWindowData(const std::string& text) : UIData(text) {}
  explicit ResourceWindowData(const UIData& data) : UIData(data) {}
  using UIData::Draw;

  // The bound view when it is a window view, else null.
  ResourceWindowView* windowView() const;

  std::string AnswerPageSuffix() const override { return ""; }
  void OnAnswerDependentElementUpdated(const std::string& id, const std::string& answer) override;
  // Earned over possible points of the scored records below; 0 when nothing can be earned.
  virtual float Score() const;
  // The share of answers that have a status; 0 without answers.
  virtual float PercentComplete() const;
  // Asks to end the scenario: the completion alert when every answer has a status (it
  // may be cancelled), else the question whether to end.
  virtual void SubmitScore();
  // Refreshes the view's footer; a plain window shows none.
  virtual void UpdateAttempt();
  int PageCount() const { return -1; }

  // Creates the view from the "ResourceUI/Window" builder under the content parent.
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
