/*
 * Edits text from key events, storing it as UTF-8 while the caret and anchor count code points.
 * Each edit widens the text to UTF-32 and ends in Changed, which clamps caret and anchor, stores
 * the text, refreshes the label and tells listeners. Typed characters arrive through ProcessEvent
 * and Insert, whole strings through SetText, and both paths use Validate. Focus starts in
 * ActivateInputField, which works together with the event system's selection, and ends in
 * DeactivateInputField; between the two, OnUpdateSelected feeds in the keys.
 */
#include "engine/ui/controls/InputField.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/text/Text.h"

namespace engine {

namespace {

std::u32string ToU32(const std::string& s) {
  std::string valid;
  // Malformed sequences are replaced first, because the checked conversion below throws on them.
  utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(valid));
  std::u32string out;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::string ToU8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s)
    utf8::append(static_cast<uint32_t>(c), std::back_inserter(out));
  return out;
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool IsUpper(char32_t c) {
  return c >= U'A' && c <= U'Z';
}
bool IsLower(char32_t c) {
  return c >= U'a' && c <= U'z';
}
bool IsLetter(char32_t c) {
  return IsUpper(c) || IsLower(c);
}
bool IsControl(char32_t c) {
  return c < 0x20 || c == 0x7F;
}

constexpr std::u32string_view kEmailSpecials = U"!#$%&'*+-/=?^_`{|}~";

}  // namespace

// Caret, anchor, focus and the text kept for cancelling are not carried over, since they belong to
// an edit in progress on the other field.
InputField::InputField(const InputField& other)
    : Selectable(other),
      lineType(other.lineType),
      readOnly(other.readOnly),
      onFocusSelectAll(other.onFocusSelectAll),
      shouldHideSoftKeyboard(other.shouldHideSoftKeyboard),
      asteriskChar(other.asteriskChar),
      onValidateInput(other.onValidateInput),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      onSubmit(other.onSubmit),
      onSelect(other.onSelect),
      onDeselect(other.onDeselect),
      text_(other.text_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_) {}

void InputField::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(textComponent_);
  remap(placeholder_);
  remap(onValueChanged);
  remap(onEndEdit);
  remap(onSubmit);
  remap(onSelect);
  remap(onDeselect);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  ForceLabelUpdate();
}

void InputField::OnDisable() {
  // Comes first so that a field switched off while focused still raises onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::textComponent(Text* value) {
  textComponent_ = value;
  ForceLabelUpdate();
}

void InputField::placeholder(Graphic* value) {
  placeholder_ = value;
  ForceLabelUpdate();
}

void InputField::characterLimit(int32_t value) {
  characterLimit_ = std::max(0, value);
  // Runs the present text through the filter again, so that a lower limit cuts it at once. A limit
  // of 0 means none, and negative values are stored as 0.
  SetText(text_, true);
}

void InputField::contentType(ContentType value) {
  contentType_ = value;
  // The text itself is not filtered again here; the label is refreshed because the new type may
  // mask it or stop masking it.
  ForceLabelUpdate();
}

// Returns the character to insert, or 0 to refuse it. The result can differ from `ch`, so callers
// must insert what comes back. `position` is the index in the text as it stands before the
// insertion.
char32_t InputField::Validate(const std::string& textUtf8, int32_t position, char32_t ch) const {
  const std::u32string text = ToU32(textUtf8);
  const auto at = [&](int32_t i) -> char32_t {
    return i >= 0 && i < static_cast<int32_t>(text.size()) ? text[static_cast<size_t>(i)] : 0;
  };
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
      return ch;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
    case ContentType::Pin: {
      const bool leadingDash = !text.empty() && text[0] == U'-';
      if (position == 0 && leadingDash) return 0;  // nothing goes before the sign
      if (IsDigit(ch)) return ch;
      if (ch == U'-' && position == 0 && !leadingDash) return ch;
      if (ch == U'.' && contentType_ == ContentType::DecimalNumber &&
          text.find(U'.') == std::u32string::npos) {
        return ch;
      }
      return 0;
    }
    case ContentType::Alphanumeric:
      return IsLetter(ch) || IsDigit(ch) ? ch : 0;
    case ContentType::Name: {
      const char32_t before = at(position - 1);
      const char32_t after = at(position);
      if (IsLetter(ch)) {
        // Capitals follow the start of the text and each space: "mARY ann" typed in order becomes
        // "Mary Ann". After an apostrophe a letter keeps the case it was typed in, so both
        // "O'Brien" and "O'brien" can be entered.
        if (IsLower(ch) && (position == 0 || before == U' ')) return ch - U'a' + U'A';
        if (IsUpper(ch) && position > 0 && before != U' ' && before != U'\'') {
          return ch - U'A' + U'a';
        }
        return ch;
      }
      // Looks at both sides of the insertion point, so that a space or apostrophe never lands
      // beside another one, even when inserted in the middle of the text.
      const bool nextToGap =
          (position > 0 && (before == U' ' || before == U'\'')) || after == U' ' || after == U'\'';
      if (ch == U'\'' && text.find(U'\'') == std::u32string::npos && !nextToGap) return ch;
      if (ch == U' ' && position != 0 && !nextToGap) return ch;
      return 0;
    }
    case ContentType::EmailAddress: {
      if (IsLetter(ch) || IsDigit(ch)) return ch;
      if (ch == U'@' && text.find(U'@') == std::u32string::npos) return ch;
      if (kEmailSpecials.find(ch) != std::u32string_view::npos) return ch;
      // `at` gives 0 outside the text, so a dot is refused only beside another dot, not for
      // standing at either end.
      if (ch == U'.' && at(position - 1) != U'.' && at(position) != U'.') return ch;
      return 0;
    }
    case ContentType::Custom:
      return onValidateInput ? onValidateInput(textUtf8, position, ch) : ch;
  }
  return 0;
}

