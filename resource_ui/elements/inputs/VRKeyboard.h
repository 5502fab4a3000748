#pragma once

#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/controls/InputField.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class IVRKeyboardField;
class VRKeyboardButton;

// The on-screen keyboard of VR: a scene singleton (found, never created) that hangs below
// the selected field and types into its text control. Outside VR it removes itself.
// Children: "Numeric", "QWERTY" and "Controls" blocks holding the key buttons.
class VRKeyboard : public SingletonComponent<VRKeyboard> {
 public:
  QV_CLONEABLE(VRKeyboard)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr float kNumericWidth = 275.0f;
  static constexpr float kFullWidth = 740.0f;
  static constexpr float kFadeSeconds = 0.5f;

  // A code-built keyboard: digits, letters, shift, backspace and the submit key.
  static constexpr const char* kTemplate = "ResourceUI/VRKeyboard";
  static void RegisterTemplate();
  // The URL of the key click; empty means the content root's "audio/click.wav".
  static std::string& clickSoundUrl();

  void Start() override;

  // Attaches below the field and fades in; a null field closes the keyboard instead.
  void Show(IVRKeyboardField* field);
  // Answers the field with its text, lets it go and fades out.
  void Submit();
  void PressKey(char32_t key);
  void PressKey(engine::KeyCode key);
  void PressKey(const engine::InputField::KeyEvent& event);
  void ShiftToggle(bool on) { shift = on; }

  // The field's text control, or null.
  engine::InputField* inputField() const;
  // The field being typed into, or null (also once its view is gone).
  IVRKeyboardField* inputElement() const;
  engine::RectTransform* rectTransform() const;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool shift = false;
  engine::Ref<engine::RectTransform> numeric;
  engine::Ref<engine::RectTransform> qwerty;
  engine::Ref<engine::RectTransform> controls;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioClip> audioClip;
  std::vector<engine::Ref<VRKeyboardButton>> m_AllVRKeyboardButtons;

 private:
  void EnableKeys(bool enabled);
  void Fade(float to);

  // The field's view, kept as an object so that a destroyed view reads as gone.
  engine::Ref<engine::Object> inputElementObject_;
  int32_t fadeTween_ = 0;
};

// One key of the VR keyboard: its click types `key`; its label follows the shift state.
class VRKeyboardButton : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(VRKeyboardButton)
  void RemapRefs(const engine::RefRemap& remap) override;

  void Start() override;
  void Update() override;

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;
  char32_t key = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
