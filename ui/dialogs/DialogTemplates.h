#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/core/SceneObject.h"

// The dialog object templates, built by code with the child names the dialogs bind, and
// the copying of a template into a dialog.
namespace Quorvanta::UI::DialogTemplates {

constexpr const char* kDialog = "Dialogs/Dialog";
constexpr const char* kAlertText = "Dialogs/DialogAlertText";
constexpr const char* kInputField = "Dialogs/DialogInputField";
constexpr const char* kSimpleOption = "Dialogs/DialogSimpleOption";
constexpr const char* kCheckboxOption = "Dialogs/DialogCheckboxOption";
constexpr const char* kRadioOption = "Dialogs/DialogRadioOption";
constexpr const char* kTimePicker = "Dialogs/Pickers/DialogTimePicker";
constexpr const char* kDatePicker = "Dialogs/Pickers/DialogDatePicker";

// Registers every template above (and the background) that has no builder yet.
void RegisterDefaults();
// The parts of a dialog under `root`: icon, title and close, then `bodyParts` in order,
// the scroll view with its content and the button row with its three buttons.
void BuildDialogParts(engine::SceneObject& root, std::initializer_list<const char*> bodyParts = {});

// A copy of the template under `parent`, named after the path's last part; null when the
// path does not resolve (logged once per path).
engine::SceneObject* Make(std::string_view path, engine::SceneObject* parent);

// A copy of a row template with its row component (added when the template has none),
// its parts bound.
template <class Row>
Row* MakeRow(std::string_view path, engine::SceneObject* parent) {
  engine::SceneObject* made = Make(path, parent);
  if (made == nullptr) return nullptr;
  Row* row = made->GetComponent<Row>();
  if (row == nullptr) row = made->AddComponent<Row>();
  row->Bind();
  return row;
}

}  // namespace Quorvanta::UI::DialogTemplates
