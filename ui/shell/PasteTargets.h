#pragma once

#include <string>

#include "core/SingletonComponent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"

namespace Quorvanta {

// Something a pasted text can go into.
class iCopyPasteObject {
 public:
  virtual ~iCopyPasteObject() = default;
  virtual void Paste(const std::string& content) = 0;
};

// The paste service, made on first use. A target asks it to paste and gets the text of the
// host's clipboard (engine::Host::clipboard: the desktop's in a window, else the process's).
class PasteSystem : public AutoGenerateSingleton<PasteSystem> {
 public:
  QV_CLONEABLE(PasteSystem)
  // The target of the paste under way; set only while StartPaste runs.
  iCopyPasteObject* selectedInput = nullptr;
  // `selected` gets `content`, or the clipboard's text when `content` is empty; an empty
  // clipboard pastes nothing, so the target keeps its text.
  void StartPaste(iCopyPasteObject* selected, const std::string& content);
  // The selected target gets `content`; nothing without one.
  void Paste(const std::string& content);
  void QuitPaste();
  // Would wait for the end of the frame; does nothing.
  void CopyScreenshot();
};

// A paste button beside a text input; hidden from the moment it is made until something
// shows it again.
class PasteButton : public engine::Behaviour, public iCopyPasteObject {
 public:
  QV_CLONEABLE(PasteButton)
  engine::Ref<engine::Button> button;
  engine::Ref<engine::InputField> inputField;
  // Pastes the clipboard's text into the input through the paste service.
  void StartPaste();
  // The input's text becomes `content`.
  void Paste(const std::string& content) override;
  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

// A text input that takes pasted text: Ctrl+V while it has the focus pastes the
// clipboard's text into it.
class PasteField : public engine::Behaviour, public iCopyPasteObject {
 public:
  QV_CLONEABLE(PasteField)
  engine::Ref<engine::InputField> inputField;
  // Pastes the clipboard's text into the input through the paste service.
  void StartPaste();
  void Paste(const std::string& content) override;
  void Awake() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta
