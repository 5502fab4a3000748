/*
 * Gives the engine's button a shadow, a background, an icon and a label, found as named children.
 * The methods that use these parts call FindParts first, so they work at whatever point the button
 * is first touched, and a missing part makes a setter do nothing. The shadow follows the
 * interactable state by a fade.
 */
#include "ui/controls/QuorvantaButton.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(QuorvantaButton) {
  engine::RegisterClass<QuorvantaButton>("Quorvanta.UI.QuorvantaButton", kSystemModule, registry)
      .Base<engine::Button>();
}

namespace {
// Null when the child does not exist, which leaves the ref empty and has it looked up again next
// time.
template <class T>
T* Part(const engine::Transform* root, const char* name) {
  const engine::Transform* child = root->Find(name);
  return child ? child->sceneObject()->GetComponent<T>() : nullptr;
}
}  // namespace

// Cheap to repeat: refs already filled are kept, so a part assigned by hand is not replaced.
void QuorvantaButton::FindParts() {
  if (!shadow) shadow = Part<engine::CanvasGroup>(transform(), shadowRoute);
  if (!background) background = Part<MaterialImage>(transform(), backgroundRoute);
  if (!icon) icon = Part<FontIcon>(transform(), iconRoute);
  if (!text) {
    // The icon is a text too: the label is the text component of the "Text" child.
    text = Part<engine::Text>(transform(), textRoute);
  }
}

engine::RectTransform* QuorvantaButton::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(transform());
}

// A shown label 80 wide with an icon needs 80 + 40 + 40 = 160; without a label it is 80 with an
// icon and 40 with neither.
float QuorvantaButton::minWidth() {
  FindParts();
  const engine::Text* label = text.get();
  const bool labelShown = label != nullptr && label->isActiveAndEnabled();
  const FontIcon* glyph = icon.get();
  const bool iconShown = glyph != nullptr && glyph->isActiveAndEnabled();
  return (labelShown ? label->preferredWidth() + 40.0f : 40.0f) + (iconShown ? 40.0f : 0.0f);
}

void QuorvantaButton::interactable(bool value) {
  // The base is set first because SetShadow reads the state back through interactable().
  engine::Button::interactable(value);
  SetShadow();
}

void QuorvantaButton::SetShadow() {
  FindParts();
  engine::CanvasGroup* group = shadow.get();
  if (group == nullptr) return;
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(shadowTween_, false);
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenSpec<float> spec;
  // Starting at the present alpha keeps a quick on and off from making the shadow jump.
  spec.from = group->alpha();
  spec.to = interactable() ? 1.0f : 0.0f;
  spec.duration = kShadowSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  shadowTween_ = tweens.Start(std::move(spec));
}

void QuorvantaButton::SetText(const std::string& value) {
  FindParts();
  if (engine::Text* label = text.get()) label->text(value);
}

void QuorvantaButton::SetIcon(std::shared_ptr<FontIconImageData> data) {
  FindParts();
  if (FontIcon* glyph = icon.get()) glyph->SetIcon(std::move(data));
}

void QuorvantaButton::SetColor(const StyleColor& color) {
  FindParts();
  if (MaterialImage* image = background.get()) image->UpdateStyleColor(color, false);
}

void QuorvantaButton::RemapRefs(const engine::RefRemap& remap) {
  // The base class remaps its own refs; the lines below add the parts.
  engine::Button::RemapRefs(remap);
  remap(shadow);
  remap(background);
  remap(icon);
  remap(text);
}

}  // namespace Quorvanta::UI
