#pragma once

#include <optional>
#include <string>

#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementToggleView;

// A true/false question with a "True" and a "False" toggle; its key answer is "True" or
// "False". With goals or a guide add-on the learner cannot operate it: it answers itself.
class InputElementToggleData : public InputElementData {
 public:
  static constexpr const char* kTemplate = "ResourceUI/WindowElements/InputElementToggle";

  using InputElementData::correctAnswer;
  using InputElementData::InputElementData;
  using UIData::Draw;

  InputElementToggleView* toggleView() const;
  // The key answer read as a boolean; none without an entry or when it reads as none.
  std::optional<bool> correctBool() const;
  // None removes the key entry; true or false stores "True" or "False".
  void correctBool(std::optional<bool> value);

  void Initialize() override;
  void Draw() override;
  static void RegisterTemplate();
};

}  // namespace Quorvanta::UI::ResourceUI
