/*
 * Accepts any text of at least one character, spaces included; without a field the answer is false
 * and no message appears.
 */
#include "ui/controls/EmptyTextValidator.h"

#include "engine/ui/text/Text.h"

namespace Quorvanta::UI {

bool EmptyTextValidator::IsTextValid() {
  MaterialInputField* field = m_MaterialInputField.get();
  if (field != nullptr && !field->text().empty()) return true;
  if (field != nullptr && field->validationText) field->validationText->text(m_ErrorMessage);
  return false;
}

}  // namespace Quorvanta::UI
