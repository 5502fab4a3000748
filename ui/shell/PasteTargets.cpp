#include "ui/shell/PasteTargets.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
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

void PasteSystem::StartPaste(iCopyPasteObject* /*selected*/, const std::string& /*content*/) {}
void PasteSystem::Paste(const std::string& /*content*/) {}
void PasteSystem::QuitPaste() {}
void PasteSystem::CopyScreenshot() {}

void PasteButton::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  sceneObject()->SetActive(false);
}

void PasteButton::StartPaste() {
  PasteSystem::Instance();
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

void PasteField::StartPaste() {
  PasteSystem::Instance();
}

void PasteField::Paste(const std::string& content) {
  if (inputField) inputField->text(content);
}

void PasteField::RemapRefs(const engine::RefRemap& remap) {
  remap(inputField);
}

}  // namespace Quorvanta
