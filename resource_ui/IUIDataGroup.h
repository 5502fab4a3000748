#pragma once

#include <string>

namespace Quorvanta::UI::ResourceUI {

// A record that groups answers (windows, element groups, multi-page elements).
class IUIDataGroup {
 public:
  virtual ~IUIDataGroup() = default;
  virtual std::string AnswerPageSuffix() const = 0;
  virtual void OnAnswerDependentElementUpdated(const std::string& id,
                                               const std::string& answer) = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
