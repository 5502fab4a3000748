/*
 * Takes a dialog one way, from hidden to shown to destroyed. Initialize looks up the template's
 * parts by child name and must come before the setters, which show or hide those parts and skip a
 * missing one, while still keeping the text and callbacks they are given. Show and Hide share the
 * flags shown_ and hidden_; once hidden_ is set, neither does anything more.
 */
#include "ui/MaterialDialog.h"

#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(MaterialDialog) {
  engine::RegisterClass<MaterialDialog>("Quorvanta.UI.MaterialDialog", kSystemModule, registry)
      .Field("isModal", &MaterialDialog::isModal)
      .Method("Show", &MaterialDialog::Show)
      .Method("ShowModal", &MaterialDialog::ShowModal)
      .Method("Hide", &MaterialDialog::Hide)
      .Method("AffirmativeButtonClicked", &MaterialDialog::AffirmativeButtonClicked)
      .Method("DismissiveButtonClicked", &MaterialDialog::DismissiveButtonClicked)
      .Method("NeutralButtonClicked", &MaterialDialog::NeutralButtonClicked);
}

namespace {
// Gives null for a missing parent or child, so SetButton may pass an unbound container and simply
// gets null back.
engine::SceneObject* Child(const engine::SceneObject* parent, std::string_view path) {
  if (parent == nullptr) return nullptr;
  engine::Transform* found = parent->transform()->Find(path);
  return found ? found->sceneObject() : nullptr;
}
}  // namespace

void MaterialDialog::Initialize(float backgroundAlphaValue) {
  engine::SceneObject* self = sceneObject();
  title = Child(self, "Title");
  closeButton = Child(self, "Close");
  icon = Child(self, "Icon");
  scrollView = Child(self, "ScrollView");
  buttonsContainer = Child(self, "Buttons");
  self->SetActive(false);
  backgroundAlpha = backgroundAlphaValue;
}

// Falls back to the scroll view itself when it has no Viewport/Content child; null only without a
// scroll view.
engine::SceneObject* MaterialDialog::contentParent() const {
  engine::SceneObject* view = scrollView.get();
  if (view == nullptr) return nullptr;
  engine::SceneObject* content = Child(view, "Viewport/Content");
  return content ? content : view;
}

void MaterialDialog::Show() {
  if (hidden_) return;  // a hidden dialog is never shown again
  sceneObject()->SetActive(true);
  shown_ = true;
  // Runs inside this call, when the object is active and isShown() is already true.
  callbackShowAnimationOver.InvokeIfNotNull();
}

void MaterialDialog::ShowModal() {
  isModal = true;
  if (closeButton) closeButton->SetActive(false);
  Show();
}

void MaterialDialog::Hide() {
  if (hidden_) return;
  // Both flags change before the callback runs, so a callback that calls Hide again returns at
  // once and Destroy is scheduled a single time.
  hidden_ = true;
  shown_ = false;
  callbackHideAnimationOver.InvokeIfNotNull();
  // The object lives on for 0.5 seconds, although isShown() is already false.
  engine::Object::Destroy(sceneObject(), kAnimationSeconds);
}

void MaterialDialog::OnBackgroundClick() {
  // Runs first, and for modal dialogs too; if the callback hides the dialog itself, the Hide below
  // does nothing.
  callbackCancel.InvokeIfNotNull();
  if (!isModal) Hide();
}

void MaterialDialog::SetTitle(const std::string& text) {
  titleText = text;
  if (title) title->SetActive(!text.empty());
}

void MaterialDialog::SetIcon(std::shared_ptr<ImageData> image) {
  // Decided before the move below empties image. A null image, another data type or a missing
  // glyph all count as no icon.
  const bool glyph = image && image->imageDataType == ImageDataType::FontIconImageData &&
                     image->fontIconImageData != nullptr;
  iconImage = glyph ? std::move(image) : nullptr;
  if (icon) icon->SetActive(glyph);
}

void MaterialDialog::SetButtons(engine::Delegate<> onAffirmative,
                                const std::string& affirmativeText, engine::Delegate<> onDismissive,
                                const std::string& dismissiveText, engine::Delegate<> onNeutral,
                                const std::string& neutralText) {
  SetAffirmativeButton(std::move(onAffirmative), affirmativeText);
  SetDismissiveButton(std::move(onDismissive), dismissiveText);
  SetNeutralButton(std::move(onNeutral), neutralText);
  if (buttonsContainer) buttonsContainer->SetActive(true);
}

void MaterialDialog::SetButton(engine::Ref<engine::SceneObject>& button, const char* childName,
                               std::string& storedText, engine::Delegate<>& storedCallback,
                               engine::Delegate<> callback, const std::string& text) {
  storedCallback = std::move(callback);
  storedText = text;
  // Looked up on first use and then kept. While no child is found, the text and callback are
  // stored all the same.
  if (!button) button = Child(buttonsContainer.get(), childName);
  if (button) button->SetActive(!text.empty());
}

void MaterialDialog::SetAffirmativeButton(engine::Delegate<> callback, const std::string& text) {
  SetButton(affirmativeButton, "Affirmative", affirmativeButtonText, onAffirmativeButtonClicked,
            std::move(callback), text);
}
void MaterialDialog::SetDismissiveButton(engine::Delegate<> callback, const std::string& text) {
  SetButton(dismissiveButton, "Dismissive", dismissiveButtonText, onDismissiveButtonClicked,
            std::move(callback), text);
}
void MaterialDialog::SetNeutralButton(engine::Delegate<> callback, const std::string& text) {
  SetButton(neutralButton, "Neutral", neutralButtonText, onNeutralButtonClicked,
            std::move(callback), text);
}

void MaterialDialog::AffirmativeButtonClicked() {
  // Runs before Hide, so the callback still finds the dialog shown.
  onAffirmativeButtonClicked.InvokeIfNotNull();
  Hide();
}
void MaterialDialog::DismissiveButtonClicked() {
  onDismissiveButtonClicked.InvokeIfNotNull();
  Hide();
}
void MaterialDialog::NeutralButtonClicked() {
  onNeutralButtonClicked.InvokeIfNotNull();
}

}  // namespace Quorvanta::UI
