#pragma once

#include <memory>
#include <string>

#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::WebPlatform {
class Attempt;
}

namespace Quorvanta::UI::ResourceUI {

// A question answered by walking a procedure guide: its start button runs the guide of
// the element's guide add-on towards the target the answer key gives for the input, and
// the guide's end answers the input with the end card's id, right when every card was
// answered right the first time. In assessment mode the button scores the input's
// action-object assessment instead and shows the end-of-assessment report.
class InputElementProcedureGuideView;

class InputElementProcedureGuideData : public InputElementData {
 public:
  static constexpr const char* kTemplate = "ResourceUI/WindowElements/InputElementButton";
  static constexpr const char* kStart = "Start Procedure";
  static constexpr const char* kInProgress = "In Progress";
  static constexpr const char* kSubmit = "Submit";

  InputElementProcedureGuideData() = default;
  explicit InputElementProcedureGuideData(const std::string& text) : InputElementData(text) {}
  explicit InputElementProcedureGuideData(const UIData& data) : InputElementData(data) {}
  using UIData::Draw;

  // "assessmentActionId", empty when absent.
  std::string assessmentActionId() const;
  // The input's initialisation, then its action-object add-on's.
  void Initialize() override;
  // A view from the button template under the content parent, once.
  void Draw() override;
  // The element frame with a "Button" under its content area.
  static void RegisterTemplate();
  InputElementProcedureGuideView* guideView() const;

  // The start button: its (translated) text, its theme colour, and whether it is usable
  // (only with a guide add-on).
  std::string buttonText() const { return buttonText_; }
  std::string buttonColor() const { return buttonColor_; }
  bool buttonInteractable() const;
  // A press of the start button.
  void Press();
  // Starts the guide; nothing while a guide runs, and the button keeps "Start Procedure"
  // unless the guide record and its target are found (the run could never end).
  void StartProcedureGuide();
  // The guide's end (or the assessment's submit): answers the input.
  void OnPGCompleted(float score, const std::string& answerId);

  // The attempt the action-object assessment fills, made at the start.
  std::shared_ptr<WebPlatform::Attempt> newAttempt;

 private:
  void SetButton(const char* text, const char* color);

  std::string buttonText_ = kStart;
  std::string buttonColor_ = "Primary 1";
  bool submitOnPress_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
