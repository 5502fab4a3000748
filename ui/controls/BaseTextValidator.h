#pragma once

#include "engine/core/Ref.h"
#include "ui/controls/ITextValidator.h"
#include "ui/controls/MaterialInputField.h"

namespace Quorvanta::UI {

// A validator that remembers the field it checks.
class BaseTextValidator : public ITextValidator {
 public:
  void Init(MaterialInputField* field) override { m_MaterialInputField = field; }

 protected:
  engine::Ref<MaterialInputField> m_MaterialInputField;
};

}  // namespace Quorvanta::UI
