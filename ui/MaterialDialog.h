#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI {

// The base of every dialog kind: it binds the parts of the generic dialog template
// ("Title", "Close", "Icon", "ScrollView", "Buttons" with "Affirmative", "Dismissive" and
// "Neutral"), carries the modal flag, and shows and hides the dialog. A dialog is made
// hidden, shown once, and destroyed when hidden.
class MaterialDialog : public engine::Behaviour {
 public:
  // The time the hide animation takes before the dialog is destroyed.
  static constexpr float kAnimationSeconds = 0.5f;

  bool isModal = false;
  engine::Delegate<> callbackShowAnimationOver;
  engine::Delegate<> callbackHideAnimationOver;
  engine::Delegate<> callbackCancel;

  engine::Ref<engine::SceneObject> icon;
  engine::Ref<engine::SceneObject> title;
  std::string titleText;
  engine::Ref<engine::SceneObject> closeButton;
  engine::Ref<engine::SceneObject> scrollView;
  engine::Ref<engine::SceneObject> buttonsContainer;

  engine::Ref<engine::SceneObject> affirmativeButton;
  std::string affirmativeButtonText;
  engine::Delegate<> onAffirmativeButtonClicked;
  engine::Ref<engine::SceneObject> dismissiveButton;
  std::string dismissiveButtonText;
  engine::Delegate<> onDismissiveButtonClicked;
  engine::Ref<engine::SceneObject> neutralButton;
  std::string neutralButtonText;
  engine::Delegate<> onNeutralButtonClicked;

  // The icon shown, or none.
  std::shared_ptr<ImageData> iconImage;
  // The background's alpha while the dialog is shown.
  float backgroundAlpha = 0.5f;

  // Binds the child parts and hides the dialog.
  virtual void Initialize(float backgroundAlphaValue = 0.5f);
  virtual void Show();
  // Modal: no close button, background clicks do not close it.
  void ShowModal();
  // Hides the dialog; it is destroyed once the hide animation has passed.
  virtual void Hide();
  // Runs callbackCancel; a non-modal dialog then hides.
  virtual void OnBackgroundClick();
  // Empty text hides the title part.
  virtual void SetTitle(const std::string& text);
  // An icon-font image shows its glyph; anything else hides the icon part.
  void SetIcon(std::shared_ptr<ImageData> image);
  void SetButtons(engine::Delegate<> onAffirmative, const std::string& affirmativeText,
                  engine::Delegate<> onDismissive, const std::string& dismissiveText,
                  engine::Delegate<> onNeutral, const std::string& neutralText);
  // Empty text hides the button; its callback stays stored.
  void SetAffirmativeButton(engine::Delegate<> callback, const std::string& text);
  void SetDismissiveButton(engine::Delegate<> callback, const std::string& text);
  void SetNeutralButton(engine::Delegate<> callback, const std::string& text);
  // The stored callback, then Hide (the neutral button leaves the dialog open).
  virtual void AffirmativeButtonClicked();
  virtual void DismissiveButtonClicked();
  virtual void NeutralButtonClicked();

  // Shown and not yet hidden.
  bool isShown() const { return shown_; }
  // The scroll view's content object, where kinds put their body.
  engine::SceneObject* contentParent() const;

 private:
  void SetButton(engine::Ref<engine::SceneObject>& button, const char* childName,
                 std::string& storedText, engine::Delegate<>& storedCallback,
                 engine::Delegate<> callback, const std::string& text);

  bool shown_ = false;
  bool hidden_ = false;
};

}  // namespace Quorvanta::UI
