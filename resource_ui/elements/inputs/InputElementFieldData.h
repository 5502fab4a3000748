#pragma once

#include <cstdint>
#include <string>

#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementFieldView;

// The free-text question: the typed answer is compared with the key by the content type
// (0 standard, 2 integer, 3 decimal, 4 alphanumeric), or must be empty for "[blank]".
class InputElementFieldData : public InputElementData {
 public:
  static constexpr const char* kTemplate = "ResourceUI/WindowElements/InputElementField";
  // The key value that asks for the empty answer.
  static constexpr const char* kBlank = "[blank]";

  using InputElementData::InputElementData;
  using UIData::Draw;

  InputElementFieldView* fieldView() const;
  int32_t contentType() const;
  void contentType(int32_t value);

  // The element's initialisation, the attempts, then the goals.
  void Initialize() override;
  // The base attempts; those keyed "[blank]" start answered right with the empty text.
  void InitializeAnswerAttempts() override;
  void Draw() override;
  static void RegisterTemplate();
};

}  // namespace Quorvanta::UI::ResourceUI
