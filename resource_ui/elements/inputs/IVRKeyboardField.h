#pragma once

#include <cstdint>
#include <string>

namespace engine {
class InputField;
}

namespace Quorvanta::UI::ResourceUI {

// What the VR keyboard needs of the field it types into (the field input view).
class IVRKeyboardField {
 public:
  virtual ~IVRKeyboardField() = default;
  // The text control, or null when it is gone.
  virtual engine::InputField* keyboardInputField() const = 0;
  // The field's content type (2 integer, 3 decimal: numeric keys only).
  virtual int32_t keyboardContentType() const = 0;
  // Records the typed text as the field's answer.
  virtual void Answer(const std::string& answer) = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
