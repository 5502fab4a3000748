/*
 * Builds and runs an on-screen keyboard that types into whichever field Show last attached. A
 * character key goes through VRKeyboard::Instance() to PressKey, which applies the shift state and
 * passes an event to the attached text control; backspace takes the same path as a key code.
 * Submit hands the text to the field and detaches it. The attachment is one object reference that
 * inputElement and inputField resolve on each call, so key presses do nothing once the field is
 * gone. Start has to run before Show, because it binds the blocks, canvas group and key list that
 * Show works on.
 */
#include "resource_ui/elements/inputs/VRKeyboard.h"

#include <string_view>
#include <utility>

#include "core/SystemModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/elements/inputs/IVRKeyboardField.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(VRKeyboard) {
  engine::RegisterClass<VRKeyboard>("Quorvanta.UI.ResourceUI.VRKeyboard", kSystemModule, registry);
  engine::RegisterClass<VRKeyboardButton>("Quorvanta.UI.ResourceUI.VRKeyboardButton", kSystemModule,
                                          registry);
}

namespace {

using engine::RectTransform;

// Shifts ASCII letters only: 'q' becomes 'Q', while digits, '.', '-' and the space pass through
// unchanged, so callers need not check what kind of key they hold.
char32_t Upper(char32_t c) {
  return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}
char32_t Lower(char32_t c) {
  return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

// Encodes one code point in one to three bytes. U+00E9 takes the middle branch: 0xC0 | 3 gives
// 0xC3 and 0x80 | 0x29 gives 0xA9. The last branch has room for 16 bits, so keys must not exceed
// U+FFFF.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

RectTransform* RectOf(engine::Transform* node) {
  return dynamic_cast<RectTransform*>(node);
}

void AddKey(engine::Transform* block, char32_t key) {
  engine::Button* button = engine::UIFactory::CreateButton(block, "Key " + Utf8(key), Utf8(key));
  button->sceneObject()->AddComponent<VRKeyboardButton>()->key = key;
}

}  // namespace

// The string lives in a function static and starts empty; Start reads it once, so a custom URL
// must be set before the keyboard starts.
std::string& VRKeyboard::clickSoundUrl() {
  static std::string url;
  return url;
}

void VRKeyboard::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    RectOf(root.transform())->sizeDelta({kFullWidth, 240});
    root.AddComponent<VRKeyboard>();
    engine::Transform* numeric = CreateUIObject("Numeric", root.transform())->transform();
    for (char32_t key : std::u32string_view(U"1234567890.-"))
      AddKey(numeric, key);
    engine::Transform* qwerty = CreateUIObject("QWERTY", root.transform())->transform();
    // The trailing space in the string is a key of its own, which makes the space bar part of the
    // block that numeric fields hide.
    for (char32_t key : std::u32string_view(U"qwertyuiopasdfghjklzxcvbnm "))
      AddKey(qwerty, key);
    engine::Transform* controls = CreateUIObject("Controls", root.transform())->transform();
    CreateToggle(controls, "Shift", "Shift");
    CreateButton(controls, "Backspace", "<-");
    CreateButton(controls, "Submit", "Enter");
  });
}

void VRKeyboard::RemapRefs(const engine::RefRemap& remap) {
  SingletonComponent<VRKeyboard>::RemapRefs(remap);
  remap(canvasGroup);
  remap(numeric);
  remap(qwerty);
  remap(controls);
  remap(audioSource);
  remap(audioClip);
  for (auto& button : m_AllVRKeyboardButtons)
    remap(button);
  remap(inputElementObject_);
}

RectTransform* VRKeyboard::rectTransform() const {
  return RectOf(transform());
}

IVRKeyboardField* VRKeyboard::inputElement() const {
  // The reference holds a plain engine object, so the field interface is recovered by a
  // cross-cast; an object that does not implement it also gives null.
  return inputElementObject_ ? dynamic_cast<IVRKeyboardField*>(inputElementObject_.get()) : nullptr;
}

