#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A text entry: its text shows in `textComponent` (as asterisks for passwords and pins),
// the placeholder while the text is empty. Once focused (selected, pressed, or
// ActivateInputField) it takes typed characters and editing keys from the input state
// each frame (or from ProcessEvent): characters pass the content type's validation and
// the character limit (in code points); Backspace, Delete, the arrows, Home and End
// edit and move the caret (Shift extends the selection); Return ends a single-line edit,
// Escape ends it restoring the text from before the edit. Focusing selects all of the
// text, so typing replaces it. Read-only fields focus but do not change.
class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
 public:
  enum class ContentType : int32_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
  };
  enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  // One keyboard event: an editing key, or a typed character (key None).
  struct KeyEvent {
    KeyCode key = KeyCode::None;
    char32_t character = 0;
    bool shift = false;
  };

  InputField() = default;
  InputField(const InputField& other);
  QV_CLONEABLE(InputField)
  void RemapRefs(const RefRemap& remap) override;

  const std::string& text() const { return text_; }
  // Replaces the text (validated and limited), raising onValueChanged when it changes.
  void text(const std::string& value) { SetText(value, true); }
  void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
  Text* textComponent() const { return textComponent_.get(); }
  void textComponent(Text* value);
  Graphic* placeholder() const { return placeholder_.get(); }
  void placeholder(Graphic* value);
  int32_t characterLimit() const { return characterLimit_; }
  // 0 for none; a lower limit cuts the text.
  void characterLimit(int32_t value);
  ContentType contentType() const { return contentType_; }
  void contentType(ContentType value);
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  bool onFocusSelectAll = true;
  bool shouldHideSoftKeyboard = false;
  char32_t asteriskChar = U'*';
  // The validator of the Custom content type: returns the character to insert, or 0 to
  // refuse it.
  std::function<char32_t(const std::string& text, int32_t position, char32_t character)>
      onValidateInput;

  EngineEvent<std::string> onValueChanged;
  EngineEvent<std::string> onEndEdit;
  EngineEvent<std::string> onSubmit;
  EngineEvent<std::string> onSelect;
  EngineEvent<std::string> onDeselect;

  bool isFocused() const { return focused_; }
  // Caret and selection, in code points.
  int32_t caretPosition() const { return caret_; }
  void caretPosition(int32_t value);
  int32_t selectionAnchorPosition() const { return anchor_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Handles one keyboard event as if it were typed, while focused.
  void ProcessEvent(const KeyEvent& event);
  // Shows the current text (and placeholder) again.
  void ForceLabelUpdate();
  // True when `character` may be inserted at `position` of `text` under the content type
  // (the character returned may differ: names are capitalised); 0 when refused.
  char32_t Validate(const std::string& text, int32_t position, char32_t character) const;

  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool multiLine() const { return lineType != LineType::SingleLine; }
  void SetText(const std::string& value, bool sendCallback);
  void Changed(const std::u32string& next, bool sendCallback);
  void Insert(char32_t character);
  void DeleteSelection(std::u32string& text);
  bool HasSelection() const { return caret_ != anchor_; }
  void MoveCaret(int32_t position, bool extend);
  void Finish(bool canceled);

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  int32_t characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool focused_ = false;
  int32_t caret_ = 0;
  int32_t anchor_ = 0;
  std::string originalText_;
  bool deactivating_ = false;
};

}  // namespace engine