void InputField::SetText(const std::string& value, bool sendCallback) {
  std::u32string filtered;
  for (char32_t c : ToU32(value)) {
    if (!multiLine() && (c == U'\n' || c == U'\r')) continue;
    if (contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected &&
        contentType_ != ContentType::Password) {
      // Each character is judged against what has been kept so far, as if typed at the end: for an
      // integer field "1-2a3" becomes "123", while the sign in "-5" stays.
      c = Validate(ToU8(filtered), static_cast<int32_t>(filtered.size()), c);
      if (c == 0) continue;
    }
    filtered.push_back(c);
  }
  // The limit counts code points and is applied after filtering, so dropped characters do not use
  // it up.
  if (characterLimit_ > 0 && static_cast<int32_t>(filtered.size()) > characterLimit_) {
    filtered.resize(static_cast<size_t>(characterLimit_));
  }
  Changed(filtered, sendCallback);
}

void InputField::Changed(const std::u32string& next, bool sendCallback) {
  const std::string utf8 = ToU8(next);
  const int32_t length = static_cast<int32_t>(next.size());
  // The new text may be shorter than the old one, and later edits use both values as indices into
  // it.
  caret_ = std::clamp(caret_, 0, length);
  anchor_ = std::clamp(anchor_, 0, length);
  const bool changed = utf8 != text_;
  text_ = utf8;
  // The label is refreshed before the listeners run, so they find field and label already
  // agreeing.
  ForceLabelUpdate();
  if (changed && sendCallback) onValueChanged.Invoke(text_);
}

void InputField::ForceLabelUpdate() {
  const bool hidden = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
  if (Text* label = textComponent_.get()) {
    if (hidden) {
      // Counts code points, not bytes, so an accented letter stored in two bytes shows as one mask
      // character.
      const size_t count = ToU32(text_).size();
      label->text(ToU8(std::u32string(count, asteriskChar)));
    } else {
      label->text(text_);
    }
  }
  if (Graphic* p = placeholder_.get()) p->enabled(text_.empty());
}

void InputField::caretPosition(int32_t value) {
  const int32_t length = static_cast<int32_t>(ToU32(text_).size());
  caret_ = anchor_ = std::clamp(value, 0, length);
}

void InputField::MoveCaret(int32_t position, bool extend) {
  const int32_t length = static_cast<int32_t>(ToU32(text_).size());
  caret_ = std::clamp(position, 0, length);
  if (!extend) anchor_ = caret_;
}

// Caret and anchor may be in either order. Both end at the start of the removed range; with no
// selection nothing is erased.
void InputField::DeleteSelection(std::u32string& text) {
  const int32_t from = std::min(caret_, anchor_);
  const int32_t to = std::max(caret_, anchor_);
  text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  caret_ = anchor_ = from;
}

void InputField::Insert(char32_t character) {
  if (readOnly) return;
  if (!multiLine() && (character == U'\n' || character == U'\r')) return;
  std::u32string text = ToU32(text_);
  std::u32string rest = text;
  const int32_t savedCaret = caret_;
  const int32_t savedAnchor = anchor_;
  // The selection is removed from a copy first, so that validation and the limit see the text the
  // character would join. With a limit of 5 and "ell" selected in "hello", two characters remain
  // and typing is still possible.
  DeleteSelection(rest);
  const char32_t accepted = Validate(ToU8(rest), caret_, character);
  if (accepted == 0 ||
      (characterLimit_ > 0 && static_cast<int32_t>(rest.size()) >= characterLimit_)) {
    caret_ = savedCaret;  // a refused character leaves the text and selection alone
    anchor_ = savedAnchor;
    return;
  }
  rest.insert(static_cast<size_t>(caret_), 1, accepted);
  // Moved before Changed so that listeners see the caret after the new character: typing X over
  // "ell" in "hello" gives "hXo" with the caret at 2.
  caret_ = anchor_ = caret_ + 1;
  Changed(rest, true);
}