engine::InputField* VRKeyboard::inputField() const {
  IVRKeyboardField* field = inputElement();
  return field ? field->keyboardInputField() : nullptr;
}

void VRKeyboard::Start() {
  if (!engine::Application::isVR()) {
    engine::Object::Destroy(sceneObject());
    return;
  }
  canvasGroup = sceneObject()->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = sceneObject()->AddComponent<engine::CanvasGroup>();
  // Starts invisible and unable to take input, because the keyboard stays in the scene while no
  // field is attached.
  canvasGroup->alpha(0.0f);
  canvasGroup->interactable(false);
  canvasGroup->blocksRaycasts(false);
  engine::Transform* root = transform();
  numeric = RectOf(root->Find("Numeric"));
  qwerty = RectOf(root->Find("QWERTY"));
  controls = RectOf(root->Find("Controls"));

  std::string url = clickSoundUrl();
  if (url.empty())
    url = WebPlatform::PlatformSettings::current().content_delivery_root + "/audio/click.wav";
  // The callbacks below capture this reference instead of a raw pointer and test it first, since
  // the clip or a click may come after the keyboard is destroyed.
  engine::Ref<VRKeyboard> self(this);
  WebPlatform::AssetBridge::GetAudioClip(
      url, engine::AudioType::Wav,
      engine::Delegate<engine::AudioClip*>(
          this,
          [self](engine::AudioClip* clip) {
            if (!self || clip == nullptr) return;
            // The audio source is made only once a clip has arrived; without one PressKey still
            // types, just silently.
            if (!self->audioSource)
              self->audioSource = self->sceneObject()->AddComponent<engine::AudioSource>();
            self->audioClip = clip;
          }),
      nullptr, nullptr);

  m_AllVRKeyboardButtons.clear();
  for (VRKeyboardButton* button : sceneObject()->GetComponentsInChildren<VRKeyboardButton>(true))
    m_AllVRKeyboardButtons.emplace_back(button);
  // The control keys: shift, backspace and the submit key.
  if (controls) {
    if (engine::Transform* node = controls->Find("Shift")) {
      if (auto* toggle = node->sceneObject()->GetComponent<engine::Toggle>())
        toggle->onValueChanged.AddListener(this, [self](bool on) {
          if (self) self->ShiftToggle(on);
        });
    }
    if (engine::Transform* node = controls->Find("Backspace")) {
      if (auto* button = node->sceneObject()->GetComponent<engine::Button>())
        button->onClick.AddListener(this, [self] {
          if (self) self->PressKey(engine::KeyCode::Backspace);
        });
    }
    if (engine::Transform* node = controls->Find("Submit")) {
      if (auto* button = node->sceneObject()->GetComponent<engine::Button>())
        button->onClick.AddListener(this, [self] {
          if (self) self->Submit();
        });
    }
  }
  EnableKeys(false);
}

// A key's button is bound in that key's own Start, so keys that have not started yet are skipped.
// Shift, backspace and submit carry no VRKeyboardButton in the template and depend on the canvas
// group instead.
void VRKeyboard::EnableKeys(bool enabled) {
  for (auto& key : m_AllVRKeyboardButtons) {
    if (key && key->button) key->button->interactable(enabled);
  }
}

void VRKeyboard::Fade(float to) {
  auto& tweens = engine::TweenManager::Instance();
  // Zero means no fade has been started. The earlier fade must end first, or two tweens would
  // write the same alpha during a quick Show and Submit.
  if (fadeTween_ != 0) tweens.End(fadeTween_, false);
  engine::Ref<engine::CanvasGroup> group = canvasGroup;
  engine::TweenSpec<float> fade;
  // Starting from the present alpha avoids a jump: a fade-out interrupted at 0.4 turns back
  // towards 1 from 0.4.
  fade.from = canvasGroup ? canvasGroup->alpha() : 0.0f;
  fade.to = to;
  fade.duration = kFadeSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.unscaledTime = true;
  fade.owner = this;
  fade.onUpdate = [group](float value) {
    if (group) group->alpha(value);
  };
  fadeTween_ = tweens.Start(std::move(fade));
}

