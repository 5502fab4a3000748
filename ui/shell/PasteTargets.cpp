/*
 * Puts text into input fields through one shared paste service. A target's StartPaste passes the
 * target itself to PasteSystem, which settles the text, holds the target for the length of the
 * call and calls back its Paste. The target then writes to its own inputField, if it has one.
 */
#include "ui/shell/PasteTargets.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(PasteTargets) {
  engine::RegisterClass<PasteSystem>("PasteSystem", kSystemModule, registry)
      .Base<engine::Behaviour>();
  engine::RegisterClass<PasteButton>("PasteButton", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Method("StartPaste", &PasteButton::StartPaste);
  engine::RegisterClass<PasteField>("PasteField", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Method("StartPaste", &PasteField::StartPaste);
}

// The whole paste happens inside this call, so `selected` has to stay valid only until it returns.
void PasteSystem::StartPaste(iCopyPasteObject* selected, const std::string& content) {
  const std::string text = content.empty() ? engine::Host::clipboard().Text() : content;
  if (text.empty()) return;
  selectedInput = selected;
  Paste(text);
  // The target may go away once the paste is done: it is not kept.
  QuitPaste();
}

void PasteSystem::Paste(const std::string& content) {
  if (selectedInput != nullptr) selectedInput->Paste(content);
}

void PasteSystem::QuitPaste() {
  selectedInput = nullptr;
}

void PasteSystem::CopyScreenshot() {}

// A button assigned beforehand is kept; otherwise the one on the same object is used.
void PasteButton::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  sceneObject()->SetActive(false);
}

void PasteButton::StartPaste() {
  // The empty content makes the service read the clipboard.
  PasteSystem::Instance()->StartPaste(this, {});
}

void PasteButton::Paste(const std::string& content) {
  if (inputField) inputField->text(content);
}

void PasteButton::RemapRefs(const engine::RefRemap& remap) {
  remap(button);
  remap(inputField);
}

void PasteField::Awake() {
  if (!inputField) inputField = GetComponent<engine::InputField>();
}

void PasteField::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Focus and readOnly are tested only for the shortcut; StartPaste called directly checks
  // neither.
  if (!inputField || !inputField->isFocused() || inputField->readOnly) return;
  const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  // Control counts while held but V only when newly pressed, so holding both does not paste every
  // frame.
  if (control && Input::GetKeyDown(KeyCode::V)) StartPaste();
}

void PasteField::StartPaste() {
  PasteSystem::Instance()->StartPaste(this, {});
}

// Replaces the whole text; nothing is inserted at the caret.
void PasteField::Paste(const std::string& content) {
  if (inputField) inputField->text(content);
}

void PasteField::RemapRefs(const engine::RefRemap& remap) {
  remap(inputField);
}

}  // namespace Quorvanta
