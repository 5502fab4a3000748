#pragma once

#include <string>

#include "ui/controls/BaseTextValidator.h"

namespace Quorvanta::UI {

// Refuses an empty text, showing `m_ErrorMessage` in the field's validation label.
class EmptyTextValidator : public BaseTextValidator {
 public:
  explicit EmptyTextValidator(std::string errorMessage) : m_ErrorMessage(std::move(errorMessage)) {}

  bool IsTextValid() override;

  std::string m_ErrorMessage;
};

}  // namespace Quorvanta::UI
