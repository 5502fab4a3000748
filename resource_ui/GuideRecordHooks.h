#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// The procedure guides as the resource UI sees them. A guide window record is known by
// the kind name the record format stores it under; what needs the guide itself goes
// through the hooks the guides install when they register that kind.
struct GuideRecordHooks {
  static constexpr const char* kWindowKind = "ProcedureGuideWindowData";

  // Called with the guide's score and the id of the end card reached.
  using OnCompleted = std::function<void(float score, const std::string& answerId)>;
  // Starts the guide window record towards the card `target`.
  using Start = std::function<void(const UIDataPtr& guide, const std::string& target, OnCompleted)>;
  // The end cards (answers) of the guide window record.
  using Answers = std::function<std::vector<UIDataPtr>(const UIDataPtr& guide)>;

  // Whether the record is a procedure guide window.
  static bool IsGuideWindow(const UIDataPtr& record);

  static Start& start();
  static Answers& answers();
};

}  // namespace Quorvanta::UI::ResourceUI