void VRKeyboard::Show(IVRKeyboardField* field) {
  auto* object = dynamic_cast<engine::Object*>(field);
  inputElementObject_ = object;
  engine::InputField* control = field ? field->keyboardInputField() : nullptr;
  // The attachment has already been replaced here, so this Submit finds no text control and
  // answers nothing; it just fades out and disables the keys.
  if (field == nullptr || control == nullptr) {
    Submit();
    return;
  }
  const int32_t type = field->keyboardContentType();
  // Content types 2 and 3 drop the letter block and narrow the keyboard from 740 to 275; other
  // types restore both, as the same keyboard serves every field in turn.
  const bool numericOnly = type == 2 || type == 3;
  if (RectTransform* rect = rectTransform())
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    numericOnly ? kNumericWidth : kFullWidth);
  if (qwerty) qwerty->sceneObject()->SetActive(!numericOnly);
  // Parenting to the text control makes the keyboard follow it. The local rotation and position
  // are reset afterwards so that nothing carries over from the previous field.
  transform()->SetParent(control->transform(), false);
  transform()->localRotation(engine::Quaternion::identity);
  transform()->localPosition({0.0f, -5.0f, 0.0f});
  if (RectTransform* rect = rectTransform()) rect->anchoredPosition({0.0f, -5.0f});
  Fade(1.0f);
  if (canvasGroup) {
    canvasGroup->interactable(true);
    canvasGroup->blocksRaycasts(true);
  }
  EnableKeys(true);
}

void VRKeyboard::Submit() {
  IVRKeyboardField* field = inputElement();
  // The answer has to be given before the reference is cleared below, because inputElement()
  // resolves the field through it.
  if (engine::InputField* control = field ? field->keyboardInputField() : nullptr)
    field->Answer(control->text());
  inputElementObject_ = nullptr;
  Fade(0.0f);
  if (canvasGroup) {
    canvasGroup->interactable(false);
    canvasGroup->blocksRaycasts(false);
  }
  EnableKeys(false);
}

void VRKeyboard::PressKey(char32_t key) {
  engine::InputField::KeyEvent event;
  // Both cases are forced, so the result depends on shift and not on how the key was declared: 'a'
  // and 'A' each type 'a' with shift off.
  event.character = shift ? Upper(key) : Lower(key);
  PressKey(event);
}

void VRKeyboard::PressKey(engine::KeyCode key) {
  engine::InputField::KeyEvent event;
  event.key = key;
  PressKey(event);
}

// Both other overloads end here. The control is looked up for each press, and with none attached
// the event is dropped without a click sound.
void VRKeyboard::PressKey(const engine::InputField::KeyEvent& event) {
  engine::InputField* control = inputField();
  if (control == nullptr) return;
  control->ProcessEvent(event);
  control->ForceLabelUpdate();
  if (audioSource && audioClip) audioSource->PlayOneShot(audioClip.get());
}

void VRKeyboardButton::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(button);
  remap(text);
}

void VRKeyboardButton::Start() {
  button = sceneObject()->GetComponent<engine::Button>();
  text = sceneObject()->GetComponentInChildren<engine::Text>(true);
  if (button) {
    // The click handler keeps the value key has at this moment; changing key later would alter the
    // label but not the character typed.
    const char32_t typed = key;
    button->onClick.AddListener(this, [typed] {
      if (VRKeyboard* keyboard = VRKeyboard::Instance()) keyboard->PressKey(typed);
    });
  }
}

void VRKeyboardButton::Update() {
  const VRKeyboard* keyboard = VRKeyboard::Instance();
  if (!text) return;
  const bool upper = keyboard && keyboard->shift;
  const std::string shown = Utf8(upper ? Upper(key) : Lower(key));
  // This runs every frame, so the label is assigned only when the shift state or key has really
  // changed it.
  if (text->text() != shown) text->text(shown);
}

}  // namespace Quorvanta::UI::ResourceUI
