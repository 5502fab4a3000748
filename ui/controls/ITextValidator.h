#pragma once

namespace Quorvanta::UI {

class MaterialInputField;

// Decides whether a text field's text is acceptable; a validator that refuses it writes
// its own message into the field's validation label.
class ITextValidator {
 public:
  virtual ~ITextValidator() = default;
  virtual void Init(MaterialInputField* field) = 0;
  virtual bool IsTextValid() = 0;
};

}  // namespace Quorvanta::UI