void InputField::ProcessEvent(const KeyEvent& event) {
  if (!focused_) return;
  std::u32string text = ToU32(text_);
  const int32_t length = static_cast<int32_t>(text.size());
  switch (event.key) {
    case KeyCode::Backspace:
      if (readOnly) return;
      if (HasSelection()) {
        DeleteSelection(text);
      } else if (caret_ > 0) {
        text.erase(static_cast<size_t>(caret_ - 1), 1);
        caret_ = anchor_ = caret_ - 1;
      }
      Changed(text, true);
      return;
    case KeyCode::Delete:
      if (readOnly) return;
      if (HasSelection()) {
        DeleteSelection(text);
      } else if (caret_ < length) {
        text.erase(static_cast<size_t>(caret_), 1);
      }
      Changed(text, true);
      return;
    case KeyCode::LeftArrow:
      // Without shift, an arrow collapses the selection to its edge on that side instead of
      // stepping: with the anchor at 1 and the caret at 4, left goes to 1 and right to 4.
      if (HasSelection() && !event.shift) {
        MoveCaret(std::min(caret_, anchor_), false);
      } else {
        MoveCaret(caret_ - 1, event.shift);
      }
      return;
    case KeyCode::RightArrow:
      if (HasSelection() && !event.shift) {
        MoveCaret(std::max(caret_, anchor_), false);
      } else {
        MoveCaret(caret_ + 1, event.shift);
      }
      return;
    case KeyCode::Home:
    // Up and Down act as Home and End, in multi-line fields too.
    case KeyCode::UpArrow:
      MoveCaret(0, event.shift);
      return;
    case KeyCode::End:
    case KeyCode::DownArrow:
      MoveCaret(length, event.shift);
      return;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (lineType == LineType::MultiLineNewline) {
        // Passes through Insert, so read-only, the limit and validation apply to a line break as
        // well.
        Insert(U'\n');
      } else {
        Finish(false);
      }
      return;
    case KeyCode::Escape:
      Finish(true);
      return;
    case KeyCode::None:
      // Control characters are dropped here, so a line break enters by way of the Return cases
      // above and not as typed text.
      if (!IsControl(event.character)) Insert(event.character);
      return;
    default:
      return;
  }
}

void InputField::Finish(bool canceled) {
  if (canceled) {
    // Restoring goes through SetText, so listeners get onValueChanged if the edit had altered the
    // text; onSubmit is not raised for a cancel.
    SetText(originalText_, true);
  } else {
    onSubmit.Invoke(text_);
  }
  DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // Keys reach the selected object only: focusing selects the field (which focuses it).
  EventSystem* events = EventSystem::current();
  // Selecting the field leads back here through OnSelect. The inner call takes the focus and the
  // outer one then stops at its check of `focused_`. A call made during a selection change does
  // not start another one.
  if (events && events->currentSelectedGameObject() != sceneObject() &&
      !events->alreadySelecting()) {
    events->SetSelectedGameObject(sceneObject());
    if (focused_) return;
  }
  focused_ = true;
  // Kept so that Escape can bring back the text as it was when the field gained focus.
  originalText_ = text_;
  const int32_t length = static_cast<int32_t>(ToU32(text_).size());
  caret_ = length;
  // An anchor at 0 with the caret at the end selects the whole text, so the first typed character
  // replaces it.
  anchor_ = onFocusSelectAll ? 0 : length;
  ForceLabelUpdate();
}

void InputField::DeactivateInputField() {
  if (!focused_ || deactivating_) return;
  deactivating_ = true;
  // Cleared before onEndEdit, so a listener that deselects the field finds nothing left to end.
  // `deactivating_` also stops a nested end when a listener has given the field focus again.
  focused_ = false;
  anchor_ = caret_;
  ForceLabelUpdate();
  onEndEdit.Invoke(text_);
  deactivating_ = false;
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  onSelect.Invoke(text_);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  // Ends the edit before the deselection is announced, so onEndEdit comes ahead of onDeselect.
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
  onDeselect.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
      !IsInteractable()) {
    return;
  }
  if (EventSystem* events = EventSystem::current()) {
    events->SetSelectedGameObject(sceneObject(), eventData);
  }
  Selectable::OnPointerDown(eventData);
  // Returns at once if the selection above already gave focus. It matters for a field that is
  // still selected but whose edit was ended with Return.
  ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (!focused_) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
  if (!focused_) return;
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  static constexpr KeyCode kEditingKeys[] = {
      KeyCode::Backspace, KeyCode::Delete,    KeyCode::LeftArrow, KeyCode::RightArrow,
      KeyCode::UpArrow,   KeyCode::DownArrow, KeyCode::Home,      KeyCode::End};
  // Keys are handled in a fixed order: editing keys, then typed text, then Return and Escape.
  // Characters typed in the same frame as Return are thus in the text before onSubmit carries it.
  for (KeyCode key : kEditingKeys) {
    if (Input::GetKeyDown(key)) ProcessEvent({key, 0, shift});
  }
  for (char32_t c : ToU32(Input::inputString())) {
    // Checked for every character, since a listener told of the previous one may have ended the
    // edit.
    if (!focused_) break;
    ProcessEvent({KeyCode::None, c, shift});
  }
  for (KeyCode key : {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Escape}) {
    if (focused_ && Input::GetKeyDown(key)) ProcessEvent({key, 0, shift});
  }
  eventData.Use();
}

}  // namespace engine
