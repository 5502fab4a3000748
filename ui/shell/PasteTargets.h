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

// The paste service, made on first use. It is not connected to a clipboard: a selection,
// a pasted text or a screenshot request changes nothing.
class PasteSystem : public AutoGenerateSingleton<PasteSystem> {
 public:
  QV_CLONEABLE(PasteSystem)
  iCopyPasteObject* selectedInput = nullptr;
  void StartPaste(iCopyPasteObject* selected, const std::string& content);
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
  // Makes sure the paste service exists.
  void StartPaste();
  // The input's text becomes `content`.
  void Paste(const std::string& content) override;
  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

// A text input that takes pasted text.
class PasteField : public engine::Behaviour, public iCopyPasteObject {
 public:
  QV_CLONEABLE(PasteField)
  engine::Ref<engine::InputField> inputField;
  void StartPaste();
  void Paste(const std::string& content) override;
  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta
